#pragma once
// A small top-down map on the HUD: a raw image whose texture this component redraws
// `refreshRate` times a real second. Centred on the driven vehicle and turned so that its
// heading points up (as the follow camera sees it), it shows the live fields' tiles, the
// implements lying in the world (grey), the targets (a yellow disc; one beyond the map's edge
// sits on the edge, in its direction) and the player (a white arrowhead in the middle).
// Targets are what the game points the player to: the live direction arrows' targets, an
// implement whose highlight is showing, and the `markers` that are active (the destination
// marker). `range` metres from the centre reach the map's edge.

#include <memory>
#include <optional>
#include <vector>

#include "platform/base/math.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/ui/image.h"
#include "platform/image/texture.h"

class Minimap : public fw::Component {
  public:
    fw::Ref<fw::RawImage> image;         // Own object's RawImage when unset.
    int size = 128;                      // Texture side, pixels.
    float range = 60;                    // Metres from the centre to the edge.
    float refreshRate = 5;               // Redraws a real second.
    std::vector<fw::ObjectRef> markers;  // Targets while active in the scene.
    fw::Color background{0.08f, 0.16f, 0.08f, 0.78f};
    fw::Color fieldColour{0.62f, 0.46f, 0.26f, 1};
    fw::Color implementColour{0.75f, 0.75f, 0.75f, 1};
    fw::Color targetColour{1, 0.9f, 0.1f, 1};
    fw::Color playerColour{1, 1, 1, 1};

    void onStart() override;
    void onUpdate() override;

    // Draws the map now into a new texture and shows it.
    void Redraw();
    std::vector<fw::Vec3> targets() const;  // World positions of the targets now.
    // Where a world point lies on the map now, in texture pixels (x right, y down), unclamped;
    // nothing without a player.
    std::optional<fw::Vec2> toMap(fw::Vec3 world) const;

  private:
    struct View {
        fw::Vec3 centre;
        float yaw = 0;  // Radians, 0 along +z.
    };
    std::optional<View> view() const;

    double nextRedraw_ = 0;
};
