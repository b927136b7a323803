/*
 * Fetches the consent pictures and the encrypted privacy text. The coroutines wait for their
 * request across frames, and a failed request is logged and ends them without calling back. Off
 * Android the privacy text is read from disk within the call, so its callback runs before
 * ReadPrivacyText returns.
 */
#include "startup/consent/consent_picture.h"

#include <fstream>
#include <sstream>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/core/ui/image.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/image/picture_decoder.h"
#include "platform/image/texture.h"
#include "platform/net/http.h"
#include "platform/prefs/preferences.h"
#include "startup/boot/boot_paths.h"
#include "startup/cipher/string_cipher.h"
#include "startup/config/agame_utils.h"

std::string consentFileLocation(fw::World& world, std::string_view fileName) {
    if (world.device().isAndroid()) return shippedFilePath(world, fileName);
    // The "GameId" preference is put straight before the name with no separator: "7" and
    // "ConsentS1.jpg" give "7ConsentS1.jpg".
    return streamingFileUrl(world, world.prefs().getString("GameId") + std::string(fileName));
}

// Location, target and callback are taken by value so that they live in the coroutine across its
// waits; the world is a reference and must outlive it.
fw::Routine LoadConsentPicture(
    fw::World& world, std::string location, fw::ObjectRef target,
    std::function<void(fw::GameObject&, std::shared_ptr<const fw::Sprite>)> loaded) {
    // The 512 x 512 blank (1 MiB zero-filled) is made only for a picture that does not decode:
    // made up front it cost a third of a millisecond of the frame that started the load.
    auto texture = std::make_shared<fw::Texture>();
    auto request = world.http().get(location, fw::BodyKind::Picture);
    co_await fw::wait::request(request);
    if (!request->error().empty()) {
        world.log().info("filenotfound" + request->error());
        co_return;
    }
    auto decode = world.pictures().decode(request->bytes());
    // Testing after the wait means at least one frame passes, even if decoding is already done.
    do co_await fw::wait::frame();
    while (!decode->done());
    if (!decode->moveInto(*texture)) {
        world.log().warning("Picture not decoded: " + location);
        *texture = fw::Texture(512, 512);
    }
    // The target is looked up only after the waits, because the object may be gone by then; in
    // that case the callback is skipped too.
    fw::GameObject* object = target.get();
    if (!object) co_return;
    auto sprite = fw::Sprite::whole(texture, {0.5f, 0.5f}, 128.0f);
    if (auto* image = object->getComponent<fw::Image>()) {
        image->setEnabled(true);
        image->setSprite(sprite);
    }
    // This is also reached with the blank texture after a failed decode, and for an object without
    // an Image, so the callback does not prove that a picture is visible.
    if (loaded) loaded(*object, std::move(sprite));
}

// Returns none after logging when decryption fails; both readers then leave their callback
// uncalled.
std::optional<std::string> DecryptPrivacyText(fw::World& world, const std::string& cipherText) {
    std::string why;
    auto plain = StringCipher::Decrypt(cipherText, AGameUtils::Cipher_Passwords(), &why);
    if (!plain) world.log().error("Ads Not Initialized");
    return plain;
}

namespace {

fw::Routine GetPrivacyText(fw::World& world, std::string location,
                           std::function<void(const std::string&)> done) {
    auto request = world.http().get(location);
    co_await fw::wait::request(request);
    if (!request->error().empty()) {
        world.log().info("filenotfound");
        co_return;
    }
    if (auto plain = DecryptPrivacyText(world, request->text())) done(*plain);
}

}  // namespace

// A returned routine has to be started by the caller for the text to arrive. None means the work
// is already over, whether the callback ran or the file was missing or did not decrypt.
std::optional<fw::Routine> ReadPrivacyText(fw::World& world,
                                           std::function<void(const std::string&)> done) {
    if (world.device().isAndroid())
        return GetPrivacyText(world, shippedFilePath(world, "UserContent.txt"), std::move(done));
    // Binary mode keeps the cipher text free of line-end translation.
    std::ifstream in(shippedFilePath(world, "UserContent.txt"), std::ios::binary);
    if (!in) {
        world.log().info("filenotfound");
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (auto plain = DecryptPrivacyText(world, text.str())) done(*plain);
    return std::nullopt;
}
