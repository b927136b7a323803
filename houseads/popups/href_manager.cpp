/*
 * Connects the rich text on the same object to the device's browser. Starting adds a listener to
 * the LinkText, a click reports the link's name, and OnHrefClick looks that name up and opens its
 * address. Disabling takes the listener off again by the id kept in subscription_.
 */
#include "houseads/popups/href_manager.h"

#include "platform/core/register.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/richtext/link_text.h"

void HyperLinkDetails::describe(fw::RecordBuilder<HyperLinkDetails>& b) {
    b.field("hyperlinkName", &HyperLinkDetails::hyperlinkName);
    b.field("hyperlinkURL", &HyperLinkDetails::hyperlinkURL);
}

FW_REGISTER(HrefManager, "HrefManager") {
    r.field("hyperLinkDetails", &HrefManager::hyperLinkDetails);
    r.op("OnHrefClick", &HrefManager::OnHrefClick);
}

void HrefManager::onStart() {
    // A held id means the listener is in place; adding another would open the page twice for one
    // click.
    if (subscription_) return;
    if (auto* text = getComponent<fw::LinkText>())
        subscription_ = text->addListener([this](const std::string& name) { OnHrefClick(name); });
}

void HrefManager::onDisable() {
    if (!subscription_) return;
    if (auto* text = getComponent<fw::LinkText>()) text->removeListener(*subscription_);
    subscription_.reset();
}

void HrefManager::OnHrefClick(std::string linkName) {
    world().log().info("Click on the " + linkName);
    for (const HyperLinkDetails& d : hyperLinkDetails) {
        // The comparison is exact, case included; with duplicate names the return below lets the
        // first entry win.
        if (d.hyperlinkName != linkName) continue;
        world().device().openURL(d.hyperlinkURL);
        return;
    }
}
