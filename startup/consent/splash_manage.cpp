/*
 * Runs the terms step of the first scene and then opens the menu scene. On start it either shows
 * the terms panel or, when an answer is already stored, restores it and schedules the scene change
 * 2 seconds on. In other scenes the start only swaps the background for the privacy button.
 */
#include "startup/consent/splash_manage.h"

#include "platform/core/register.h"
#include "platform/core/scene.h"
#include "platform/core/world.h"
#include "platform/prefs/preferences.h"

FW_REGISTER(SplashManage, "SplashManage") {
    r.field("MainMenuName", &SplashManage::MainMenuName);
    r.field("TermsPanel", &SplashManage::TermsPanel);
    r.field("PrivacyButton", &SplashManage::PrivacyButton);
    r.field("Background", &SplashManage::Background);
    r.field("userConsent", &SplashManage::userConsent);
    r.op("OnClickYes", &SplashManage::OnClickYes);
    r.op("OnClickNo", &SplashManage::OnClickNo);
    r.op("LoadNextScene", &SplashManage::LoadNextScene);
}

bool SplashManage::inFirstScene() const {
    // An object without a scene counts as outside the first one.
    return gameObject().scene() && gameObject().scene()->buildIndex() == 0;
}

void SplashManage::onStart() {
    if (!inFirstScene()) {
        setActive(Background, false);
        setActive(PrivacyButton, true);
        return;
    }
    if (world().prefs().getInt("TermsShown") == 0) {
        setActive(TermsPanel, true);
        return;
    }
    userConsent = world().prefs().getInt("userConsent") != 0;
    invoke("LoadNextScene", 2.0);
}

void SplashManage::answer(bool yes) {
    world().prefs().setInt("userConsent", yes ? 1 : 0);
    // Set for a no as well, so either answer keeps the panel from showing at the next start.
    world().prefs().setInt("TermsShown", 1);
    userConsent = yes;
    setActive(TermsPanel, false);
    if (inFirstScene()) invoke("LoadNextScene", 0.5);
}

void SplashManage::OnClickYes() {
    answer(true);
}
void SplashManage::OnClickNo() {
    answer(false);
}

void SplashManage::LoadNextScene() {
    // Also covers calls through the registered operation, which have not passed the scene tests
    // above.
    if (inFirstScene()) world().loadScene(MainMenuName);
}
