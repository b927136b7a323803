#pragma once
// Dissolve and vanish: after a wait, every renderer on the object and below it takes the
// dissolve material with a rising "_SliceAmount" step by step, then the object is hidden.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/render/material.h"
#include "platform/core/render/renderer.h"

class DissolveOnDeath : public fw::Component {
  public:
    fw::Material disolveMaterial;
    float waitBeforeStart = 3;
    float DesolveTime = 5;  // Runs down as the steps go.
    float SmoothingFactor = 50;
    std::vector<fw::Ref<fw::Renderer>> bodyparts;  // Own, taken at start.
    float SliceVal = 0;                            // Own: the step of "_SliceAmount".
    float wait = 0;                                // Own: seconds between steps.

    void onStart() override;
    // Starts the dissolve; the object is hidden when DesolveTime has run down.
    void DisolveOnDeath();
    fw::Routine Dissolve();
};
