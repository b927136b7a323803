// The level carousel: the slide at its centre, the highlighted (pressable) slide and the level
// that starts are the same slide after arrows, drags and taps.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gameplay/level/level_manager.h"
#include "menu/slider_menu.h"
#include "platform/core/ui/button.h"
#include "platform/core/ui/canvas.h"
#include "platform/core/ui/rect_transform.h"
#include "platform/core/ui/slider.h"
#include "platform/input/input.h"
#include "tests/menu/menu_fixture.h"

namespace fw::test {
namespace {

using CarouselTest = MenuTest;

constexpr int kSlides = 10;
constexpr float kPitch = 240;  // Element_Width 200 + 2 × Element_Margin 20.

// Plain pointers into the test's world, which owns the objects; they are valid only as long as
// that world is.
struct LevelCarousel {
    SliderMenu* menu;
    Scrollbar* bar;
    RectTransform* content;
    std::vector<GameObject*> slides;

    // The slide that can be pressed; -1 when none or several can.
    int highlighted() const {
        int found = -1;
        for (std::size_t i = 0; i < slides.size(); ++i)
            if (slides[i]->getComponent<Button>()->interactable) {
                // A second pressable slide gives -1, which equals no level, so a doubled highlight
                // fails the comparisons below.
                if (found >= 0) return -1;
                found = static_cast<int>(i);
            }
        return found;
    }
    // The slide whose rectangle is centred on the carousel's; -1 when none is.
    int centred() const {
        // Only x is compared, with a tolerance of 1. Slides stand 240 apart, so at most one can
        // match, and between two slides the result is -1.
        Vec2 middle = menu->getComponent<RectTransform>()->rect().center();
        for (std::size_t i = 0; i < slides.size(); ++i)
            if (std::abs(slides[i]->getComponent<RectTransform>()->rect().center().x - middle.x) <
                1.0f)
                return static_cast<int>(i);
        return -1;
    }
};

// A full-screen carousel on a canvas of scale 1, its slides 200 wide with 20 on each side.
LevelCarousel levelCarousel(MenuTest& t) {
    GameObject& canvas = t.object("Canvas");
    canvas.addComponent<Canvas>();
    // The root stays inactive while the menu's references, sizes and thumbnails are filled in, and
    // is activated as the last step, so the menu does not run half wired.
    GameObject& root = t.object("LevelCarousel", &canvas, false);
    auto& area = root.addComponent<RectTransform>();
    area.anchorMin = {0, 0};
    area.anchorMax = {1, 1};
    // With the anchors at the canvas's corners, a size delta of zero makes the area exactly as
    // large as the canvas.
    area.sizeDelta = {0, 0};
    LevelCarousel c;
    c.menu = &root.addComponent<SliderMenu>();
    c.bar = &t.object("Scrollbar", &root).addComponent<Scrollbar>();
    GameObject& content = t.object("Content", &root);
    c.content = &content.addComponent<RectTransform>();
    c.menu->HorizontalScrollBar = c.bar;
    c.menu->ScrollContent = c.content;
    c.menu->Element_Width = 200;
    c.menu->Element_Height = 260;
    c.menu->Element_Margin = 20;
    c.menu->Element_Scale = 1.2f;
    c.menu->Transition_In = 0.5f;
    c.menu->Transition_Out = 0.5f;
    for (int i = 0; i < kSlides; ++i) {
        GameObject& slide = t.object("Slide" + std::to_string(i), &content);
        slide.addComponent<RectTransform>();
        slide.addComponent<Button>();
        c.slides.push_back(&slide);
        c.menu->LevelThumbnails.push_back(&slide);
    }
    root.setActive(true);
    return c;
}

// Runs frames and fails on the first frame where the centred slide, the highlight and `levels`
// disagree.
void runAgreeing(World& world, const LevelCarousel& c, int frames) {
    // An ASSERT here leaves only this function, so the calling test goes on to its own checks
    // after a failure.
    for (int f = 0; f < frames; ++f) {
        world.frame();
        int level = Level_Manager::levels;
        ASSERT_EQ(c.highlighted(), level) << "frame " << f;
        // The slide is worked out from the bar's value rather than with centred(), which would
        // give -1 in the frames where the row is between two slides.
        ASSERT_EQ(SliderMenu::SlideAt(c.bar->value(), c.menu->ScrollSteps, kSlides), level)
            << "frame " << f;
    }
}

// Every row starts on the slide where the row before it settled, so the rows cannot be reordered
// on their own.
TEST_F(CarouselTest, ArrowsMoveTheCentredSlideTheHighlightAndTheLevelTogether) {
    struct Step {
        std::vector<int> presses;  // +1 Next, -1 Previous, all in one frame.
        int level;                 // The level centred once the carousel has settled.
    };
    // From slide 0 the levels run 1, 2, 5, 4, 2. Next and Previous together cancel out at 2, three
    // steps back from 2 stop at 0, and one more stays there.
    const std::vector<Step> steps = {
        {{+1}, 1},     {{+1}, 2},         {{+1, +1, +1}, 5}, {{-1}, 4},     {{-1, -1}, 2},
        {{+1, -1}, 2}, {{-1, -1, -1}, 0}, {{-1}, 0},         {{+1, +1}, 2},
    };
    LevelCarousel c = levelCarousel(*this);
    runAgreeing(world(), c, 2);
    for (const Step& step : steps) {
        // No frame runs between the presses, so three Next presses must add up to three slides
        // although the bar has not moved yet.
        for (int press : step.presses) press > 0 ? c.menu->NextButton() : c.menu->PreviousButton();
        runAgreeing(world(), c, 150);
        EXPECT_EQ(Level_Manager::levels, step.level);
        // The bar spans the nine gaps between ten slides: level 5 stands at 5/9, about 0.556.
        EXPECT_NEAR(c.bar->value(), static_cast<float>(step.level) / (kSlides - 1), 1e-4);
        EXPECT_FALSE(c.menu->ButtonClicked) << "the chase ends when it arrives";
        EXPECT_EQ(c.centred(), step.level);
        EXPECT_NEAR(c.slides[static_cast<std::size_t>(step.level)]->transform().localScale().x,
                    1.2f, 1e-3);
    }
}

// Covers a player who waits briefly after one arrow: 90 frames must be enough for the level, the
// highlight and the centred slide to reach 1.
TEST_F(CarouselTest, OneArrowAndAPauseStartsTheNextLevel) {
    LevelCarousel c = levelCarousel(*this);
    world().runFrames(30);
    c.menu->NextButton();
    world().runFrames(90);
    EXPECT_EQ(Level_Manager::levels, 1);
    EXPECT_EQ(c.highlighted(), 1);
    EXPECT_EQ(c.centred(), 1);
}

TEST_F(CarouselTest, OpensCentredOnTheCurrentLevel) {
    // Set before the carousel is built, so that it opens on this level. The value is class-wide,
    // and the fixture resets it around each test.
    Level_Manager::levels = 6;
    LevelCarousel c = levelCarousel(*this);
    world().runFrames(150);
    EXPECT_EQ(Level_Manager::levels, 6);
    EXPECT_EQ(c.centred(), 6);
    // The content moves left by one pitch per slide: 6 × 240 puts it at -1440.
    EXPECT_FLOAT_EQ(c.content->anchoredPosition.x, -6 * kPitch);
}

TEST_F(CarouselTest, SlidesStandInARowOneSlidePitchApart) {
    LevelCarousel c = levelCarousel(*this);
    world().frame();
    for (int i = 0; i < kSlides; ++i) {
        auto* rect = c.slides[static_cast<std::size_t>(i)]->getComponent<RectTransform>();
        EXPECT_FLOAT_EQ(rect->anchoredPosition.x, static_cast<float>(i) * kPitch) << i;
        EXPECT_FLOAT_EQ(rect->size().x, 200) << i;
        EXPECT_FLOAT_EQ(rect->size().y, 260) << i;
    }
}

// Each drag starts from the slide the previous one settled on, and moving the pointer left brings
// up later slides.
TEST_F(CarouselTest, DraggingSettlesOnTheSlideNearestWhereTheDragEnded) {
    struct Drag {
        float pixels;  // Pointer movement, negative to the left.
        int level;     // Where the carousel settles from the slide it started on.
    };
    // In pitches: 0 + 1.6 settles on 2, 2 + 0.4 on 2, and 2 - 0.6 = 1.4 on 1. The drags of 100
    // pitches stop at the last and first slide.
    const std::vector<Drag> drags = {
        {-1.6f * kPitch, 2}, {-0.4f * kPitch, 2}, {0.6f * kPitch, 1},
        {-100 * kPitch, 9},  {100 * kPitch, 0},   {4.0f, 0},  // Within the slop: a tap.
    };
    LevelCarousel c = levelCarousel(*this);
    world().runFrames(2);
    Input& in = world().input();
    for (const Drag& d : drags) {
        Vec2 at{640, 360};
        // The pointer is placed in a frame of its own before the press, so its jump back from the
        // end of the last drag is not part of this one.
        in.queuePointer(at);
        world().frame();
        in.queuePointerButton(0, true);
        world().frame();
        // The movement is spread evenly over four frames: the first drag, -384 pixels, goes 96 at
        // a time.
        for (int i = 1; i <= 4; ++i) {
            in.queuePointer({at.x + d.pixels * static_cast<float>(i) / 4, at.y});
            world().frame();
        }
        in.queuePointerButton(0, false);
        // Agreement is checked from the first frame after the release, so the highlight and the
        // level must also match the bar while it is still settling.
        runAgreeing(world(), c, 150);
        EXPECT_EQ(Level_Manager::levels, d.level) << d.pixels;
        EXPECT_EQ(c.centred(), d.level) << d.pixels;
        EXPECT_FALSE(c.menu->ButtonClicked) << d.pixels;
    }
}

TEST_F(CarouselTest, APressThatStartsOffTheCarouselDoesNotDragIt) {
    LevelCarousel c = levelCarousel(*this);
    auto* area = c.menu->getComponent<RectTransform>();
    area->anchorMin = {0, 0.5f};  // The carousel takes the upper half of the screen.
    world().runFrames(2);
    Input& in = world().input();
    // A height of 10 is near the bottom of the screen, below the carousel's half, so the press
    // begins outside it.
    in.queuePointer({640, 10});
    world().frame();
    in.queuePointerButton(0, true);
    world().frame();
    // Had the drag counted, 540 pixels to the left would be 2.25 pitches and the carousel would
    // settle on slide 2 instead of staying at 0.
    in.queuePointer({100, 400});
    world().frame();
    in.queuePointerButton(0, false);
    runAgreeing(world(), c, 60);
    EXPECT_EQ(Level_Manager::levels, 0);
    EXPECT_FLOAT_EQ(c.bar->value(), 0);
}

}  // namespace
}  // namespace fw::test
