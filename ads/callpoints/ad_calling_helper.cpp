/*
 * Turns an interstitial request into a delayed call on the mediation controller. ShowAd starts the
 * AdCalled routine, which parses the configured delay, waits, records the paired event and ends in
 * RequestInterstitial. That last step raises AskedCount, the shared counter that the overlay's
 * watcher compares to decide when to hide. HideBigBanner stands apart from this chain.
 */
#include "ads/callpoints/ad_calling_helper.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "ads/adapters/ads_manager_main_menu.h"
#include "ads/analytics/paired_event.h"
#include "ads/callpoints/ad_type_names.h"
#include "platform/core/register.h"
#include "platform/core/world.h"
#include "startup/config/ad_ids.h"

using AdType = AdsMainManagerController::AdType;

FW_REGISTER(AdCallingHelper, "AdCallingHelper") {
    r.op("ShowAd", &AdCallingHelper::ShowAd);
    r.op("HideBigBanner", &AdCallingHelper::HideBigBanner);
    r.routine("AdCalled", &AdCallingHelper::AdCalled);
    r.staticField("AdCallingHelper_ins", &AdCallingHelper::AdCallingHelper_ins);
    r.staticField("PanelActivate", &AdCallingHelper::PanelActivate);
    r.staticField("AskedCount", &AdCallingHelper::AskedCount);
}

void AdCallingHelper::onStart() {
    // The handle names the helper that started last; a later one replaces it.
    AdCallingHelper_ins = this;
}

void AdCallingHelper::ShowAd(AdType order) {
    world().log().info("*************ShowAd**************");
    if (!startRoutine(AdCalled(order), "AdCalled")) world().log().error("Ads Not Initialized");
}

fw::Routine AdCallingHelper::AdCalled(AdType order) {
    fw::Log& log = world().log();
    log.info("*************AdCalled**************");
    // Read on each request, so a delay configured after this component started still applies.
    const std::optional<std::string> text = KzvAdSdk::AdIDs::AdDelayValue;
    const std::optional<double> delay = ParseDelay(text);
    if (!delay) {
        log.warning("AdDelayValue \"" + text.value_or("") +
                    "\" is not a number: no interstitial is requested");
        // Ending here leaves AskedCount unchanged, so the overlay goes away by its time limit
        // instead.
        co_return;
    }
    co_await fw::wait::realSeconds(*delay);
    log.info("*************WaitForSecondsRealtime Completed for ad**************");
    LogPairedEvent(PairedEventNames::DirectAdCallingWithoutMopub);
    log.info("*************Load_Instertitial from Helper  " + std::string(adTypeName(order)) +
             "  **************");
    RequestInterstitial(order);
}

void AdCallingHelper::HideBigBanner() {
    if (AdsManagerMainMenu::big_bannerView) {
        AdsManagerMainMenu* admob = AdsManagerMainMenu::live();
        if (!admob) {
            world().log().error("Ads Not Initialized");
            // Returns before PanelActivate is cleared, because the big banner could not be hidden.
            return;
        }
        admob->hide_Big_banner();
    }
    PanelActivate = false;
}

std::optional<double> AdCallingHelper::ParseDelay(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    const std::string& s = *text;
    std::size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return std::nullopt;
    std::size_t e = s.find_last_not_of(" \t\r\n");
    // Both positions are inclusive, hence the + 1: for " 2.5 " b is 1 and e is 3, which gives the
    // three characters "2.5".
    const std::string body = s.substr(b, e - b + 1);
    // Only the plain decimal forms: no hexadecimal, no "inf" or "nan" words.
    for (char c : body) {
        bool ok =
            (c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E';
        if (!ok) return std::nullopt;
    }
    // strtod sets errno on a range error but does not clear it on success, so an older value must
    // be reset first.
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(body.c_str(), &end);
    // The character filter alone lets "1-2" through; strtod stops after the 1, so end falls short
    // and the text is rejected. "1e999" is consumed whole but overflows, and fails on ERANGE.
    if (end != body.c_str() + body.size() || errno == ERANGE || !std::isfinite(value))
        return std::nullopt;
    return value < 0 ? 0.0 : value;
}

void AdCallingHelper::RequestInterstitial(AdType order) {
    // Counted before the controller is looked up, so the overlay can also hide when there is no
    // controller.
    ++AskedCount;
    AdsMainManagerController* controller = AdsMainManagerController::live();
    if (!controller) {
        fw::World::current().log().error("Ads Not Initialized");
        return;
    }
    switch (order) {
        case AdType::EXIT:
            controller->Load_Instertitial();
            break;
        case AdType::SELECTION:
            controller->Load_Instertitial_Selection_Ad();
            break;
        case AdType::GP:
            controller->Load_Instertitial_GP_Ad();
            break;
    }
}
