/*
 * Starts one routine on creation that fetches two panel pictures in turn and keeps each location
 * in a field.
 */
#include "startup/consent/initialize_panels.h"

#include "platform/core/register.h"
#include "platform/core/world.h"
#include "startup/consent/consent_picture.h"

FW_REGISTER(InitializePanels, "InitializePanels") {
    r.field("PrivacyPanel", &InitializePanels::PrivacyPanel);
    r.field("WithdrawPanel", &InitializePanels::WithdrawPanel);
    r.field("imagePath1", &InitializePanels::imagePath1);
    r.field("imagePath2", &InitializePanels::imagePath2);
}

void InitializePanels::onCreate() {
    startRoutine(LoadPanels(), "LoadPanels");
}

fw::Routine InitializePanels::LoadPanels() {
    fw::World& w = world();
    imagePath1 = consentFileLocation(w, "PrivacyPanel.jpg");
    w.log().info(imagePath1);
    // An error ends this load without running the callback, so the panel is not activated, yet the
    // withdraw picture is still tried afterwards.
    co_await LoadConsentPicture(w, imagePath1, PrivacyPanel,
                                [](fw::GameObject& panel, auto) { panel.setActive(true); });
    imagePath2 = consentFileLocation(w, "WithDrawpanel.jpg");
    w.log().info(imagePath2);
    // Without a callback, the panel's active state stays as it is.
    co_await LoadConsentPicture(w, imagePath2, WithdrawPanel);
}
