#include <algorithm>
#include <vector>

#include "menu/ui_handler.h"
#include "platform/core/game_object.h"
#include "platform/core/ui/slider.h"
#include "platform/core/world.h"

void UI_Handler::LoadLevel() {
    if (fw::GameObject* screen = loadingImage.get()) screen->setActive(true);
    startRoutine(LoadAsyncScene(), "LoadAsyncScene");
}

// The bars keep their own pace: one bar is visited per frame, whatever the load is doing, and
// activation is allowed only once bar 0 is nearly full. A bar never shows more of the load than
// is ready, so on a slow device the bars wait for the load. The scene switches in a later frame.
fw::Routine UI_Handler::LoadAsyncScene() {
    async = world().loadSceneAsync("GamePlay");
    async->allowSceneActivation = false;
    std::vector<float> paced;
    for (const auto& ref : loadingSlider) paced.push_back(ref.get() ? ref.get()->value() : 0);
    co_await fw::wait::frame();
    while (!loadingSlider.empty()) {
        for (std::size_t i = 0; i < loadingSlider.size(); ++i) {
            if (fw::Slider* bar = loadingSlider[i].get()) {
                paced[i] += kBarFillRate * static_cast<float>(world().time().deltaTime);
                bar->setValue(std::min(paced[i], 100 * async->readyShare()));
            }
            co_await fw::wait::frame();
        }
        fw::Slider* first = loadingSlider.front().get();
        if (!first || first->value() > 98) break;
    }
    async->allowSceneActivation = true;
    for (const auto& ref : loadingSlider) {
        if (fw::Slider* bar = ref.get()) bar->setValue(100);
        co_await fw::wait::frame();
    }
}
