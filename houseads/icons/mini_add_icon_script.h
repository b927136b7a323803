#pragma once
// The cross-promotion icon: shows the icon of another game of the publisher and opens its store
// page when tapped. As a switching icon (an object with a child holding the next icon's image)
// it is a carousel: every few seconds the next game's icon slides in from the right at `speed`
// local units per second of real time. Its per-tick logic runs in the GUI pass, guarded by flags
// and times so that repeated passes in one frame repeat nothing; pictures go through the
// object's image element, sprite renderer or quad mesh. Icons are cached as P + ".png" in the
// persistent-data folder, the files the boot's icon pre-load fills.
//
// The icon wires its buttons itself, so that the icon can be placed anywhere as one include: a
// tap on the button of its own object opens the store page, the button of its child object
// "CloseButton" hides the icon (the first child stays the next icon's image).
//
// "Local position" of a UI element is its anchored position (the layout places it by that);
// other objects slide their transform's local position.
//
// Sections: scene fields · state · lifecycle · operations · routines.

#include <memory>
#include <optional>
#include <string>

#include "platform/base/math.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/image/sprite.h"

class MiniADdIcon_script : public fw::Component {
  public:
    static constexpr double kHiddenSeconds = 11;  // Game time the close button hides the icon.
    static constexpr int kMaxExtraPicks = 12;     // A 13th pick is taken even if it repeats.

    // --- scene fields ---
    bool switchadicon = false;
    std::string quadmesh = "Quad";
    float speed = 200;

    // --- state ---
    fw::ObjectRef child;
    std::string url, tempaddpackage, miniicon_url, tempurl;
    bool checkurl = false;
    bool checkshowadd = true;
    std::string switchurl, switchtempaddpackage;
    std::shared_ptr<const fw::Sprite> tempaddsprite, switchtempaddsprite;  // Runtime only.
    bool isNicon = false;
    bool isTransicon = false;
    bool checktransition = false;
    fw::Vec3 startMarker{}, endMarker{};
    float startTime = 0, journeyLength = 0;
    int recursivecalls = 0;

    // --- lifecycle ---
    void onCreate() override;  // Wires the tap and the close button.
    void onStart() override;
    void onEnable() override;  // Re-enabling: a slide, a fresh icon or nothing (see the .cpp).
    void onGui() override;

    // --- operations ---
    void OnMiniaddicon();  // Tap: opens miniicon_url.
    void OnCrossbtn();     // Close button: hides the icon for 11 s of game time.
    void OnthisObject();   // Shows the icon again.
    // Package of an address: with both "/" and ".", the text after the last "/" up to its last
    // "."; otherwise the address unchanged.
    static std::string GetProductName(const std::string& address);

    void ManageswitchController();       // Picks the next icon and starts loading it.
    void switchicontransitionmanager();  // A slide now, or as soon as the next icon is ready.
    void do_transition();
    void rearrangethings();

    // --- routines ---
    fw::Routine GetAddPackage();
    fw::Routine Temp_atbackend_GetAddPackage();
    fw::Routine temporaryload_icon();
    fw::Routine CallManageRoutine(float seconds);
    fw::Routine CallswitchRoutine(float seconds);

  private:
    std::optional<std::string> pickAddress() const;
    bool hasListToShow() const;
    std::string cacheFile(const std::string& package) const;
    fw::Vec3 localPosition() const;
    void setLocalPosition(fw::Vec3 p);
    float ownWidth() const;
    void showPicture(const std::shared_ptr<fw::Texture>& picture);
    void setOwnImageEnabled(bool enabled);
    void setNextIconVisible(bool visible);
};
