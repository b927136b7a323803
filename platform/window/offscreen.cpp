/*
 * Renders the world into a memory surface and copies the result out as a texture or a PNG. The
 * constructor builds surface, renderer and scene in that order, each needing the one before, and a
 * failure leaves the rest null. The surface holds a picture for pixels() only after draw(), and
 * writeScreenshot() runs the whole path on a target of its own.
 */
#include "platform/window/offscreen.h"

#include <cstring>
#include <fstream>

#include "platform/core/world.h"
#include "platform/device/device.h"

namespace fw::window {

OffscreenTarget::OffscreenTarget(int width, int height, WorldLook look)
    : width_(width), height_(height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) return;
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (renderer_) scene_ = std::make_unique<SceneRenderer>(renderer_, look);
}

OffscreenTarget::~OffscreenTarget() {
    // Torn down in reverse: the scene was built on the renderer, and the renderer draws into the
    // surface.
    scene_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

FrameStats OffscreenTarget::draw(World& world, const UiPointer& pointer,
                                 const std::vector<std::string>* overlay) {
    if (!scene_) return {};
    FrameStats stats = scene_->draw(world, pointer, overlay);
    // Presenting carries out the commands SDL has queued, so pixels() finds the finished picture.
    SDL_RenderPresent(renderer_);
    return stats;
}

Texture OffscreenTarget::pixels() const {
    Texture out(width_, height_);
    if (!surface_) return out;
    auto dst = out.pixels();
    const auto* src = static_cast<const Uint8*>(surface_->pixels);
    const std::size_t row = out.rowBytes();
    // Row by row, because the surface's pitch may be wider than the texture's rows.
    for (int y = 0; y < height_; ++y)
        std::memcpy(dst.data() + std::size_t(y) * row, src + std::size_t(y) * surface_->pitch, row);
    // The surface's alpha is whatever blending left there; a screenshot is opaque.
    for (std::size_t i = 3; i < dst.size(); i += 4) dst[i] = 255;
    return out;
}

bool writeScreenshot(World& world, const std::string& path, std::string& error,
                     const std::vector<std::string>* overlay) {
    OffscreenTarget target(world.device().screenWidth(), world.device().screenHeight(),
                           WorldLook::Shaded);
    if (!target.valid()) {
        error = std::string("cannot make an offscreen surface: ") + SDL_GetError();
        return false;
    }
    target.draw(world, {}, overlay);
    std::vector<uint8_t> png = target.pixels().encodePNG();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // A stream that failed to open fails this write as well, so a bad path is reported here.
    if (!out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()))) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace fw::window
