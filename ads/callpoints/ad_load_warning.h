#pragma once
// The "ad loading" overlay: shown when a screen asks for an interstitial, it hands the request
// on to AdCalling and stays up until its template hides it (see AdLoadingDismiss).

#include "ads/callpoints/ad_type_names.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

class AdLoadWarning : public fw::Component {
  public:
    static inline fw::Ref<AdLoadWarning> _instance;  // The live overlay; read through Instance.

    // The placement last requested through this overlay.
    AdsMainManagerController::AdType LoadType = AdsMainManagerController::AdType::SELECTION;

    // The live overlay, copied from the "AdLoading" template into the active scene first when
    // there is none; empty only when the template does not load.
    static fw::Ref<AdLoadWarning> Instance();

    // Shows the overlay and asks for an interstitial of `_type` after the configured delay.
    void CallAdWarning(AdsMainManagerController::AdType _type);
    // Hides the overlay; called by the overlay's own template, never by the call chain.
    void LoadIT();
};
