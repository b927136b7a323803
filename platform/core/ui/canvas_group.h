#pragma once
// Opacity and interaction switches for a subtree. Enabled groups on an object and above it
// combine: alphas multiply, the switches must all be on; a group that ignores parent groups
// stops the walk upwards.

#include "platform/core/component.h"

namespace fw {

class CanvasGroup : public Component {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined values for `object`; 1 and true when no group applies.
    static float alphaAt(const GameObject& object);
    static bool interactableAt(const GameObject& object);
    static bool blocksRaycastsAt(const GameObject& object);
};

}  // namespace fw
