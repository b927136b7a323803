#pragma once
// What the two destination kinds share: showing the destination (marker and arrows) and
// completing it. Both go through the live Level_Manager; without one they only change their
// own object.

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace guidance {

// Moves the manager's marker to `trigger` and shows it (remembered in `elemental`); with
// `hasDirection` every direction arrow points at `trigger`.
void showDestination(fw::Component& trigger, bool hasDirection, fw::ObjectRef& elemental);
// Hides `trigger`'s object and `elemental`; with `hasDirection` the arrows go off.
void completeDestination(fw::Component& trigger, bool hasDirection, const fw::ObjectRef& elemental);
// The object a collider moves with: its body's object, else its own.
fw::GameObject& movingObject(fw::Collider& collider);

}  // namespace guidance
