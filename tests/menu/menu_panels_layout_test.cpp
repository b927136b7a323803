// Every panel of the main menu, shown on its own, passes the layout check at each supported
// screen size: nothing covered, off the screen, unlabelled or spilling out of its rectangle.
// (The layout check of the test command sees only what a scene shows in its first second.)

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/scene.h"
#include "platform/core/ui/button.h"
#include "platform/core/ui/image.h"
#include "platform/core/ui/layout_check.h"
#include "platform/core/ui/rect_transform.h"
#include "platform/core/ui/text.h"
#include "platform/core/ui/ui_walk.h"
#include "platform/core/world.h"
#include "platform/device/device.h"

namespace fw {
namespace {

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

bool within(const GameObject& o, const GameObject& root) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (&t->gameObject() == &root) return true;
    return false;
}

// A picture or a text a person sees on the element.
bool showsSomething(const GameObject& o, float alpha) {
    if (alpha <= 0.05f) return false;
    if (const Image* i = o.getComponent<Image>(); i && i->isLive() && i->color.a > 0.05f)
        return true;
    return !drawnText(o).empty();
}

class MenuPanelsLayoutTest : public ::testing::Test {
  protected:
    std::filesystem::path data_ =
        std::filesystem::temp_directory_path() / ("fw_menu_panels_" + std::to_string(::getpid()));
    World world{[this] {
        WorldConfig c;
        c.contentDir = FW_CONTENT_DIR;
        c.dataDir = data_.string();
        return c;
    }()};

    MenuPanelsLayoutTest() { world.device().setReachability(Reachability::NotReachable); }
    ~MenuPanelsLayoutTest() override { std::filesystem::remove_all(data_); }

    GameObject& canvas() {
        GameObject* c = world.find("Canvas");
        EXPECT_TRUE(c);
        return *c;
    }
    // Shows `panel` (a path under the canvas, "" for none) and hides the canvas's other panels.
    void showOnly(const std::string& panel) {
        for (GameObject* child : canvas().transform().children())
            child->setActive(!panel.empty() && panel.rfind(child->name(), 0) == 0);
        if (panel.empty()) return;
        GameObject* o = world.find("Canvas/" + panel);
        ASSERT_TRUE(o) << panel;
        for (GameObject* up = o; up && up != &canvas();
             up = &up->transform().parent()->gameObject())
            up->setActive(true);
    }
};

TEST_F(MenuPanelsLayoutTest, EveryPanelPassesTheLayoutCheckAtEverySize) {
    struct Size {
        int width, height;
    };
    const Size sizes[] = {{1280, 720}, {1920, 1080}, {2400, 1080}, {1024, 768}};
    const std::vector<std::string> panels = {
        "MainPanel",  "LevelSelection",   "VehicleSelection",   "WeaponSelection", "Settings",
        "ExitDialog", "LockPanel",        "CharacterLockPanel", "WeaponLockPanel", "WelcomePanel",
        "RatePanel",  "DailyRewardPanel", "GiftPanel",          "PrivacyWindow",   "WithdrawWindow",
        "Loading",    "NotEnoughMoney",
    };
    world.loadScene("MainMenu");
    world.runFrames(2);
    ASSERT_EQ(world.activeScene()->name(), "MainMenu");
    world.runFor(1.0);
    for (const Size& size : sizes) {
        ASSERT_TRUE(world.device().setScreenSize(size.width, size.height));
        for (const std::string& panel : panels) {
            showOnly(panel);
            world.runFrames(2);
            for (const LayoutIssue& issue : checkLayout(world))
                ADD_FAILURE() << panel << " at " << size.width << "x" << size.height << ": "
                              << issue.kind << ": " << issue.path << " " << issue.detail;
        }
    }
    // The check sees the panels it is given: a Back button pushed off the screen and a title
    // too long for its line are reported.
    showOnly("Settings");
    world.find("Canvas/Settings/BackButton")->getComponent<RectTransform>()->anchoredPosition = {
        -200, -50};
    world.find("Canvas/Settings/Title")->getComponent<Text>()->text =
        "Settings for sound, steering and everything else a farmer could ever wish to change";
    world.runFrames(2);
    std::vector<std::string> kinds;
    for (const LayoutIssue& issue : checkLayout(world)) kinds.push_back(issue.kind);
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), "off screen"), kinds.end());
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), "text does not fit"), kinds.end());
}

