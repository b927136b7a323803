// The implements' names give way to the UI: which drawn elements hide a label's plate.

#include "platform/window/label_cover.h"

#include <gtest/gtest.h>

#include "platform/core/ui/image.h"
#include "platform/core/ui/text.h"
#include "platform/device/device.h"
#include "tests/platform/window/window_fixture.h"

namespace fw {
namespace {

TEST(LabelCoverTest, WhatAPersonReadsOnTheScreenCoversALabelButBackdropsDoNot) {
    World world;
    world.device().setScreenSize(1280, 720);
    GameObject& canvas = test::overlayCanvas(world);
    // A hint banner in the top right quarter (pixels from the top: y 0 to 180).
    GameObject& hint = test::uiElement(world, "Hint", canvas, {0.5f, 0.75f}, {1, 1});
    hint.addComponent<Image>().color = {0.1f, 0.1f, 0.1f, 0.8f};
    // A text without a picture at the bottom left, a see-through touch pad, a full-screen fade.
    GameObject& count = test::uiElement(world, "Count", canvas, {0, 0}, {0.25f, 0.25f});
    count.addComponent<Text>().text = "03/10";
    GameObject& pad = test::uiElement(world, "Pad", canvas, {0, 0.3f}, {0.3f, 0.6f});
    pad.addComponent<Image>().color = {1, 1, 1, 0.15f};
    GameObject& fade = test::uiElement(world, "Fade", canvas, {0, 0}, {1, 1});
    fade.addComponent<Image>().color = {0, 0, 0, 0.7f};
    world.frame();

    const std::vector<Rect> covers = window::uiCovers(world, 1280, 720);
    struct Case {
        const char* where;
        Rect plate;  // Pixels from the top left.
        bool clear;
    };
    const Case cases[] = {
        {"under the hint banner", {900, 60, 120, 30}, false},
        {"across the hint banner's left edge", {600, 100, 60, 30}, false},
        {"just below the hint banner", {900, 181, 120, 30}, true},
        {"on the counter's text", {100, 600, 80, 30}, false},
        {"on the see-through pad, under the fade", {100, 300, 80, 30}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(window::clearOf(c.plate, covers), c.clear) << c.where;

    hint.setActive(false);
    EXPECT_TRUE(window::clearOf({900, 60, 120, 30}, window::uiCovers(world, 1280, 720)))
        << "a hidden banner hides nothing";
}

}  // namespace
}  // namespace fw
