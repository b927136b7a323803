#pragma once
// The terms screen with yes and no buttons: it records the answer and, in the first scene,
// moves on to the main menu. Elsewhere it only offers the privacy button.

#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"

class SplashManage : public fw::Component {
  public:
    std::string MainMenuName;  // Scene opened after the answer.
    fw::ObjectRef TermsPanel;
    fw::ObjectRef PrivacyButton;
    fw::ObjectRef Background;
    bool userConsent = false;

    void onStart() override;

    void OnClickYes();     // Stores the answer 1; in the first scene the menu follows 0.5 s on.
    void OnClickNo();      // The same with the answer 0.
    void LoadNextScene();  // In the first scene: loads MainMenuName.

  private:
    void answer(bool yes);
    bool inFirstScene() const;
};
