#pragma once
// Feeds a ground shader the point below the object: each frame a ray goes down the object's up
// axis (at most 10 units); the hit point goes to the shader vector "Hitpoint". Materials are
// values here, so `_material` names the renderer whose first material receives the vector; it
// is taken from the first hit object's mesh renderer when not authored.

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/physics_components.h"
#include "platform/core/render/renderer.h"

class ChangeTexture : public fw::Component {
  public:
    static constexpr float kRayLength = 10;

    fw::Ref<fw::Renderer> _material;
    fw::RaycastHit hitInfo;  // Own: the last hit.

    void onUpdate() override;
};
