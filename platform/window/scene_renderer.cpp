#include "platform/window/scene_renderer.h"

#include "platform/window/ad_view.h"
#include "platform/window/dialog_view.h"
#include "platform/window/world_view.h"

namespace fw::window {

SceneRenderer::SceneRenderer(SDL_Renderer* renderer)
    : painter_(renderer), texts_(renderer), textures_(renderer) {}

FrameStats SceneRenderer::draw(World& world, const UiPointer& pointer,
                               const std::vector<std::string>* overlay) {
    painter_.begin();
    int callsBefore = painter_.drawCalls();
    FrameStats stats;
    WorldDrawStats w = drawWorld(world, painter_);
    stats.renderers = w.renderers;
    stats.worldDrawn = w.drawn;
    UiDrawStats ui = drawUi(world, painter_, texts_, textures_, pointer);
    stats.uiElements = ui.elements;
    stats.texts = ui.texts;
    stats.ads = drawAds(world, painter_, texts_);
    stats.ads += drawDialog(world, painter_, texts_);
    if (overlay) drawOverlay(painter_, texts_, *overlay);
    painter_.flush();
    texts_.endFrame();
    textures_.endFrame();
    stats.drawCalls = painter_.drawCalls() - callsBefore;
    return stats;
}

}  // namespace fw::window
