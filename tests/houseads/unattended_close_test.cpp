#include <gtest/gtest.h>

#include <string>

#include "houseads/house_ad_unattended_close.h"
#include "platform/core/class_state.h"
#include "tests/houseads/houseads_fixture.h"

namespace fw::test {
namespace {

using KzvAdSdk::QuorvaneAds;

using UnattendedCloseTest = HouseAdsTest;

// A house-ad scene stays up for the player, or, in a run nobody answers, closes through its own
// close button after the show time.
TEST_F(UnattendedCloseTest, AHouseAdSceneClosesAfterItsShowTimeOnlyWhenOneIsSet) {
    struct Case {
        const char* scene;
        double showTime;
        bool upAfterOneSecond;
        bool upAfterThreeSeconds;
    };
    const Case cases[] = {
        {"GifAd", 0, true, true},
        {"GifAd", 2, true, false},
        {"FullScreenAd", 2, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + std::to_string(c.showTime));
        makeWorld();
        fw::restoreClassState();
        QuorvaneAds::isBackFilledEnabled = true;
        QuorvaneAds::arlistgif = {missing("com.a.one.gif")};
        QuorvaneAds::arlistfullinster = {streamingPath(
            serve("com.a.one.png", picture(32, 18, {10, 120, 10, 255})->encodePNG()))};
        world().createObject("GifHandler").addComponent<FuLLInster_ImageSaver>();
        run(0.2);
        HouseAdUnattendedClose::afterRealSeconds = c.showTime;
        world().setTimeScale(0);  // Real time: the show time runs while the game is paused.
        world().loadSceneAsync(c.scene, LoadMode::Additive);
        run(1);
        EXPECT_EQ(world().sceneByName(c.scene) != nullptr, c.upAfterOneSecond);
        run(2);
        EXPECT_EQ(world().sceneByName(c.scene) != nullptr, c.upAfterThreeSeconds);
    }
}

}  // namespace
}  // namespace fw::test
