/*
 * Fills the text elements of a privacy view from a decrypted text shared by the whole process. The
 * view that sets the shared flag starts the load, and the callback stores the text before filling
 * that view. Views that start later outside the first scene copy the stored text instead of
 * loading it.
 */
#include "startup/consent/privacy_policy_ui_text.h"

#include "ads/mediation/ads_main_manager_controller.h"
#include "platform/core/register.h"
#include "platform/core/scene.h"
#include "platform/core/ui/text.h"
#include "platform/core/world.h"
#include "platform/prefs/preferences.h"
#include "startup/boot/boot_paths.h"
#include "startup/consent/consent_picture.h"

FW_REGISTER(Privacy_PolicyUIText, "Privacy_PolicyUIText") {
    r.field("privacyUI", &Privacy_PolicyUIText::privacyUI);
    r.field("filePath", &Privacy_PolicyUIText::filePath);
    r.op("ShowText", &Privacy_PolicyUIText::ShowText);
    r.op("PrivacyEnd", &Privacy_PolicyUIText::PrivacyEnd);
    r.op("OnPrivacyClick", &Privacy_PolicyUIText::OnPrivacyClick);
    r.staticField("result", &Privacy_PolicyUIText::result);
    r.staticField("check", &Privacy_PolicyUIText::check);
}

void Privacy_PolicyUIText::onStart() {
    bool firstScene = gameObject().scene() && gameObject().scene()->buildIndex() == 0;
    if (firstScene) {
        // With "ConsentAd" at 1 this returns while the flag is still false, so the first view of a
        // later scene does the loading.
        if (check || world().prefs().getInt("ConsentAd") != 0) return;
        // Set before the load starts, so a view that starts while a request is pending does not
        // send another.
        check = true;
        loadText();
        return;
    }
    if (check) {
        ShowText();
        return;
    }
    check = true;
    loadText();
}

void Privacy_PolicyUIText::loadText() {
    filePath = shippedFilePath(world(), "UserContent.txt");
    // The callback holds a handle and tests it, so it does not rely on the view still existing.
    fw::Ref<Privacy_PolicyUIText> self(this);
    auto routine = ReadPrivacyText(world(), [self](const std::string& text) {
        result = text;
        if (Privacy_PolicyUIText* view = self.get()) view->ShowText();
    });
    // Where the file is read at once there is no routine to start: the callback has already run if
    // the read succeeded.
    if (routine) startRoutine(std::move(*routine), "ReadPrivacyText");
}

void Privacy_PolicyUIText::ShowText() {
    for (const auto& ref : privacyUI)
        if (fw::Text* text = ref.get()) text->text = result;
}

void Privacy_PolicyUIText::PrivacyEnd() {
    world().log().info("PrivacyEnd");
    if (AdsMainManagerController* ads = AdsMainManagerController::live()) ads->Load_Banner_Ad();
}

void Privacy_PolicyUIText::OnPrivacyClick() {
    world().log().info("cliked");
    if (AdsMainManagerController* ads = AdsMainManagerController::live()) ads->hide_Banner();
}
