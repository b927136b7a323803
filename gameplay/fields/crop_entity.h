#pragma once
// One tile of a field. It shows the look of its field's state and, when the matching machine
// passes over it, changes once to the next stage's look, counts towards the field's progress
// and stops being workable (component and box collider disabled). Which machine may change a
// tile in which state and farm type is decided by the machine's work volume before it calls
// ChangeCondition.

#include "gameplay/fields/field_manager.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/render/renderer.h"

class Crop_Entity : public fw::Component {
  public:
    bool Interacted = false;
    fw::Ref<Field_Manager> _fieldManager;
    fw::ObjectRef clone;
    fw::Ref<fw::MeshRenderer> _meshRenderer;

    void onStart() override;

    void SetParentRefernce(fw::Ref<Field_Manager> fieldManager);  // Sets the tile's field.
    // Sets the tile's field and starts "Init", which shows the field's current state.
    void InitilizeCrop(fw::Ref<Field_Manager> fieldManager);
    // Moves the tile one stage on; does nothing once the tile has changed.
    void ChangeCondition();
    fw::Routine Init();

  private:
    fw::ObjectRef placeCopy(const fw::ObjectRef& original);  // Child of the tile, at its pose.
    void replaceClone(const fw::ObjectRef& original);
    void removeClone();
    void setGround(const fw::Material& material);
};
