#pragma once
// The pictures and the privacy text that the consent, privacy and terms screens load from the
// files shipped with the game (streaming assets, each name prefixed with the "GameId"
// preference).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/image/sprite.h"

namespace fw {
class World;
}

// Where a shipped file is read from: a plain path on Android, a file:// URL elsewhere.
std::string consentFileLocation(fw::World& world, std::string_view fileName);

// GETs the picture at `location` into a 512 × 512 texture. On an error it logs "filenotfound"
// followed by the error text and ends. Otherwise, when `target` has an Image, the image is
// enabled and shows the whole texture (pivot 0.5/0.5, 128 pixels per unit); then `loaded` runs
// with that sprite (also when the target has no image). A removed target skips both steps.
fw::Routine LoadConsentPicture(
    fw::World& world, std::string location, fw::ObjectRef target,
    std::function<void(fw::GameObject&, std::shared_ptr<const fw::Sprite>)> loaded = {});

// The shipped privacy text decrypted with the pass phrase; empty (after the error
// "Ads Not Initialized") when it does not decrypt.
std::optional<std::string> DecryptPrivacyText(fw::World& world, const std::string& cipherText);

// Reads the privacy text as its platform does and hands the plain text to `done`: on Android a
// GET ("filenotfound" on an error), elsewhere a whole read of the file at once ("filenotfound"
// when it cannot be read). `done` is not called on any failure. The routine is empty when the
// text was read at once.
std::optional<fw::Routine> ReadPrivacyText(fw::World& world,
                                           std::function<void(const std::string&)> done);
