#pragma once
// The boot scene's popup hub: opens the native dialog that promotes another of the publisher's
// games, reacts to its buttons, opens the house full-screen interstitial as an additive scene,
// and after the popup goes on with the boot's start-up ad chain.
//
// A dialog dismissed without either button (the back key, Esc: the kit reports CLOSED) counts
// as Cancel; otherwise the popup would stay up with game time stopped. Likewise a house
// full-screen ad opened here that goes away while game time is still stopped (it failed to
// load, or its scene closed without restoring the time scale) lets time run again.

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/dialog/dialog_plugin.h"

class PopupView : public fw::Component {
  public:
    static inline fw::Ref<PopupView> PopupView_ins;  // The live popup hub.

    void onStart() override;
    void onEnable() override;   // Subscribes to the dialog kit's reports.
    void onDisable() override;  // Unsubscribes.

    void OnDialogPopUp();  // The promotion dialog (time is already stopped by the caller).
    void OnDialogPopupComplete(int state);  // A report of the kit, as a MessageState value.
    void FullScreenAd();                    // The house full-screen ad scene, additively.
    void HomeAd();                          // The same, with game time stopped.
    void cross();                           // After the popup: house ad or start-up chain.
    void crossShow();                       // "cross" after 2 s of game time.
    void OnImageClick();                    // The promoted game's store page ("market").
    void OnCrossClick();                    // Re-arms the start-up ad step; time scale 1.
    void OnRatePopUp() {}
    void OnMessagePopUp() {}
    void OnRateUSPopupComplete(int) {}
    void OnMessagePopupComplete(int) {}

    // Until the full-screen scene `load` opens has gone again; then time scale 1 if it is 0.
    fw::Routine WatchFullScreenAd(std::shared_ptr<fw::AsyncOperation> load);

  private:
    std::optional<std::uint64_t> subscription_;
};
