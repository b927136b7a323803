/*
 * Draws one frame in layers: the world, the UI, ads, the dialog, then the overlay lines if given.
 * When the shaded look is chosen, draw() tries drawShaded() first and falls back to the flat world
 * in any frame where that returns false. The shaded path copies its pixels into an SDL streaming
 * texture, paints that over the target and puts name labels on top. When pipelined, an image is
 * shown one call after its submission, so its labels and counts wait in pendingLabels_ and
 * pendingStats_ to appear with it.
 */
#include "platform/window/scene_renderer.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/gfx/gl_context.h"
#include "platform/window/ad_view.h"
#include "platform/window/dialog_view.h"
#include "platform/window/label_cover.h"
#include "platform/window/world3d/shaded_world.h"
#include "platform/window/world_view.h"

namespace fw::window {

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, WorldLook look)
    : painter_(renderer), look_(look), texts_(renderer), textures_(renderer) {
    // The flat look knows its path at once; for the shaded look the string stays empty until the
    // first drawShaded().
    if (look_ == WorldLook::Flat) worldPath_ = "software";
}

SceneRenderer::~SceneRenderer() {
    // Destroying an SDL renderer frees its textures too, so this must run while the renderer still
    // exists.
    if (worldImage_) SDL_DestroyTexture(worldImage_);
}

bool SceneRenderer::drawShaded(World& world, FrameStats& stats) {
    // One attempt per SceneRenderer, successful or not: after a failure, later frames leave at the
    // shaded_ test below without trying again.
    if (!tried_) {
        tried_ = true;
        std::string why;
        shaded_ = world3d::ShadedWorld::create(why);
        worldPath_ = shaded_ ? gfx::GlContext::shared()->description() : "software";
        // Once a process: which path the world takes.
        static bool said = false;
        if (!said) {
            said = true;
            world.log().info(shaded_
                                 ? "Renderer: 3D world on " + worldPath_
                                 : "Renderer: flat world on the software fallback (" + why + ")");
        }
    }
    if (!shaded_) return false;
    // Anything else on this thread may have changed the current context since the last frame
    // (a windowing library, a screenshot): draw only on ours.
    if (!gfx::GlContext::shared()) return false;
    int w = painter_.width(), h = painter_.height();
    // With an empty target there is no texture to create, so the frame goes to the flat path.
    if (w <= 0 || h <= 0) return false;
    auto take = [&](const world3d::ShadedStats& s) {
        stats.renderers = s.renderers;
        stats.worldDrawn = s.drawn;
        stats.worldDrawCalls = s.gpu.drawCalls;
        stats.triangles = s.gpu.triangles;
    };
    // Only a pending image of the current size can be shown. The first pipelined frame, and the
    // first after a resize, draw and show this frame's world directly instead, and the submission
    // below then replaces any outdated pending one.
    if (pipelined_ && pending_ && pendingW_ == w && pendingH_ == h) {
        // Last frame's world, finished meanwhile; then this frame's goes to the rasteriser.
        pending_ = false;
        // How long the picture kept us waiting says whether the rasteriser keeps up.
        Uint64 before = SDL_GetPerformanceCounter();
        if (!showWorldImage(w, h)) return false;
        double waitedMs = double(SDL_GetPerformanceCounter() - before) * 1000 /
                          double(SDL_GetPerformanceFrequency());
        if (waitedMs > 4) {
            // Each slow frame cuts the scale by 8 %: from 1 it goes to 0.92, then 0.846, and
            // reaches the 0.4 floor at the eleventh.
            resolution_ = std::max(0.4f, resolution_ * 0.92f);
            easyFrames_ = 0;
        } else if (waitedMs < 2.5f && ++easyFrames_ > 30) {
            // Raising is slower than lowering: it takes 31 waits under 2.5 ms since the last
            // change. Waits from 2.5 to 4 ms alter neither the scale nor the count, which keeps
            // the resolution from swinging back and forth.
            resolution_ = std::min(1.0f, resolution_ * 1.05f);
            easyFrames_ = 0;
        }
        drawLabels(world, pendingLabels_);
        stats.renderers = pendingStats_.renderers;
        stats.worldDrawn = pendingStats_.worldDrawn;
        stats.worldDrawCalls = pendingStats_.worldDrawCalls;
        stats.triangles = pendingStats_.triangles;
    } else {
        take(shaded_->draw(world, w, h));
        if (!showWorldImage(w, h)) return false;
        drawLabels(world, shaded_->labels());
    }
    if (pipelined_) {
        // This frame's world is submitted only after the previous image has been read back by
        // showWorldImage().
        shaded_->build(world, w, h);
        FrameStats next;
        world3d::ShadedStats s = shaded_->submit(resolution_);
        next.renderers = s.renderers;
        next.worldDrawn = s.drawn;
        next.worldDrawCalls = s.gpu.drawCalls;
        next.triangles = s.gpu.triangles;
        pendingStats_ = next;
        // Copied so that the next call draws the labels belonging to the image it shows, not those
        // of a later build.
        pendingLabels_ = shaded_->labels();
        shaded_->flush();
        pending_ = true;
        pendingW_ = w;
        pendingH_ = h;
    }
    return true;
}

