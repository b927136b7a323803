#include "platform/core/ui/banner_space.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/register.h"
#include "platform/core/ui/layout.h"
#include "platform/core/ui/rect_transform.h"
#include "platform/core/world.h"
#include "platform/device/device.h"

namespace fw {

FW_REGISTER(BannerSpace, "BannerSpace") {
    r.field("heightDp", &BannerSpace::heightDp);
}

float screenPixelsPerDp(int width, int height) {
    return std::max(1.0f, float(std::min(width, height)) / 360.0f);
}

// The panel itself, and so its dim, keeps covering the whole screen; only its content inset
// follows the screen, so a resize or a rotation moves the content on the next frame.
void BannerSpace::apply() {
    auto* rt = gameObject().getComponent<RectTransform>();
    if (!rt) return;
    Device& d = world().device();
    float scale = canvasScaleOf(gameObject());
    if (scale <= 0) return;
    rt->anchor = AnchorPreset::StretchFull;
    rt->contentInset.bottom =
        heightDp * screenPixelsPerDp(d.screenWidth(), d.screenHeight()) / scale;
}

float bannerStripPixels(World& world) {
    bool hosted = false;
    for (GameObject* o : world.findAllWithTag(kBannerHostTag))
        if (o && o->activeInHierarchy()) hosted = true;
    if (!hosted) return 0;
    Device& d = world.device();
    return kBannerHeightDp * screenPixelsPerDp(d.screenWidth(), d.screenHeight());
}

}  // namespace fw
