#pragma once
// The tutorial cues of the HUD: a button that pulses (its GrowAndShrink) with an arrow put on a
// position beside it, and an information panel. One is registered at a time, in m_instance:
// it registers when it starts unless another is registered, and clears the registration when
// it is disabled (only its own).

#include <vector>

#include "gameplay/guidance/grow_and_shrink.h"
#include "platform/core/anim/animator.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

class DetectionMine : public fw::Component {
  public:
    static inline fw::Ref<DetectionMine> m_instance;

    std::vector<fw::ObjectRef> m_Buttons;  // 0: the machine button, 1: the mount button.
    std::vector<fw::ObjectRef> Arrow_Pos;  // Arrow positions, parallel to m_Buttons.
    fw::ObjectRef ArrowSelf;
    fw::Ref<GrowAndShrink> m_Effect;  // Own: the pulse last used.
    fw::Ref<fw::Animator> Info;       // Bool "Animate": the information panel.

    void onStart() override;    // Registers (unless another is), hides the arrow.
    void onDisable() override;  // Clears m_instance when it is this.

    // Ob's animator off, its pulse on and restarted, the arrow shown at Pos's position.
    void StartBlinking(fw::ObjectRef Ob, fw::ObjectRef Pos);
    // Ob's pulse off, the arrow hidden, Ob's animator on, Ob's scale 1.
    void StopBlinking(fw::ObjectRef Ob);
    // Logs the UI's selected object and stops its pulse (nothing when none is selected).
    void ButtonCLicked();
    void OnInfoClick();      // Info "Animate" true.
    void OnInfoClickexit();  // Info "Animate" false.

  private:
    // Lays a UI arrow out centred on the marker's rectangle when both are UI elements.
    static void placeOnScreen(fw::GameObject& arrow, const fw::GameObject& at);
};
