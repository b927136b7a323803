// The native cards of the game's own panels, filled by the sandbox ad, on the phone screens the
// game is laid out for: each card lies wholly on the screen and clear of every button and
// progress bar of its panel (not only of the buttons' centres), and the screen passes the layout
// check.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "houseads/native/native_ad_test.h"
#include "platform/core/registry.h"
#include "platform/core/ui/button.h"
#include "platform/core/ui/layout_check.h"
#include "platform/core/ui/slider.h"
#include "platform/core/ui/ui_walk.h"
#include "platform/device/device.h"
#include "startup/config/ad_ids.h"
#include "startup/config/store_defaults.h"
#include "tests/ads/adapters/adapter_fixture.h"

namespace fw::adapters_test {
namespace {

using KzvAdSdk::AdIDs;
using KzvAdSdk::QuorvaneAds;

struct Screen {
    int width, height;
};
constexpr Screen kScreens[] = {{1280, 720}, {1920, 1080}, {2400, 1080}, {1024, 768}};

struct CardPlace {
    const char* scene;
    std::vector<const char*> panels;  // Shown together, the card's panel first.
    const char* card;
    bool fullScreen = false;  // The menu's loading screen shows a full-screen native ad.
};

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

bool inside(const Rect& r, float width, float height) {
    constexpr float slack = 0.5f;
    return r.x >= -slack && r.y >= -slack && r.x + r.width <= width + slack &&
           r.y + r.height <= height + slack;
}

bool within(const GameObject& o, const GameObject& root) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (&t->gameObject() == &root) return true;
    return false;
}

// What a person taps or watches on a panel: its buttons and, unless the card is a full-screen
// one that covers the panel while it shows, its progress bars.
bool tappedOrWatched(const GameObject& o, bool fullScreenCard) {
    return o.getComponent<Button>() || (!fullScreenCard && o.getComponent<Slider>());
}

class NativeCardLayoutTest : public AdapterTest {
  protected:
    // The base fixture has restored the class-wide state.
    NativeCardLayoutTest() {
        for (int list : {5, 6, 7})  // The default native orders: Audience Network first.
            QuorvaneAds::setdata_orderstring(list,
                                             KzvAdSdk::StoreDefaults::kNetworkOrders[list].order);
        for (bool* fill :
             {&QuorvaneAds::FBPauseFill, &QuorvaneAds::FBSucessFill, &QuorvaneAds::FBFailFill,
              &QuorvaneAds::FBLevelFill, &QuorvaneAds::FBExitFill})
            *fill = true;
        AdIDs::FBNativePauseID_Custom = "PAUSE";
        AdIDs::FBNativeSucessID_Custom = "SUCCESS";
        AdIDs::FBNativeFailID_Custom = "FAIL";
        AdIDs::FBNativeLoadingID_Custom = "LOADING";
        AdIDs::FBNativeExitID_Custom = "EXIT";
        AdIDs::FBNativeFullScreenID = "FULL";
        NativeAdTest::native_Start = true;
        world.device().setReachability(Reachability::NotReachable);
        makeManager();
        world.runFrames(1);
    }

    // Every issue of the screen, and every way the card covers what its panel offers.
    std::vector<std::string> problems(const CardPlace& place, GameObject& card) {
        std::vector<std::string> out;
        for (const LayoutIssue& i : checkLayout(world))
            out.push_back(i.kind + ": " + i.path + ": " + i.detail);
        const Device& d = world.device();
        std::vector<DrawnElement> drawn = drawnElements(world);
        Rect cardRect{};
        for (const DrawnElement& e : drawn)
            if (e.object == &card) cardRect = e.rect;
        if (cardRect.width <= 0) out.push_back("the card is not drawn");
        if (!inside(cardRect, float(d.screenWidth()), float(d.screenHeight())))
            out.push_back("the card leaves the screen");
        for (const char* path : place.panels) {
            GameObject* panel = world.find(path);
            for (const DrawnElement& e : drawn) {
                if (!tappedOrWatched(*e.object, place.fullScreen) || !within(*e.object, *panel) ||
                    within(*e.object, card))
                    continue;
                if (overlap(e.rect, cardRect))
                    out.push_back("the card overlaps " + e.object->path());
            }
        }
        return out;
    }
};

TEST_F(NativeCardLayoutTest, CardsStayClearOfTheirPanelsButtonsAndBarsOnEveryScreen) {
    const CardPlace places[] = {
        {"GamePlay", {"HUDCanvas/Panels/PausePanel"}, "HUDCanvas/Panels/PausePanel/NativeAd"},
        {"GamePlay",
         {"HUDCanvas/Panels/CompletePanel", "HUDCanvas/Panels/LevelEndPanel"},
         "HUDCanvas/Panels/CompletePanel/NativeAd"},
        {"GamePlay",
         {"HUDCanvas/Panels/FailedPanel", "HUDCanvas/Panels/LevelEndPanel"},
         "HUDCanvas/Panels/FailedPanel/NativeAd"},
        {"GamePlay", {"HUDCanvas/LoadingImage"}, "HUDCanvas/LoadingImage/NativeAd"},
        {"MainMenu", {"Canvas/ExitDialog"}, "Canvas/ExitDialog/NativeAd"},
        {"MainMenu", {"Canvas/Loading"}, "Canvas/Loading/NativeAd", true},
    };
    for (const CardPlace& place : places) {
        SCOPED_TRACE(place.card);
        world.device().setScreenSize(1280, 720);
        world.loadScene(place.scene);
        world.runFrames(2);
        ASSERT_EQ(world.activeScene()->name(), place.scene);
        if (GameObject* objective = world.find("HUDCanvas/Panels/ObjectivePanel"))
            objective->setActive(false);
        for (const char* path : place.panels) {
            GameObject* panel = world.find(path);
            ASSERT_NE(panel, nullptr) << path;
            panel->setActive(true);
        }
        GameObject* card = world.find(place.card);
        ASSERT_NE(card, nullptr);
        auto* ad = card->getComponentInChildren<NativeAdTest>(true);
        ASSERT_NE(ad, nullptr);
        world.runFor(3);  // The ready wait, the load, the reveal.
        ASSERT_TRUE(ad->fbAd_isload) << "the card shows the sandbox ad";
        for (Screen s : kScreens) {
            SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
            world.device().setScreenSize(s.width, s.height);
            world.runFrames(1);
            EXPECT_EQ(problems(place, *card), std::vector<std::string>{});
        }
    }
}

}  // namespace
}  // namespace fw::adapters_test
