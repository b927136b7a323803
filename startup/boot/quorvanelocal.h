#pragma once
// The boot scene's controller: reads the shipped local configuration document, requests the
// account and global documents, shows the loading bar, words and disclaimer, checks connectivity
// once, runs the start-up ad step and hands over to build index 4 at a deadline of game time
// (25 s plus extensions) or 3 s after the account request failed. Its progress is class-wide, so
// a second boot scene in the same process does not repeat the document sequence.
//
// Sections: scene references · instance state · class-wide state · operations · routines.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/core/ui/text.h"
#include "startup/config/xml_kind.h"
#include "startup/transport/kzv_network_handler_delegate.h"

class NetworkHandler;

class Quorvanelocal : public KZVNetworkHandlerDelegate {
  public:
    // --- scene references ---
    fw::ObjectRef LoadingBar;  // Has an Animator with the float "Barspeed".
    fw::Ref<fw::Text> load_Text;
    fw::ObjectRef disclamerText;  // Has an Image; shows the disclaimer picture.
    fw::ObjectRef admanagerprefab;
    fw::ObjectRef GifHandlerObj;
    fw::ObjectRef NativePopup;
    fw::ObjectRef panelhomead;
    fw::ObjectRef fbnativemedium;
    fw::ObjectRef fbnativesmall;

    // --- instance state ---
    std::string filePath;
    std::optional<std::string> imagePath;
    std::optional<std::string> loadtextPath;
    std::vector<std::string> loading_Words;
    bool firstcheck = false;   // The account request is still to be made.
    bool secondcheck = false;  // The early ("L"/"G") step is still to be taken.
    bool thirdcheck = false;   // The global request is still to be made.
    float time = 0;            // Game time since the scene started.
    float scenetime = 25;      // Hand-off deadline.
    bool NetConnected = false;
    int iterateicon = 0;  // Next promotion icon to pre-load.
    std::optional<std::string> url;
    std::optional<std::string> tempaddpackage;

    // --- class-wide state ---
    static inline XML& xmltype = currentXmlType();
    static inline fw::Ref<Quorvanelocal> Quorvanelocal_ins;
    static inline bool onetimecall = true;   // The document sequence is still running.
    static inline bool onetimetimer = true;  // The deadline has not fired yet.
    static inline bool fourthcheck = false;  // The start-up ad step may run.
    // The ad manager exists and no full-screen home ad has been opened since.
    static inline bool admanagercreated = false;
    static inline bool fbNativeCalled = false;  // The medium native panel has been requested.
    static inline bool StartAppCalled = false;  // The start-up splash ad has been requested.
    static inline std::string ShowstartAppFlag = "no";  // "yes" once a house ad closed.
    // Address of the connectivity check; the game points it at its content server.
    static inline std::string connectivityCheckUrl = "http://127.0.0.1:47800/generate_204";

    // Back to the start-of-process values, with the native panel state it reads (tests).

    // --- operations ---
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

    void setnextscentimer(float seconds);  // Moves the deadline out by that much.
    void NetworkCallFailure(std::string message) override;
    void NetworkCallSuccess(std::string response) override;
    void loadnextscene();
    void loadstrings();
    void loadstart_upads();  // The start-up ad step: at most once while fourthcheck is armed.
    void loadAddsicon();     // Pre-loads the promotion icon at iterateicon and the ones after it.
    void ShowStartFun();     // "ShowStartApp" after 1.5 s of game time.
    void ShowStartApp();     // The start-up splash ad, then "FullAd" after 1 s.
    void FullAd();           // The full-screen home ad when due, else the medium native panel.
    void laodfbantivead();   // Shows the medium native panel, which loads its ad.
    void on_secondsplash();  // Shows the small native panel.
    void changeid();         // FBAnalyticID as the Facebook SDK's first app id.

    float barspeed() const;  // The loading bar's "Barspeed" (0 without a bar).
    void setBarspeed(float speed);

    // --- routines ---
    fw::Routine ReadLocalDocument();
    fw::Routine LoadWords();
    fw::Routine LoadDisclaimer();
    fw::Routine checkInternetConnection(std::function<void(bool)> action);
    fw::Routine Temp_atbackend_GetAddPackage();

  private:
    void startupDecision();
    void reportToFacebook();
    void parseLocalDocument(const std::string& cipherText);
    void requestDocument();
    void onConnectivity(bool connected);

    std::shared_ptr<NetworkHandler> networkHandler_;
};
