/*
 * Turns pointer drags and arrow presses into one scroll position, and derives the look of the
 * slides from it. onStart sizes the slides and sets `n` and `ScrollSteps`, on which the later
 * calculations depend. Each update then runs in a fixed order: drag, snap, chase, content shift,
 * and finally the choice and styling of the centred slide. The target `k` and the scroll position
 * are separate values that the update brings together.
 */
#include "menu/slider_menu.h"

#include <algorithm>
#include <cstdlib>

#include "ads/analytics/custom_analytics.h"
#include "gameplay/level/level_manager.h"
#include "menu/menu_camera.h"
#include "platform/core/register.h"
#include "platform/core/ui/button.h"
#include "platform/core/ui/canvas.h"
#include "platform/core/ui/rect_transform.h"
#include "platform/core/ui/slider.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

FW_REGISTER(SliderMenu, "SliderMenu") {
    r.field("HorizontalScrollBar", &SliderMenu::HorizontalScrollBar);
    r.field("Enable_Show_ScrollBar", &SliderMenu::Enable_Show_ScrollBar);
    r.field("ScrollContent", &SliderMenu::ScrollContent);
    r.field("LevelThumbnails", &SliderMenu::LevelThumbnails);
    r.field("LevelBlurs", &SliderMenu::LevelBlurs);
    r.field("Element_Width", &SliderMenu::Element_Width);
    r.field("Element_Height", &SliderMenu::Element_Height);
    r.field("Element_Margin", &SliderMenu::Element_Margin);
    r.field("Element_Scale", &SliderMenu::Element_Scale);
    r.field("Transition_In", &SliderMenu::Transition_In);
    r.field("Transition_Out", &SliderMenu::Transition_Out);
    r.field("DesktopPlatform", &SliderMenu::DesktopPlatform);
    r.field("SlidesNamePrefix", &SliderMenu::SlidesNamePrefix);
    r.field("IsLevelPanel", &SliderMenu::IsLevelPanel);
    r.field("k", &SliderMenu::k);
    r.field("ButtonClicked", &SliderMenu::ButtonClicked);
    r.field("n", &SliderMenu::n);
    r.field("ScrollSteps", &SliderMenu::ScrollSteps);
    r.field("onTop", &SliderMenu::onTop);
    r.op("NextButton", &SliderMenu::NextButton);
    r.op("PreviousButton", &SliderMenu::PreviousButton);
    r.op("ContentDrag", &SliderMenu::ContentDrag);
}

namespace {

fw::Vec3 blend(fw::Vec3 from, float to, float t) {
    return fw::lerp(from, {to, to, to}, t);
}

}  // namespace

int SliderMenu::SlideAt(float position, float step, int slides) {
    for (int j = 0; j < slides; ++j) {
        float low = step * (static_cast<float>(j) - 0.5f);
        float high = std::min(step * (static_cast<float>(j) + 0.5f), 1.0f);
        if (position > low && position <= high) return j;
    }
    return -1;
}

// Without a scrollbar the position reads as 0, which lies in slide 0's interval.
float SliderMenu::scrollPosition() const {
    fw::Scrollbar* bar = HorizontalScrollBar.get();
    return bar ? bar->value() : 0.0f;
}

void SliderMenu::setScrollPosition(float value) {
    if (fw::Scrollbar* bar = HorizontalScrollBar.get()) bar->setValue(value);
}

