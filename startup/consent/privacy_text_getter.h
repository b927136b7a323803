#pragma once
// The boot scene's companion of the consent screens: on request it loads the shipped privacy
// text (encrypted) and the user splash picture.

#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/image/sprite.h"

class PrivacyTextGetter : public fw::Component {
  public:
    fw::ObjectRef G_loadingsplash;  // Has an Image; shows the user splash picture.
    std::string filePath;
    std::string imagePath;
    std::shared_ptr<const fw::Sprite> tempaddsprite;  // Runtime only: the loaded splash sprite.
    static inline std::string privacy_Content;        // The decrypted privacy text.

    // Loads the privacy text and the user splash picture, on every platform.
    void onloadprivacycontent();

    fw::Routine ReadPrivacyText();
    fw::Routine LoadSplash();
};
