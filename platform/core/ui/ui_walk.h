#pragma once
// The UI as drawn: every active element of the screen-space canvases in drawing order (root
// canvases by sorting order, each hierarchy depth first, later siblings on top), with its
// rectangle and the part of it that masks and the screen leave visible. Taps by label and the
// layout check read the screen through this, as a person sees it.

#include <string>
#include <vector>

#include "platform/core/ui/rect.h"

namespace fw {

class GameObject;
class World;

struct DrawnElement {
    GameObject* object = nullptr;  // Valid until the world changes; use within the call.
    Rect rect;                     // Screen pixels, origin bottom-left.
    Rect masked;                   // `rect` inside the masks above it (the screen aside).
    Rect visible;                  // `masked` inside the screen.
    float alpha = 1;               // Canvas groups' combined alpha.
    int sortingOrder = 0;          // Of its root canvas.
};

std::vector<DrawnElement> drawnElements(World& world);

// What a person reads on an element: its live text (rich-text tags removed, spaces trimmed).
std::string drawnText(const GameObject& object);

}  // namespace fw
