#pragma once
// The Audience Network native panel's class-wide state that the boot reads. The panel itself
// (loading, showing, click rates) grows here with the house-ad subsystem; for now a panel only
// closes itself when asked to shut down.

#include "platform/core/component.h"
#include "platform/core/handle.h"

class NativeAdTest : public fw::Component {
  public:
    static inline bool NativeLoaded = false;         // A native ad has loaded in this process.
    static inline bool native_Start = false;         // Panels may request ads.
    static inline fw::Ref<NativeAdTest> native_ins;  // The most recently created panel.

    void onCreate() override;
    // The shutdown the panel runs when it is disabled: closes the panel.
    void CloseNative();

    static void ResetClassState();  // Back to the start-of-process values (tests).
};
