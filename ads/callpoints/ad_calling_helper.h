#pragma once
// The delayed interstitial call: waits AdDelayValue seconds of real time (also while the game
// is paused), then asks the mediation controller for an interstitial of the requested kind.
// It lives on the persistent ad manager, so a pending call survives scene changes.

#include <cstdint>
#include <optional>
#include <string>

#include "ads/callpoints/ad_type_names.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"

class AdCallingHelper : public fw::Component {
  public:
    static inline fw::Ref<AdCallingHelper> AdCallingHelper_ins;  // Set when a helper starts.
    static inline bool PanelActivate = false;  // The native panel with its big banner is up.
    // Requests handed to the controller since the start of the process (whether or not a
    // controller was there to take them); the overlay watches it to know when to go.
    static inline std::uint64_t AskedCount = 0;

    void onStart() override;

    // Starts the routine AdCalled with `order`; "Ads Not Initialized" (error) if it cannot.
    void ShowAd(AdsMainManagerController::AdType order);
    // Hides the AdMob big banner when its view exists; clears PanelActivate.
    void HideBigBanner();

    // The delayed call itself (see the class comment).
    fw::Routine AdCalled(AdsMainManagerController::AdType order);

    // The delay text read as seconds: surrounding spaces, a sign, digits with one '.', an
    // exponent; none for anything else, for an absent value and for infinities or NaN.
    // Negative delays read as 0.
    static std::optional<double> ParseDelay(const std::optional<std::string>& text);
    // Asks the controller for `order`: EXIT, SELECTION and GP each go to their operation; any
    // other value asks nothing. Counts the request in AskedCount.
    static void RequestInterstitial(AdsMainManagerController::AdType order);
};
