#pragma once
// Keeps the screen's bottom banner strip clear: a scene that carries a banner placement gives
// its full-screen panels a BannerSpace, which lays the panel's children out above the strip the
// ad networks draw their banner in (`heightDp` tall, full width), at every screen size, while
// the panel's own graphic (a dim) goes on covering the whole screen. The
// layout check reports a control left in the strip while an object tagged kBannerHostTag lives.

#include <string_view>

#include "platform/core/component.h"

namespace fw {

class World;

// Tag of the object that places the screen's banner.
inline constexpr std::string_view kBannerHostTag = "BannerHost";
// Height of a banner in dp: the tallest format shown at the bottom.
inline constexpr float kBannerHeightDp = 50;

class BannerSpace : public Component {
  public:
    float heightDp = kBannerHeightDp;

    void onEnable() override { apply(); }
    void onUpdate() override { apply(); }
    void onLateUpdate() override { apply(); }

  private:
    void apply();
};

// Screen pixels per dp for a `width` x `height` screen (360 dp on its short side, at least 1),
// the ad networks' density.
float screenPixelsPerDp(int width, int height);

// Height in screen pixels of the bottom banner strip while a banner host lives, else 0.
float bannerStripPixels(World& world);

}  // namespace fw
