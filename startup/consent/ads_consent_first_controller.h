#pragma once
// The consent screen of the first scene, and the consent switch of the main menu. On its first
// start in a process it moves straight on to the boot scene when the consent was given before;
// the main menu's copy stays on screen.

#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"

class AdsConsentFirstController : public fw::Component {
  public:
    fw::ObjectRef consentad_untickpanel;  // Has an Image: the screen with the box unticked.
    fw::ObjectRef consenttad_tickpanel;   // Has an Image: the same with the box ticked.
    std::string imagePath1;               // Location of "ConsentS1.jpg", set when loading.
    std::string imagePath2;               // Location of "ConsentS2.jpg", set when loading.
    static inline int firstcount = 0;     // 1 once a controller has started in this process.

    void onStart() override;

    void On_tickbutton();    // Shows the ticked screen, hides the unticked one.
    void On_Untickbutton();  // The reverse.
    // Stores "ConsentAd" = 1 and opens the boot scene (build index 1).
    void On_consentokbutton();
    // Stores "ConsentAd" = 0 and sends "Main Menu Consent UnCheck".
    void On_withdraw();
    // Stores "ConsentAd" = 1 and sends "Main Menu Consent Check".
    void On_consentokMainbutton();

  private:
    void storeConsent(int value);
};