void SliderMenu::onStart() {
    // The object's name picks the layout: the vehicle carousel replaces its configured sizes with
    // fixed ones, any other name keeps them.
    IsLevelPanel = gameObject().name() != kVehicleCarousel;
    int count = static_cast<int>(LevelThumbnails.size());
    if (IsLevelPanel) {
        layOutSlides();
    } else {
        world().log().info("Is not Level");
        Element_Width = 210;
        Element_Height = 300;
        Element_Margin = 0;
        Element_Scale = 1.3f;
        for (int i = 0; i < count; ++i) {
            fw::GameObject* o = LevelThumbnails[static_cast<std::size_t>(i)].get();
            if (!o) continue;
            if (auto* rect = o->getComponent<fw::RectTransform>()) rect->setSize({210, 300});
            // Centres fall at 315, 525, 735 and so on, one width of 210 apart. The content is
            // count + 2 widths wide, which leaves one free width at each end: 3 slides end at 840
            // of 1050.
            float place = static_cast<float>(2 * i + 3);
            o->transform().setLocalPosition(
                {Element_Width * place * 0.5f + Element_Margin * place, 0, 10});
        }
        if (fw::RectTransform* content = ScrollContent.get())
            content->setSize({(Element_Width + 2 * Element_Margin) * static_cast<float>(count + 2),
                              Element_Height});
    }
    // `n` counts the gaps between slides: 5 slides give n = 4 and a step of 0.25. With one slide
    // or none the step falls back to 1, which avoids dividing by zero.
    n = static_cast<float>(count - 1);
    ScrollSteps = n > 0 ? 1 / n : 1;
    // Replays one press per level to bring `k` to the current slide: from 0, level 3 at step 0.25
    // gives 0.75. It must follow the ScrollSteps calculation, and each press also sends its
    // analytics event.
    for (int i = 0; i < Level_Manager::levels; ++i) NextButton();
}

// Slides sit one pitch apart: width 200 with margin 10 gives x = 0, 220, 440. An unset entry still
// takes up its place in the row.
void SliderMenu::layOutSlides() {
    for (std::size_t i = 0; i < LevelThumbnails.size(); ++i)
        if (fw::GameObject* o = LevelThumbnails[i].get())
            if (auto* rect = o->getComponent<fw::RectTransform>()) {
                rect->setSize({Element_Width, Element_Height});
                rect->anchoredPosition = {slidePitch() * static_cast<float>(i), 0};
            }
}

// Position times `n` is the slide index, possibly fractional. With 5 slides at pitch 220, position
// 0.5 is index 2 and shifts the content by -440, cancelling slide 2's own offset.
void SliderMenu::placeContent() {
    if (!IsLevelPanel) return;
    if (fw::RectTransform* content = ScrollContent.get())
        content->anchoredPosition = {-scrollPosition() * n * slidePitch(),
                                     content->anchoredPosition.y};
}

// A press passes through three states: none, recorded in `dragFrom_`, and dragging once it leaves
// the slop. The first touch takes precedence over the mouse.
void SliderMenu::followDrag() {
    fw::Input& in = world().input();
    bool touching = in.touchCount() > 0;
    bool held = touching || in.getMouseButton(0);
    fw::Vec2 at = touching ? in.touches().front().position : in.pointerPosition();
    auto* area = gameObject().getComponent<fw::RectTransform>();
    // Releasing, or having no rectangle to test against, ends both the press and the drag.
    if (!held || !area) {
        dragging_ = false;
        dragFrom_.reset();
        return;
    }
    // A press that began elsewhere leaves `dragFrom_` empty, so sliding onto the carousel while
    // held never starts a drag.
    if (!dragFrom_) {
        // Only a press that starts on the carousel can drag it.
        if ((touching ? in.touches().front().phase == fw::TouchPhase::Began
                      : in.getMouseButtonDown(0)) &&
            area->contains(at))
            dragFrom_ = at;
        lastPointer_ = at;
        return;
    }
    // A press that stays within a few pixels is a tap on a slide, not a drag.
    if (!dragging_ && std::abs(at.x - dragFrom_->x) < kDragSlop) {
        lastPointer_ = at;
        return;
    }
    dragging_ = true;
    fw::Canvas* canvas = fw::Canvas::rootOf(gameObject());
    // Screen pixels for the full 0..1 range: scale 2, pitch 220 and n = 4 give 1760, so dragging
    // 176 pixels left adds 0.1. One slide gives 0, and the check below then skips the division.
    float pixelsPerPosition = (canvas ? canvas->scaleFactor() : 1.0f) * slidePitch() * n;
    if (pixelsPerPosition > 0)
        setScrollPosition(
            std::clamp(scrollPosition() - (at.x - lastPointer_.x) / pixelsPerPosition, 0.0f, 1.0f));
    lastPointer_ = at;
    // Runs after the position is set, because it copies that position into `k`.
    ContentDrag();
}

