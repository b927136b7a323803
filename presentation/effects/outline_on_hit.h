#pragma once
// A rim-light flash over a set of renderers: after a short wait the shader colour "_RimColor"
// of each part goes almost white for GlowDuration, then back to black.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/render/material.h"
#include "platform/core/render/renderer.h"

class OutlineOnHit : public fw::Component {
  public:
    std::vector<fw::Ref<fw::Renderer>> bodyparts;
    float waitBeforeStart = 0.1f;
    float GlowDuration = 0.01f;
    float GlowTime = 0;  // Own.
    bool ShowingOutline = false;
    float GlowVal = 0;
    bool inc = true;
    std::vector<fw::Material> defaultMat;
    fw::Material OutlineMaterial;  // Not used.

    // The one in the scene, found on first use and cached while it lives; null when none.
    static OutlineOnHit* instance();
    static inline fw::Ref<OutlineOnHit> instance_;  // The cache; read through instance().

    // Starts a flash unless one is running.
    void ShowOutLine();
    fw::Routine Glow();
};
