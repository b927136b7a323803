#pragma once
// The Audience Network native ad panel: one component for every native place of the game (the
// boot scene's splash and loading places, level loading, pause, success, fail, exit and full
// screen). Its `nativetype`, `Adplace` and object tag, with the remote configuration, decide
// which network goes first (Audience Network or an AdMob big banner), which of three placement
// identifiers it tries in turn, how long it holds the reveal, whether the call-to-action button
// is ad area and whether the scene's buttons are blocked while it comes up. Without an ad it
// falls back to the AdMob big banner or to the house GIF in its child "GifSplash" (its
// "GifView" plays a stored house GIF; its "Promo" card stands in when GIFs are off).
//
// Every operation catches any failure of its own body, logs the error "Ads Not Initialized" and
// ends there. Waits are real time, so a panel goes on under a stopped time scale. Each attempt
// sequence leaves one record in the mediation trace (placement "Native TYPE", each identifier
// with its answer) and its attempts in `attempts` for the state dump.
//
// A reference the scene leaves empty is taken from the panel's child of that role's name
// ("SocialContext", "AdvertiserName", "Body", "Sponsored", "MediaView", "Icon", "CallToAction",
// "AdChoices"), so one panel template serves every place (content/templates/NativeAdPanel.json).
//
// Sections: types · scene references · instance state · class-wide state · lifecycle ·
// operations · routines.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ads/adapters/native_panel_link.h"
#include "ads/mediation/mediation_trace.h"
#include "platform/adnet/audience_network.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/core/ui/text.h"

class NativeAdTest : public fw::Component {
  public:
    // --- types ---
    enum class NativeAdtype {
        Simple = 0,
        Splashloading = 1,
        Panel = 2,
        StartSplash = 3,
        Levelloading = 4,
        Exit = 5,
        Success = 6,
        Fail = 7,
        Pause = 8,
        FullScreen = 9
    };
    enum class Adplacementtype {
        SplashLeft = 0,
        SplashRight = 1,
        LoadingLeft = 2,
        LoadingRight = 3,
        Pause = 4,
        Success = 5,
        Fail = 6,
        Exit = 7,
        CommericalBreak = 8,
        TimeUp = 9,
        FullScreen = 10
    };
    friend std::span<const char* const> fwEnumNames(NativeAdtype);
    friend std::span<const char* const> fwEnumNames(Adplacementtype);

    // --- scene references ---
    NativeAdtype nativetype = NativeAdtype::Simple;
    Adplacementtype Adplace = Adplacementtype::SplashLeft;
    fw::Ref<fw::Text> socialContext, advertiserName, body, sponsored;
    fw::ObjectRef mediaView;           // Shows the cover picture (a RawImage on it).
    fw::ObjectRef iconImage;           // Shows the icon (a RawImage on it).
    fw::ObjectRef callToActionButton;  // A Button with a Text among its children.
    fw::ObjectRef adChoices;           // Carries the kit's AdChoices element.
    fw::ObjectRef animadchoice;        // An Animator with the trigger "end".

    // --- instance state ---
    std::shared_ptr<fw::audience::NativeAd> nativeAd;  // The current request.
    bool fbAd_isload = false;                          // The current request has loaded.
    std::string nativeID;                              // Identifier of the current request.
    bool check1 = false, check2 = false;               // Attempt flags: which column next.
    bool admobFail = false;                            // The AdMob big banner failed.
    bool fbFail = false;                               // Every Audience Network attempt failed.
    bool is_curr_panel = false;                        // A panel placement (4 to 9).
    int temp_clickrate = 0;
    int count_coverdelaytime = 0;
    std::vector<fw::ObjectRef> btn_Array;  // The scene's buttons this panel blocked.
    bool reload = false;                   // Disabled once: enabling repeats the creation step.
    bool checkanim = true;
    std::vector<std::string> attempts;  // "IDENTIFIER: loaded" or ": ERROR", this sequence.

    // --- class-wide state ---
    static inline fw::Ref<NativeAdTest> native_ins;  // The most recently created panel.
    // Panels may request ads; the flag lives with the ad layer, whose main menu sets it.
    static inline bool& native_Start = NativePanelLink::panelsMayRequest;
    static inline bool IsPanelShowing = false;  // A panel is enabled and past its creation.
    static inline bool nativeShowing = false;   // A panel waits for a house full-screen ad.
    static inline bool NativeLoaded = false;    // A native ad has loaded in this process.
    // The click-rate draw 0..10 when set from 0 to 10 (scenarios); any other value draws at
    // random.
    static inline int clickDraw = -1;

    // --- lifecycle ---
    void onCreate() override;   // The creation step.
    void onEnable() override;   // After a disable: the creation step again.
    void onDisable() override;  // Stops everything and disposes the request.
    void onDestroy() override;

    // --- operations ---
    void showfbNative();  // Click rate, button blocking, then the load or fallback by type.
    void showGif();       // The GIF fallback in "GifSplash".
    void LoadAd();        // One load with the identifier the attempt flags select.
    void CloseNative();   // Deactivates the panel (the boot's hand-off).
    void openAdchoicelink();
    void on_smartbanner();
    void NextScene();
    void off_actionbt_interactable();
    void on_actionbt_interactable();
    void CallActionBtRoutine(double seconds);
    void CallManageRoutine(double seconds);
    void noop() {}  // Bindable operations that do nothing.

    // The identifier for the type and attempt flags (the panel's `nativeID` for "unchanged").
    std::string chooseNativeID() const;

    // --- routines ---
    fw::Routine ReadyToNative();
    fw::Routine ButtonRelease(double seconds);
    fw::Routine is_nativeadload();
    fw::Routine ActionButtonAfter(double seconds);
    fw::Routine ManageAfter(double seconds);
    fw::Routine GifStandIn();  // The promo card until the GIF view has a frame.

  private:
    void bindChildren();  // Empty references from the children of the same names.
    void creationStep();
    void priorityStep();
    void requestBigBanner(const std::optional<std::string>& unit, const char* note);
    void onLoaded();
    void onFailed(const std::string& error);
    void failureStep();
    void event_sucessnativeAD();
    void showAdElements(bool show);
    void releaseButtons();
    void extendBootDeadline(float seconds, bool reportMissing);
    void bindGifView();
    fw::GameObject* gifSplash() const;
    fw::GameObject* showGifSplash();
    bool inBootScene() const;
    template <class F>
    void guarded(F&& body);

    void beginTrace(const char* mode);
    void traceAsk(std::string network, std::string answer);
    void endTrace(std::string shown, std::string fallback, std::string note = {});
    std::optional<fw::AdTraceRecord> trace_;
};
