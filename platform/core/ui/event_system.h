#pragma once
// The UI's event system: the selected object, and pointer hits on UI elements. One live
// instance is reachable through current().

#include <optional>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace fw {

class Graphic;

class EventSystem : public Component {
  public:
    ObjectRef firstSelectedGameObject;
    ObjectRef currentSelectedGameObject;  // Reads empty once the object is removed.

    void onEnable() override;
    // The live event system; the cached one is re-found once it reads empty or stops being live.
    static EventSystem* current();

    void setSelectedGameObject(ObjectRef object);

    // The topmost raycast target under a screen point: canvases by sorting order, then later in
    // the hierarchy on top; groups that do not block raycasts let the point through.
    static Graphic* raycast(Vec2 screenPoint);
    // A click at a screen point: selects the object hit and clicks the nearest button on it or
    // above it. Returns whether a button fired.
    bool pointerClick(Vec2 screenPoint);
};

}  // namespace fw
