// The boot controller's steps as the transport and the house ads reach them through BootLink:
// each acts on the boot scene's controller, and without one the panel steps do nothing and the
// ad steps throw, as the callers expect.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "startup/transport/boot_link.h"
#include "tests/startup/boot/startup_fixture.h"

namespace fw::test {
namespace {

class BootLinkTest : public StartupTest {
  protected:
    // The document is written before the scene loads, because the controller reads it while
    // booting, and the three frames give the controller time to register itself. A missing
    // controller throws because gtest's ASSERT macros cannot be used in a function that returns a
    // value.
    Quorvanelocal& loadBoot() {
        writeEncrypted("streaming/FieldworkUserDetails.xml", xmlOf(fullDocument("", "")));
        world().loadScene("Boot");
        world().runFrames(3);
        Quorvanelocal* boot = Quorvanelocal::Quorvanelocal_ins.get();
        if (!boot) throw std::runtime_error("no boot controller in the boot scene");
        return *boot;
    }
    // An empty reference counts as inactive, so a panel that has gone also passes as hidden.
    static bool active(const ObjectRef& ref) { return ref.get() && ref.get()->activeSelf(); }
};

// No world or scene is created here, so the steps must be installed already, before any boot
// controller exists.
TEST_F(BootLinkTest, TheBootInstallsEveryStep) {
    const std::vector<std::pair<const char*, bool>> steps = {
        {"hidePopupPanels", BootLink::hidePopupPanels != nullptr},
        {"hideHomePanel", BootLink::hideHomePanel != nullptr},
        {"showStartApp", BootLink::showStartApp != nullptr},
        {"showNativePanel", BootLink::showNativePanel != nullptr},
        {"homeAdOpened", BootLink::homeAdOpened != nullptr},
        {"startAppSkipped", BootLink::startAppSkipped != nullptr},
        {"armStartupAds", BootLink::armStartupAds != nullptr},
        {"extendDeadline", BootLink::extendDeadline != nullptr},
    };
    for (const auto& [name, installed] : steps) EXPECT_TRUE(installed) << name;
}

// Each case first puts its flag in the opposite state, and the ASSERT_FALSE on done proves it, so
// the later check can pass only through the step itself. The flags are static, so no boot scene is
// needed.
TEST_F(BootLinkTest, TheFlagStepsSetTheBootsClassWideFlags) {
    struct Case {
        const char* name;
        BootLink::Step step;
        std::function<void()> arrange;
        std::function<bool()> done;
    };
    const std::vector<Case> cases = {
        {"homeAdOpened", BootLink::homeAdOpened, [] { Quorvanelocal::admanagercreated = true; },
         [] { return !Quorvanelocal::admanagercreated; }},
        {"startAppSkipped", BootLink::startAppSkipped,
         [] { Quorvanelocal::ShowstartAppFlag = "yes"; },
         [] { return Quorvanelocal::ShowstartAppFlag == "no"; }},
        {"armStartupAds", BootLink::armStartupAds, [] { Quorvanelocal::fourthcheck = false; },
         [] { return Quorvanelocal::fourthcheck; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.step);
        c.arrange();
        ASSERT_FALSE(c.done());
        c.step();
        EXPECT_TRUE(c.done());
    }
}

TEST_F(BootLinkTest, WithoutABootControllerPanelStepsDoNothingAndAdStepsThrow) {
    // Creates the world, which is built on first use, and runs it without a boot scene, so the
    // controller reference stays empty.
    world().frame();
    ASSERT_FALSE(Quorvanelocal::Quorvanelocal_ins);
    EXPECT_FALSE(BootLink::hidePopupPanels());
    EXPECT_NO_THROW(BootLink::hideHomePanel());
    EXPECT_THROW(BootLink::showStartApp(), std::runtime_error);
    EXPECT_THROW(BootLink::showNativePanel(), std::runtime_error);
    // Like hidePopupPanels, this step reports the missing controller by returning false instead of
    // throwing.
    EXPECT_FALSE(BootLink::extendDeadline(world(), 5));
}

TEST_F(BootLinkTest, PanelStepsHideTheBootScenesPanels) {
    Quorvanelocal& boot = loadBoot();
    struct Case {
        const char* name;
        std::function<void()> step;
        bool popupHidden;
    };
    // The two steps differ in reach: hideHomePanel leaves the native popup showing, while
    // hidePopupPanels hides both the popup and the home panel.
    const std::vector<Case> cases = {
        {"hideHomePanel", [] { BootLink::hideHomePanel(); }, false},
        {"hidePopupPanels", [] { EXPECT_TRUE(BootLink::hidePopupPanels()); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both panels are switched on again for each case, so what one step hid cannot make the
        // next one pass.
        boot.NativePopup.get()->setActive(true);
        boot.panelhomead.get()->setActive(true);
        c.step();
        EXPECT_FALSE(active(boot.panelhomead));
        EXPECT_EQ(active(boot.NativePopup), !c.popupHidden);
    }
}

TEST_F(BootLinkTest, ExtendDeadlineMovesTheMainCamerasBootDeadlineOut) {
    Quorvanelocal& boot = loadBoot();
    const float before = boot.scenetime;
    // The 5 is added to the deadline that stood before; it does not replace it.
    EXPECT_TRUE(BootLink::extendDeadline(world(), 5));
    EXPECT_FLOAT_EQ(boot.scenetime, before + 5);
}

}  // namespace
}  // namespace fw::test
