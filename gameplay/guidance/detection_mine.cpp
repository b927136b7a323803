/*
 * Drives the tutorial cues: StartBlinking hands a button from its animator to its pulse and puts
 * the arrow beside it, and StopBlinking hands it back. ButtonCLicked ends the cue for whichever
 * button the UI has selected. The two info calls only flip a flag on the panel's animator.
 */
#include "gameplay/guidance/detection_mine.h"

#include "platform/core/game_object.h"
#include "platform/core/register.h"
#include "platform/core/ui/event_system.h"
#include "platform/core/ui/rect_transform.h"
#include "platform/core/world.h"

FW_REGISTER(DetectionMine, "DetectionMine") {
    r.field("m_Buttons", &DetectionMine::m_Buttons);
    r.field("Arrow_Pos", &DetectionMine::Arrow_Pos);
    r.field("ArrowSelf", &DetectionMine::ArrowSelf);
    r.field("m_Effect", &DetectionMine::m_Effect);
    r.field("Info", &DetectionMine::Info);
    r.staticField("m_instance", &DetectionMine::m_instance);
    r.op("StartBlinking", &DetectionMine::StartBlinking);
    r.op("StopBlinking", &DetectionMine::StopBlinking);
    r.op("ButtonCLicked", &DetectionMine::ButtonCLicked);
    r.op("OnInfoClick", &DetectionMine::OnInfoClick);
    r.op("OnInfoClickexit", &DetectionMine::OnInfoClickexit);
}

void DetectionMine::onStart() {
    if (!m_instance) m_instance = this;
    if (fw::GameObject* arrow = ArrowSelf.get()) arrow->setActive(false);
}

void DetectionMine::onDisable() {
    // A second cue object that never registered must not clear the registration of the first.
    if (m_instance.get() == this) m_instance.reset();
}

void DetectionMine::placeOnScreen(fw::GameObject& arrow, const fw::GameObject& at) {
    // A UI arrow is drawn where its RectTransform lays it out, not at its transform position,
    // so it also takes the centre of the marker's rectangle (else it stays at its authored
    // corner).
    auto* arrowRect = arrow.getComponent<fw::RectTransform>();
    const auto* atRect = at.getComponent<fw::RectTransform>();
    // If either side is not a UI element, the transform position set by StartBlinking stands.
    if (!arrowRect || !atRect) return;
    const fw::Rect parent = arrowRect->parentCanvasRect();
    const fw::Vec2 centre = atRect->canvasRect().center();
    // With both anchors at the parent's lower corner, anchoredPosition counts from that corner and
    // sizeDelta is the arrow's full size.
    arrowRect->anchorMin = {0, 0};
    arrowRect->anchorMax = {0, 0};
    // anchoredPosition places the pivot, so the pivot's offset from the middle is added. With
    // parent x 100, centre x 500, pivot 0 and width 80: 500 - 100 - 40 = 360, and the arrow's
    // middle lands at 400 from the parent, which is 500.
    arrowRect->anchoredPosition = {
        centre.x - parent.x + (arrowRect->pivot.x - 0.5f) * arrowRect->sizeDelta.x,
        centre.y - parent.y + (arrowRect->pivot.y - 0.5f) * arrowRect->sizeDelta.y};
}

void DetectionMine::StartBlinking(fw::ObjectRef Ob, fw::ObjectRef Pos) {
    fw::GameObject* button = Ob.get();
    if (!button) return;
    // The animator is off while the pulse runs, so the two do not both drive the button.
    if (auto* animator = button->getComponent<fw::Animator>()) animator->setEnabled(false);
    m_Effect = button->getComponent<GrowAndShrink>();
    if (GrowAndShrink* effect = m_Effect.get()) effect->setEnabled(true);
    // Hiding and showing the button makes the pulse start anew; setEnabled(true) alone would do
    // nothing if it was already enabled.
    button->setActive(false);
    button->setActive(true);
    if (fw::GameObject* arrow = ArrowSelf.get()) {
        arrow->setActive(true);
        if (fw::GameObject* at = Pos.get()) {
            arrow->transform().setPosition(at->transform().position());
            placeOnScreen(*arrow, *at);
        }
    }
}

void DetectionMine::StopBlinking(fw::ObjectRef Ob) {
    fw::GameObject* button = Ob.get();
    if (!button) return;
    if (auto* effect = button->getComponent<GrowAndShrink>()) effect->setEnabled(false);
    if (fw::GameObject* arrow = ArrowSelf.get()) arrow->setActive(false);
    if (auto* animator = button->getComponent<fw::Animator>()) animator->setEnabled(true);
    // The pulse stops at whatever ratio it had reached, so the scale must be put back by hand.
    button->transform().setLocalScale(fw::Vec3{1, 1, 1});
}

void DetectionMine::ButtonCLicked() {
    fw::EventSystem* events = fw::EventSystem::current();
    fw::GameObject* selected = events ? events->currentSelectedGameObject.get() : nullptr;
    if (!selected) return;
    world().log().info(selected->name());
    StopBlinking(selected->ref());
}

void DetectionMine::OnInfoClick() {
    if (fw::Animator* a = Info.get()) a->SetBool("Animate", true);
}

void DetectionMine::OnInfoClickexit() {
    if (fw::Animator* a = Info.get()) a->SetBool("Animate", false);
}
