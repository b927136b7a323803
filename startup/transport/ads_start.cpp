/*
 * Backs a panel whose buttons call the operations registered here by name. The handlers that act
 * mostly write a configuration value to one shared text element, and two of them also open a store
 * link. A missing text element only skips the display; the logging and the links still happen.
 */
#include "startup/transport/ads_start.h"

#include <string>

#include "platform/analytics/analytics.h"
#include "platform/core/register.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "startup/config/agame_utils.h"
#include "startup/config/quorvane_ads.h"
#include "startup/transport/store_link.h"

using KzvAdSdk::QuorvaneAds;

FW_REGISTER(AdsStart, "AdsStart") {
    r.field("maintext", &AdsStart::maintext);
    r.op("showmovie", &AdsStart::showmovie);
    r.op("levelload", &AdsStart::levelload);
    r.op("printpackages", &AdsStart::printpackages);
    r.op("get_bundleindetifier", &AdsStart::get_bundleindetifier);
    r.op("get_domainname", &AdsStart::get_domainname);
    r.op("get_siteurl", &AdsStart::get_siteurl);
    r.op("showbanner", &AdsStart::showbanner);
    r.op("hidebanner", &AdsStart::hidebanner);
    r.op("show_interestial", &AdsStart::show_interestial);
    r.op("get_gpend", &AdsStart::get_gpend);
    r.op("get_exit", &AdsStart::get_exit);
    r.op("get_rewardvideo", &AdsStart::get_rewardvideo);
}

void AdsStart::show(const std::string& text) {
    if (fw::Text* t = maintext.get()) t->text = text;
}

void AdsStart::onStart() {
    auto& kits = fw::analytics::kits(world());
    // Only this event depends on its kit being initialised; the Flurry event is sent without a
    // check.
    if (kits.facebook().isInitialized()) kits.facebook().logAppEvent("Level-1", 1.0);
    kits.flurry().logEvent("Level Fail");
    show(AGameUtils::PRODUCT_NAME);
}

void AdsStart::showmovie() {}

void AdsStart::levelload() {
    // Without a scene the index is -1, so scene "0" is loaded; from index 2 it is "3".
    int index = gameObject().scene() ? gameObject().scene()->buildIndex() : -1;
    world().loadScene(std::to_string(index + 1));
}

void AdsStart::printpackages() {
    // A missing entry is handled as an empty text, and the link is then opened with an empty id.
    std::string entry = QuorvaneAds::getaddsurlpackage().value_or("");
    world().log().info("print" + entry);
    show(entry);
    // The package name as GetProductName takes it, except that a text without "/" or "." is
    // used whole.
    std::string file =
        entry.substr(entry.rfind('/') == std::string::npos ? 0 : entry.rfind('/') + 1);
    // For "a/com.x.game.png" the file is "com.x.game.png" with its last dot at 10, so the log
    // reads "lastpart-11getstringlenth14" and the package becomes "com.x.game".
    auto dot = file.rfind('.');
    world().log().info("lastpart-" + std::to_string(dot == std::string::npos ? 0 : dot + 1) +
                       "getstringlenth" + std::to_string(file.size()));
    std::string package = entry;
    // Both characters are looked for in the whole entry, so the dot may sit before the slash:
    // "a.b/game" has no dot in its file part and yields "game".
    if (entry.find('/') != std::string::npos && entry.find('.') != std::string::npos)
        package = dot == std::string::npos ? file : file.substr(0, dot);
    world().device().openURL(kzvstore::storeWebLink("/store/apps/details", "id", package));
}

void AdsStart::get_bundleindetifier() {
    show(world().device().applicationId());
}

void AdsStart::get_domainname() {
    show(AGameUtils::MORE_APPS_DN);
    world().device().openURL(
        kzvstore::storeWebLink("/store/apps/developer", "id", AGameUtils::MORE_APPS_DN));
}

void AdsStart::get_siteurl() {
    // The same address a NetworkHandler requests for the global document kind.
    show(QuorvaneAds::UR);
}
