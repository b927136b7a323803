#pragma once
// The house full-screen interstitial in its scene (build index 3, loaded on top of another
// scene): one cached picture of another game of the publisher, a close button and a click area
// that opens the game's store page. Drawn at 0.8 scale when opened from the boot scene.
//
// When no picture can be shown (no cached first picture, a failed download, a file that does not
// decode) the ad closes itself as its close button does, so the game is never left under a
// blank ad with time stopped.

#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/image/sprite.h"

class FullInster_ImageController : public fw::Component {
  public:
    static inline bool isLoadingScene = false;   // Opened from the boot scene: 0.8 scale.
    static inline bool HomeadIsShowing = false;  // A house picture is on screen.
    // Lets the openers and the native panels reach isLoadingScene and HomeadIsShowing through
    // HouseAdSources; the saver does it when it is created at boot.
    static void LinkHouseAdSources();

    std::string fullinster_key = "%fullinster";
    std::string url;
    std::string temp_addpackage;
    std::shared_ptr<const fw::Sprite> tempaddsprite;  // Runtime only.

    void onStart() override;  // Banners away, scale, then load_fullinters.

    void load_fullinters();  // Chooses the picture and starts showing it.
    fw::Routine Get_FullScreenInstertitial();
    void on_CloseButton();    // Closes the ad and resumes the start-up chain.
    void on_ClickAdButton();  // Opens the store page, then closes the ad.

  private:
    void showPicture(std::shared_ptr<fw::Texture> picture);
    void failed();  // Nothing to show: closes as the close button does.
    bool closed_ = false;
};
