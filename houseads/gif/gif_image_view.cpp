/*
 * Puts a stored GIF on a raw image and steps through its frames by the clock. `DisplayMyGif` takes
 * over the frame list and size, sets the proportions, shows frame 0 and restarts `Playback`, which
 * then derives each frame from real time. Disabling the view stops that routine, and it starts
 * again with the next `DisplayMyGif` on an active object.
 */
#include "houseads/gif/gif_image_view.h"

#include <cmath>

#include "houseads/house_ad_files.h"
#include "platform/core/register.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/device/device.h"

void GifImageView::onCreate() {
    if (!rawImage) rawImage = getComponent<fw::RawImage>();
    if (!aspectRatioFitter) aspectRatioFitter = getComponent<fw::AspectRatioFitter>();
}

void GifImageView::onDisable() {
    stopRoutine("Playback");
}

void GifImageView::DisplayMyGif(std::shared_ptr<const MyGifManager> g) {
    MyGif = g;
    gifName = g ? g->Name : "";
    if (!g || g->MyGif.empty()) {
        world().log().error("Gif texture get error.");
        return;
    }
    frames = g->MyGif;
    width = g->Width;
    height = g->Height;
    // The height check prevents a division by zero, and the casts keep the fraction: 240 x 160
    // gives 1.5, not 1.
    if (fw::AspectRatioFitter* fitter = aspectRatioFitter.get(); fitter && height > 0) {
        fitter->aspectRatio = static_cast<float>(width) / static_cast<float>(height);
        fitter->apply();
    }
    transform().setLocalRotation(fw::Quat{});
    // Ends the playback of the previous GIF first, so that two routines do not drive the same raw
    // image.
    stopRoutine("Playback");
    if (!rawImage || frames.empty()) {
        world().log().error("Raw Image or GIF Texture is nothing.");
        return;
    }
    show(0);
    nextChangeTime = world().time().unscaledTime + frames[0].delay;
    frameIndex = 0;
    loopCount = 0;
    if (gameObject().activeInHierarchy()) startRoutine(Playback(), "Playback");
}

// `k` must be below `frames.size()`; it is not checked here.
void GifImageView::show(std::size_t k) {
    if (fw::RawImage* raw = rawImage.get()) raw->texture = frames[k].texture;
}

fw::Routine GifImageView::Playback() {
    for (;;) {
        co_await fw::wait::endOfFrame();
        if (frames.empty()) co_return;
        const double t = world().time().unscaledTime;
        // The frame follows from the time, not from a counter: at 2.0 s the step is 22, which with
        // 8 frames shows frame 6. A slow engine therefore skips GIF frames instead of slowing the
        // animation.
        const auto step = static_cast<long long>(std::floor(t * kFramesPerSecond));
        frameIndex = static_cast<int>(step % static_cast<long long>(frames.size()));
        show(static_cast<std::size_t>(frameIndex));
        co_await fw::wait::frame();
    }
}

void GifImageView::OnGifClick() {
    if (!MyGif) {
        world().log().warning("No Gif to Click");
        return;
    }
    world().device().openURL(houseads::storeDetailsLink(MyGif->Name));
}

FW_REGISTER(GifImageView, "GifImageView") {
    r.field("rawImage", &GifImageView::rawImage);
    r.field("aspectRatioFitter", &GifImageView::aspectRatioFitter);
    r.field("frameIndex", &GifImageView::frameIndex);
    r.field("loopCount", &GifImageView::loopCount);
    r.field("width", &GifImageView::width);
    r.field("height", &GifImageView::height);
    r.field("nextChangeTime", &GifImageView::nextChangeTime);
    r.field("gifName", &GifImageView::gifName);
    r.op("OnGifClick", &GifImageView::OnGifClick);
    r.routine("Playback", &GifImageView::Playback);
}