void SliderMenu::onUpdate() {
    float s = ScrollSteps;
    int count = static_cast<int>(LevelThumbnails.size());
    if (fw::Scrollbar* bar = HorizontalScrollBar.get())
        bar->gameObject().setActive(Enable_Show_ScrollBar);

    // Comes first so that this frame's drag already holds off the snap and cancels a running
    // chase.
    followDrag();
    // Snaps only when nothing else moves the carousel, closing a tenth of the gap per frame: 0.30
    // at step 0.25 becomes 0.295.
    if (!DesktopPlatform && !dragging_ && !ButtonClicked && world().input().touchCount() == 0) {
        int j = SlideAt(scrollPosition(), s, count);
        if (j >= 0) setScrollPosition(fw::lerpf(scrollPosition(), static_cast<float>(j) * s, 0.1f));
    }
    // `k` settles on the centre of its own slide too, so after a drag has left it off centre the
    // next arrow press starts closer to a whole slide.
    if (int j = SlideAt(k, s, count); j >= 0) k = fw::lerpf(k, static_cast<float>(j) * s, 0.1f);

    if (ButtonClicked) {
        // Chase the centre of the target's slide; on arrival the snap above takes over.
        int target = SlideAt(k, s, count);
        // Uses the slide's centre, since `k` may still be on its way there.
        float goal = target >= 0 ? static_cast<float>(target) * s : k;
        float next = fw::lerpf(scrollPosition(), goal, 0.08f);
        // The blend only ever covers 8% of what remains, so this threshold ends the chase and lets
        // the snap resume.
        if (std::abs(next - goal) < kArrived) {
            next = goal;
            k = goal;
            ButtonClicked = false;
        }
        setScrollPosition(next);
    }
    // Placed after every change to the scroll position, so the content and the slide picked below
    // agree within the frame.
    placeContent();

    int c = SlideAt(scrollPosition(), s, count);
    if (c >= 0) {
        for (int i = 0; i < count; ++i) {
            fw::GameObject* slide = LevelThumbnails[static_cast<std::size_t>(i)].get();
            // LevelBlurs may be shorter than the slide list; slides beyond its end get an empty
            // reference.
            fw::ObjectRef blur = static_cast<std::size_t>(i) < LevelBlurs.size()
                                     ? LevelBlurs[static_cast<std::size_t>(i)]
                                     : fw::ObjectRef();
            if (!slide) continue;
            fw::Transform& t = slide->transform();
            auto* button = slide->getComponent<fw::Button>();
            if (i == c) {
                // Rewritten on each update that finds a centred slide, so a value set elsewhere
                // lasts only until then.
                Level_Manager::levels = c;
                if (button) button->interactable = true;
                t.setLocalRotation(LerpRotation(t.localRotation(), fw::Quat{}, Transition_In));
                t.setLocalScale(blend(t.localScale(), Element_Scale, Transition_In));
                onTop = c;
                setActive(blur, false);
            } else {
                // With slide 2 centred, slides 1 and 3 shrink towards 0.95, and slides 0 and 4
                // towards 0.8.
                float side = std::abs(i - c) > 1 ? 0.8f : 0.95f;
                t.setLocalScale(blend(t.localScale(), side, Transition_Out));
                if (button) button->interactable = false;
                setActive(blur, true);
            }
        }
    }
}

// Moves only the target; onUpdate does the scrolling. `levels` therefore still names the old slide
// when it is logged. The clamp stops at the last slide instead of wrapping.
void SliderMenu::NextButton() {
    CustomAnalytics::logLevelStarted("LevelSelection", storedCurrentLevel());
    world().log().info("leveling:" + std::to_string(Level_Manager::levels));
    k = std::clamp(k + ScrollSteps, 0.0f, 1.0f);
    ButtonClicked = true;
}

void SliderMenu::PreviousButton() {
    k = std::clamp(k - ScrollSteps, 0.0f, 1.0f);
    ButtonClicked = true;
}

// Ends any chase and starts the next arrow press from where the drag left the carousel, not from
// the old target.
void SliderMenu::ContentDrag() {
    ButtonClicked = false;
    k = std::clamp(scrollPosition(), 0.0f, 1.0f);
}
