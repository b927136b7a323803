// The ad-loading overlay across a change to the game's main menu scene, which only the menu's
// binary can load whole.

#include "ads/callpoints/ad_load_warning.h"
#include "platform/core/ui/text.h"
#include "tests/ads/callpoints/callpoints_fixture.h"

namespace fw::test {
namespace {

using AdOverlaySceneTest = CallPointsTest;

TEST_F(AdOverlaySceneTest, InstanceCopiesTheTemplateOnceHiddenAndAgainAfterItsSceneWent) {
    fw::Ref<AdLoadWarning> first = AdLoadWarning::Instance();
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->gameObject().activeSelf());
    EXPECT_EQ(first->gameObject().find("Panel/Badge/Text")->getComponent<fw::Text>()->text,
              "Ad Loading...");
    EXPECT_EQ(AdLoadWarning::Instance(), first);
    EXPECT_EQ(count("Null"), 1);

    world().loadScene("5");
    world().runFrames(2);
    EXPECT_FALSE(first);
    fw::Ref<AdLoadWarning> second = AdLoadWarning::Instance();
    ASSERT_TRUE(second);
    EXPECT_FALSE(second == first);
    EXPECT_EQ(count("Null"), 2);
}

}  // namespace
}  // namespace fw::test
