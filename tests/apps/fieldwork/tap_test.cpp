/*
 * Drives Autopilot::tap and Autopilot::coveredBy against one button that a full-screen overlay may
 * hide. With an event system in the world, a tap clicks the button only if a pointer would hit it
 * there; with none, the click arrives even when the button is covered. The listener's count shows
 * whether the click came, and it must agree with what tap returns. The rows of the table share one
 * world, so each sets the overlay and the event system anew and runs a frame before tapping.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/fieldwork/autopilot/autopilot.h"
#include "platform/core/ui/button.h"
#include "platform/core/ui/canvas.h"
#include "platform/core/ui/event_system.h"
#include "platform/core/ui/image.h"
#include "platform/core/ui/rect_transform.h"
#include "platform/core/world.h"

namespace fw::autopilot {
namespace {

// A canvas with a 100 x 100 button at the screen centre and, optionally, a full-screen overlay
// drawn on top of it (a later sibling), as an ad notice covers the panels.
class TapTest : public ::testing::Test {
  protected:
    World world;
    GameObject& canvas = world.createObject("Canvas");
    GameObject& button = world.createObject("Button", &canvas);
    GameObject& overlay = world.createObject("Overlay", &canvas);
    Button* tapped = nullptr;
    int clicks = 0;

    void SetUp() override {
        canvas.addComponent<Canvas>();
        button.addComponent<RectTransform>();
        button.addComponent<Image>();
        tapped = &button.addComponent<Button>();
        tapped->listeners.add([this] { ++clicks; });
        auto& cover = overlay.addComponent<RectTransform>();
        // Anchors at 0 and 1 with no extra size stretch the overlay over the whole canvas.
        cover.anchorMin = {0, 0};
        cover.anchorMax = {1, 1};
        cover.sizeDelta = {0, 0};
        overlay.addComponent<Image>();
        overlay.setActive(false);
        world.frame();
    }
};

TEST_F(TapTest, TapsThroughTheEventSystemOnlyWhatAPointerWouldHit) {
    struct Case {
        std::string name;
        bool eventSystem;
        bool covered;
        bool overlayHitsPointer;
        int clicks;
    };
    const std::vector<Case> cases = {
        {"plain button, no event system", false, false, true, 1},
        {"plain button with an event system", true, false, true, 1},
        {"covered, no event system: clicked as the harness does", false, true, true, 1},
        {"covered with an event system: not tapped", true, true, true, 0},
        {"covered by a see-through layer: tapped", true, true, false, 1},
    };
    for (const Case& c : cases) {
        // The object is made in every row, with or without the component, so that the clean-up
        // below is the same.
        GameObject& events = world.createObject("EventSystem");
        if (c.eventSystem) events.addComponent<EventSystem>();
        overlay.setActive(c.covered);
        overlay.getComponent<Image>()->raycastTarget = c.overlayHitsPointer;
        world.frame();
        clicks = 0;
        bool fired = Autopilot::tap(*tapped);
        EXPECT_EQ(clicks, c.clicks) << c.name;
        EXPECT_EQ(fired, c.clicks > 0) << c.name;
        // Only the fourth row has to name a cover: 0 clicks with an event system gives false ||
        // false, so the result must not be empty.
        EXPECT_EQ(Autopilot::coveredBy(*tapped).empty(), c.clicks > 0 || !c.eventSystem) << c.name;
        // A leftover event system would send the rows that want none down the pointer path.
        world.destroy(events);
        world.frame();
    }
}

TEST_F(TapTest, ANonInteractableButtonIsNotTapped) {
    // Nothing covers the button here, so the refusal can come from this flag alone.
    tapped->interactable = false;
    EXPECT_FALSE(Autopilot::tap(*tapped));
    EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace fw::autopilot