bool SceneRenderer::showWorldImage(int w, int h) {
    // The texture is kept between frames and remade when the size changes. If creation fails, the
    // null pointer makes the next call try again.
    if (!worldImage_ || imageW_ != w || imageH_ != h) {
        if (worldImage_) SDL_DestroyTexture(worldImage_);
        worldImage_ = SDL_CreateTexture(painter_.renderer(), SDL_PIXELFORMAT_RGBA32,
                                        SDL_TEXTUREACCESS_STREAMING, w, h);
        imageW_ = w;
        imageH_ = h;
        if (!worldImage_) return false;
    }
    void* pixels = nullptr;
    int pitch = 0;
    // SDL chooses the row pitch, which may exceed w * 4 bytes, so read() is given it along with
    // the pixels.
    if (SDL_LockTexture(worldImage_, nullptr, &pixels, &pitch) != 0) return false;
    // The result is held until after the unlock, so a failed read does not leave the texture
    // locked.
    bool ok = shaded_->read(static_cast<std::uint8_t*>(pixels), pitch);
    SDL_UnlockTexture(worldImage_);
    if (!ok) return false;
    // The image replaces what is on the target whatever its alpha values are.
    SDL_SetTextureBlendMode(worldImage_, SDL_BLENDMODE_NONE);
    painter_.drawTexture(worldImage_, nullptr, {0, 0, float(w), float(h)}, {1, 1, 1, 1});
    return true;
}

// Names over the implements: white bold text on a dark plate, smaller further away, left out
// where the UI drawn over the world would hide part of it.
void SceneRenderer::drawLabels(World& world, const std::vector<world3d::WorldLabel>& labels) {
    if (labels.empty()) return;
    // Sizes are relative to a 720-pixel shorter side: at 1920x1080 unit is 1.5, so a label of
    // scale 1 gets text size 33 and padding 9.
    float unit = float(std::min(painter_.width(), painter_.height())) / 720.0f;
    const std::vector<Rect> covers = uiCovers(world, painter_.width(), painter_.height());
    for (const world3d::WorldLabel& l : labels) {
        int size = std::max(10, int(22 * unit * l.scale));
        TextTexture t = texts_.get(l.text, size, true, 0);
        if (!t.texture) continue;
        float pad = 6 * unit * l.scale;
        // The plate is centred on l.x and ends one pad above l.y. With unit 1.5 and scale 1 that
        // gap is 9 pixels, of which the yellow strip takes the upper 3.
        SDL_FRect plate{l.x - float(t.width) / 2 - pad, l.y - float(t.height) - 2 * pad,
                        float(t.width) + 2 * pad, float(t.height) + pad};
        // The tested rectangle includes the strip under the plate, so a label is dropped whole
        // rather than partly covered.
        if (!clearOf({plate.x, plate.y, plate.w, plate.h + 2 * unit}, covers)) continue;
        painter_.fillRect(plate, {0.08f, 0.09f, 0.1f, 0.78f});
        painter_.fillRect({plate.x, plate.y + plate.h, plate.w, 2 * unit}, {1, 0.85f, 0.2f, 1});
        painter_.drawTexture(
            t.texture, nullptr,
            {l.x - float(t.width) / 2, plate.y + pad / 2, float(t.width), float(t.height)},
            {1, 1, 1, 1});
    }
}

FrameStats SceneRenderer::draw(World& world, const UiPointer& pointer,
                               const std::vector<std::string>* overlay) {
    painter_.begin();
    int callsBefore = painter_.drawCalls();
    FrameStats stats;
    if (look_ != WorldLook::Shaded || !drawShaded(world, stats)) {
        WorldDrawStats w = drawWorld(world, painter_);
        stats.renderers = w.renderers;
        stats.worldDrawn = w.drawn;
    }
    UiDrawStats ui = drawUi(world, painter_, texts_, textures_, pointer);
    stats.uiElements = ui.elements;
    stats.texts = ui.texts;
    stats.ads = drawAds(world, painter_, texts_);
    stats.ads += drawDialog(world, painter_, texts_);
    if (overlay) drawOverlay(painter_, texts_, *overlay);
    // Flushed before the count below is read, so that calls issued here belong to this frame.
    painter_.flush();
    texts_.endFrame();
    textures_.endFrame();
    stats.drawCalls = painter_.drawCalls() - callsBefore + stats.worldDrawCalls;
    return stats;
}

}  // namespace fw::window
