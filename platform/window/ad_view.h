#pragma once
// The sandbox ad networks on screen, over the UI: banners at their positions and sizes, and
// full-screen interstitials and rewarded videos with their close button and the countdown to
// the player's answer. The sandbox plays each shown ad's configured answer when its show time
// is over unless the player answers it first in the window (tapFullScreenAd, and Esc through
// the input bridge). Native ads are laid out by the game's own UI and drawn with it.

#include <string_view>

#include "platform/base/math.h"

#include "platform/core/ui/rect.h"
#include "platform/window/painter.h"
#include "platform/window/text_cache.h"

namespace fw {
class World;
}
namespace fw::adnet {
struct BannerOnScreen;
}

namespace fw::window {

// Screen density: pixels per layout unit (dp) for a screen of that size (360 dp on its short
// side, at least 1).
float pixelsPerDp(int width, int height);

// A banner's rectangle in target pixels (top-left origin) on a `width` x `height` target:
// format sizes in dp ("standard" and "unityad" 320 x 50, "smart" and "height 50" the full
// width x 50, "medium rectangle" 300 x 250), placed by its position ("top", "bottom",
// "top-left", "bottom-center", "center", ... or "x,y" in dp from the top-left).
Rect bannerRect(const adnet::BannerOnScreen& banner, int width, int height);

// A full-screen ad's close button in target pixels (top-left origin) on a `width` x `height`
// target: 28 dp square, 12 dp from the top and right edges.
Rect adCloseButtonRect(int width, int height);

// Whether the world's sandbox has a full-screen ad up (it takes the pointer and Esc).
bool fullScreenAdUp(World& world);

// A tap at `point` (target pixels, top-left origin) on the topmost full-screen ad: on the close
// button it answers Close (a rewarded video skips, or completes once its show time is over),
// elsewhere on an interstitial it answers Click, elsewhere on a rewarded video nothing.
// Returns whether the ad took an answer.
bool tapFullScreenAd(World& world, Vec2 point, int width, int height);

// Draws every banner and full-screen ad of the world's sandbox; nothing without a sandbox.
// Returns how many were drawn.
int drawAds(World& world, Painter& painter, TextCache& texts);

}  // namespace fw::window
