/*
 * Keeps the AdChoices link of a native ad and opens it on request. Only the link text is stored,
 * so OpenLink does not need the ad to be alive still.
 */
#include "platform/adnet/ad_choices.h"

#include "platform/adnet/audience_network.h"
#include "platform/core/register.h"
#include "platform/core/world.h"
#include "platform/device/device.h"

namespace fw::audience {

FW_REGISTER(AdChoices, "AdChoices") {
    r.field("linkUrl", &AdChoices::linkUrl);
    r.op("OpenLink", &AdChoices::OpenLink);
}

void AdChoices::SetAd(const std::shared_ptr<NativeAd>& ad) {
    linkUrl = ad ? ad->adChoicesLinkUrl() : std::string();
}

void AdChoices::OpenLink() {
    if (!linkUrl.empty()) world().device().openURL(linkUrl);
}

}  // namespace fw::audience
