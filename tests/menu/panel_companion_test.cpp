// A control that belongs to one panel: it shows only with that panel and under none of its
// dialogs, and it follows them frame by frame.

#include <gtest/gtest.h>

#include "menu/panel_companion.h"
#include "platform/core/ui/canvas_group.h"
#include "platform/core/world.h"

namespace {

struct Case {
    bool panel, dialog;
    bool shows;
};

TEST(PanelCompanionTest, ShowsOnlyWithItsPanelAndUnderNoDialog) {
    fw::World world;
    fw::GameObject& panel = world.createObject("MainPanel");
    fw::GameObject& dialog = world.createObject("ExitDialog");
    fw::GameObject& control = world.createObject("PrivacyButton");
    auto& group = control.addComponent<fw::CanvasGroup>();
    auto& companion = control.addComponent<PanelCompanion>();
    companion.panel = &panel;
    companion.dialogs = {&dialog};
    for (Case c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false},
                   Case{false, true, false}, Case{true, false, true}}) {
        panel.setActive(c.panel);
        dialog.setActive(c.dialog);
        world.runFor(0.05);
        EXPECT_EQ(companion.showing(), c.shows) << c.panel << c.dialog;
        EXPECT_EQ(group.alpha, c.shows ? 1.0f : 0.0f) << c.panel << c.dialog;
        EXPECT_EQ(group.blocksRaycasts, c.shows) << c.panel << c.dialog;
    }
    companion.panel = fw::ObjectRef{};
    EXPECT_FALSE(companion.showing()) << "a control whose panel is gone stays hidden";
}

}  // namespace
