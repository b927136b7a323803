/*
 * Runs the two consent panels and keeps the "ConsentAd" preference behind them. Starting shares
 * the stored state, may leave for scene "1", and begins loading both pictures; the tick handlers
 * only switch panels, while the confirm and withdraw handlers store the choice.
 */
#include "startup/consent/ads_consent_first_controller.h"

#include "ads/analytics/paired_event.h"
#include "platform/core/register.h"
#include "platform/core/world.h"
#include "platform/prefs/preferences.h"
#include "startup/consent/consent_picture.h"
#include "startup/consent/consent_state.h"

FW_REGISTER(AdsConsentFirstController, "AdsConsentFirstController") {
    r.field("consentad_untickpanel", &AdsConsentFirstController::consentad_untickpanel);
    r.field("consenttad_tickpanel", &AdsConsentFirstController::consenttad_tickpanel);
    r.field("imagePath1", &AdsConsentFirstController::imagePath1);
    r.field("imagePath2", &AdsConsentFirstController::imagePath2);
    r.op("On_tickbutton", &AdsConsentFirstController::On_tickbutton);
    r.op("On_Untickbutton", &AdsConsentFirstController::On_Untickbutton);
    r.op("On_consentokbutton", &AdsConsentFirstController::On_consentokbutton);
    r.op("On_withdraw", &AdsConsentFirstController::On_withdraw);
    r.op("On_consentokMainbutton", &AdsConsentFirstController::On_consentokMainbutton);
    r.staticField("firstcount", &AdsConsentFirstController::firstcount);
}

void AdsConsentFirstController::onStart() {
    fw::World& w = world();
    ShareConsentState(w);
    if (firstcount == 0) {
        // The flag is set even when no consent is stored, so a later controller in the same
        // process never jumps. Loading a scene does not return from here: both picture loads below
        // are still started.
        firstcount = 1;
        if (w.prefs().getInt("ConsentAd") != 0) w.loadScene("1");
    }
    imagePath1 = consentFileLocation(w, "ConsentS1.jpg");
    imagePath2 = consentFileLocation(w, "ConsentS2.jpg");
    startRoutine(LoadConsentPicture(w, imagePath1, consentad_untickpanel,
                                    [&w](fw::GameObject& panel, auto) {
                                        // The preference is read when the picture arrives, not
                                        // when loading starts, so consent given meanwhile keeps
                                        // this panel closed. After a failed request the callback
                                        // does not run and the panel is not activated here.
                                        if (w.prefs().getInt("ConsentAd") == 0)
                                            panel.setActive(true);
                                    }),
                 "LoadConsentS1");
    // Without a callback this panel only receives its picture; On_tickbutton is what shows it.
    startRoutine(LoadConsentPicture(w, imagePath2, consenttad_tickpanel), "LoadConsentS2");
}

void AdsConsentFirstController::On_tickbutton() {
    setActive(consenttad_tickpanel, true);
    setActive(consentad_untickpanel, false);
}

void AdsConsentFirstController::On_Untickbutton() {
    setActive(consenttad_tickpanel, false);
    setActive(consentad_untickpanel, true);
}

// The handlers change the preference only through here, so each stored value is followed by a new
// sharing of the state.
void AdsConsentFirstController::storeConsent(int value) {
    world().prefs().setInt("ConsentAd", value);
    ShareConsentState(world());
}

void AdsConsentFirstController::On_consentokbutton() {
    storeConsent(1);
    world().loadScene("1");
}

void AdsConsentFirstController::On_withdraw() {
    storeConsent(0);
    LogPairedEvent(PairedEventNames::MainMenuConsentUnCheck);
}

void AdsConsentFirstController::On_consentokMainbutton() {
    storeConsent(1);
    LogPairedEvent("Main Menu Consent Check");
}
