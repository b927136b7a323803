#pragma once
// The horizontal slide carousel of the level selection: it snaps to the slide nearest its
// scroll position, enlarges the centred slide, makes its button the only one that can be
// pressed and writes the centred slide's index to Level_Manager's `levels`.
//
// With s = 1 / (slides − 1), slide j owns the scroll positions above s × (j − 0.5) up to and
// including s × (j + 0.5) (at most 1).
//
// The arrows move the target `k` a slide on or back; while `ButtonClicked` the scroll position
// chases the centre of the target's slide and is not snapped back to the slide it is leaving
// (the two pulls would otherwise balance inside the old slide); once it arrives the chase ends
// and the snap holds it. A pointer or finger dragged across the carousel's rectangle moves the
// scroll position and hands it to `ContentDrag`. The level carousel lays its slides out in a row
// inside `ScrollContent` and shifts the content so that the centred slide sits at the
// carousel's centre: the centred slide, its highlight and `levels` are the same slide.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace fw {
class RectTransform;
class Scrollbar;
}  // namespace fw

class SliderMenu : public fw::Component {
  public:
    static constexpr const char* kVehicleCarousel = "CarSelectionScrollScript";

    fw::Ref<fw::Scrollbar> HorizontalScrollBar;  // Its value 0..1 is the scroll position.
    bool Enable_Show_ScrollBar = false;
    fw::Ref<fw::RectTransform> ScrollContent;
    std::vector<fw::ObjectRef> LevelThumbnails;  // The slides; each carries a button.
    std::vector<fw::ObjectRef> LevelBlurs;       // Per slide: shown while it is not centred.
    float Element_Width = 0;
    float Element_Height = 0;
    float Element_Margin = 0;
    float Element_Scale = 1;
    float Transition_In = 0;       // Per-frame blend towards the centred look.
    float Transition_Out = 0;      // Per-frame blend towards the side look.
    bool DesktopPlatform = false;  // Set: the scroll position is not snapped.
    std::string SlidesNamePrefix = "Button 0";

    // Own state.
    bool IsLevelPanel = true;
    float k = 0;  // Target scroll position.
    bool ButtonClicked = false;
    float n = 0;
    float ScrollSteps = 0;
    int onTop = -1;  // The centred slide, drawn above the others.

    void onStart() override;
    void onUpdate() override;

    void NextButton();      // Target one slide on; reports the "LevelSelection" event.
    void PreviousButton();  // Target one slide back.
    void ContentDrag();     // The dragged position becomes the target.

    // The slide whose interval holds `position` for `slides` slides at step `step`; -1 when
    // none does.
    static int SlideAt(float position, float step, int slides);

    // The chase counts as arrived this close to the target slide's centre.
    static constexpr float kArrived = 1e-3f;

  private:
    float scrollPosition() const;
    void setScrollPosition(float value);
    float slidePitch() const { return Element_Width + 2 * Element_Margin; }
    void layOutSlides();
    void followDrag();
    void placeContent();

    static constexpr float kDragSlop = 8;  // Screen pixels a press moves before it drags.
    bool dragging_ = false;
    std::optional<fw::Vec2> dragFrom_;  // Where the press that may drag began.
    fw::Vec2 lastPointer_{};
};
