#pragma once
// A field: one crop state and one farm type for a grid of tiles (its direct children). It
// keeps hidden copies of the look templates that its tiles copy, and counts tile changes into
// a progress in percent that the level scripts poll every frame.
//
// The level index comes from Level_Manager's class-wide `levels`. `levelIndex` is the
// class-wide hook for that read (by default `registeredLevel`), so tests can set a level.

#include <functional>

#include "gameplay/fields/crop_status.h"
#include "gameplay/fields/field_properties.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

class Field_Manager : public fw::Component {
  public:
    FarmType farmType = FarmType::Wheat;
    CropStatus cropStatus = CropStatus::Plained;
    Field_Properties fieldProperties;
    fw::ObjectRef cultivatedObject_Clone;
    fw::ObjectRef ripedObject_Clone;
    fw::ObjectRef plainedObject_Clone;
    fw::ObjectRef plowedObject_Clone;
    fw::ObjectRef seededObject_Clone;
    fw::ObjectRef wateredObject_Clone;
    fw::ObjectRef pesticideObject_Clone;
    float CurrentProgress = 0;
    bool OnStart = false;
    float triggerCounter = 0;
    float totalChild = 0;

    static std::function<int()> levelIndex;  // The current level index.
    static int registeredLevel();            // Level_Manager::levels.

    void onStart() override;

    // Sets the state and tells every tile below to take its look ("InitilizeCrop").
    void SetStatus(CropStatus _status);
    // Counts one tile change and recomputes CurrentProgress.
    void TaskCompletion();

    // Runs the field's start steps once; tiles call it before copying the template copies.
    void Prepare();
    // The hidden template copy shown in a state (may be empty).
    fw::ObjectRef cloneFor(CropStatus status) const;

  private:
    bool prepared_ = false;
};