// The house-ad icon belongs to the main panel: an open dialog draws over it, and what it shows
// stays inside its slot.
TEST_F(MenuPanelsLayoutTest, TheHouseAdIconDrawsUnderTheExitDialogAndInsideItsSlot) {
    world.loadScene("MainMenu");
    world.runFrames(2);
    showOnly("MainPanel");
    world.find("Canvas/ExitDialog")->setActive(true);
    world.runFrames(2);
    const std::string slotPath = "Canvas/MainPanel/HouseAdIconSlot";
    GameObject* slot = world.find(slotPath);
    GameObject* dialog = world.find("Canvas/ExitDialog");
    ASSERT_TRUE(slot && dialog);
    const Rect slotRect = slot->getComponent<RectTransform>()->rect();
    int lastIcon = -1, firstDialog = -1, index = 0;
    for (const DrawnElement& e : drawnElements(world)) {
        for (const Transform* t = &e.object->transform(); t; t = t->parent()) {
            if (&t->gameObject() == slot) {
                lastIcon = index;
                if (e.object != slot) {
                    EXPECT_GE(e.masked.x, slotRect.x - 0.5f) << e.object->name();
                    EXPECT_LE(e.masked.x + e.masked.width, slotRect.x + slotRect.width + 0.5f)
                        << e.object->name();
                }
            }
            if (&t->gameObject() == dialog && firstDialog < 0) firstDialog = index;
        }
        ++index;
    }
    ASSERT_GE(lastIcon, 0);
    ASSERT_GE(firstDialog, 0);
    EXPECT_LT(lastIcon, firstDialog);
}

// The exit dialog asks for its interstitial as it opens: the "Ad Loading..." notice that shows
// meanwhile must leave the dialog's question and buttons in sight at every size.
TEST_F(MenuPanelsLayoutTest, TheAdLoadingNoticeLeavesTheExitDialogInSight) {
    world.loadScene("MainMenu");
    world.runFrames(2);
    world.runFor(1.0);
    showOnly("MainPanel");
    world.find("Canvas/MainPanel/ExitButton")->getComponent<Button>()->click();
    world.runFrames(1);
    GameObject* notice = world.find("AdLoading");
    ASSERT_TRUE(notice && notice->activeInHierarchy()) << "the exit asks for an ad";
    ASSERT_TRUE(world.find("Canvas/ExitDialog")->activeInHierarchy());
    const std::vector<std::string> dialog = {
        "Canvas/ExitDialog/Question", "Canvas/ExitDialog/YesButton", "Canvas/ExitDialog/NoButton"};
    for (auto [w, h] : {std::pair{1280, 720}, {1920, 1080}, {2400, 1080}, {1024, 768}}) {
        ASSERT_TRUE(world.device().setScreenSize(w, h));
        int shown = 0;
        for (const DrawnElement& e : drawnElements(world)) {
            if (!within(*e.object, *notice) || !showsSomething(*e.object, e.alpha)) continue;
            ++shown;
            for (const std::string& path : dialog) {
                Rect r = world.find(path)->getComponent<RectTransform>()->rect();
                EXPECT_FALSE(overlap(e.visible, r))
                    << e.object->path() << " covers " << path << " at " << w << "x" << h;
            }
        }
        EXPECT_GT(shown, 0) << "the notice shows at " << w << "x" << h;
    }
}

}  // namespace
}  // namespace fw
