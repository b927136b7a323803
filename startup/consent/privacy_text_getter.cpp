/*
 * Loads an encrypted text and a splash picture on request, keeping the text in a static member and
 * the picture as a sprite. The entry operation fills in each location before it starts the step
 * that reads it, because the routines take their locations from the fields. The text comes by
 * request on Android and by a direct file read elsewhere, and both ways end in the same decrypting
 * step.
 */
#include "startup/consent/privacy_text_getter.h"

#include <fstream>
#include <sstream>

#include "platform/core/register.h"
#include "platform/core/ui/image.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/image/picture_decoder.h"
#include "platform/net/http.h"
#include "platform/prefs/preferences.h"
#include "startup/boot/boot_paths.h"
#include "startup/cipher/string_cipher.h"
#include "startup/config/agame_utils.h"

FW_REGISTER(PrivacyTextGetter, "PrivacyTextGetter") {
    r.field("G_loadingsplash", &PrivacyTextGetter::G_loadingsplash);
    r.field("filePath", &PrivacyTextGetter::filePath);
    r.field("imagePath", &PrivacyTextGetter::imagePath);
    r.op("onloadprivacycontent", &PrivacyTextGetter::onloadprivacycontent);
    r.staticField("privacy_Content", &PrivacyTextGetter::privacy_Content);
}

namespace {

void keepPrivacyText(fw::World& world, const std::string& cipherText) {
    std::string why;
    auto plain = StringCipher::Decrypt(cipherText, AGameUtils::Cipher_Passwords(), &why);
    if (!plain) {
        world.log().error("Ads Not Initialized");
        return;
    }
    // Reached only after a successful decryption, so a failure leaves the earlier content in
    // place.
    PrivacyTextGetter::privacy_Content = *plain;
}

}  // namespace

void PrivacyTextGetter::onloadprivacycontent() {
    filePath = shippedFilePath(world(), "UserContent.txt");
    if (world().device().isAndroid()) {
        startRoutine(ReadPrivacyText(), "ReadPrivacyText");
    } else {
        // Binary mode hands the cipher the bytes as they are stored, without line-end translation.
        std::ifstream in(filePath, std::ios::binary);
        if (in) {
            std::ostringstream text;
            text << in.rdbuf();
            keepPrivacyText(world(), text.str());
        } else {
            world().log().info("filenotfound");
        }
    }
    // The prefix is joined to the name here for the URL form: a "GameId" of "abc" gives
    // "abcUserSplash.jpg".
    imagePath =
        world().device().isAndroid()
            ? shippedFilePath(world(), "UserSplash.jpg")
            : streamingFileUrl(world(), world().prefs().getString("GameId") + "UserSplash.jpg");
    startRoutine(LoadSplash(), "LoadSplash");
}

fw::Routine PrivacyTextGetter::ReadPrivacyText() {
    auto request = world().http().get(filePath);
    co_await fw::wait::request(request);
    if (!request->error().empty()) {
        world().log().info("filenotfound");
        co_return;
    }
    keepPrivacyText(world(), request->text());
}

fw::Routine PrivacyTextGetter::LoadSplash() {
    auto texture = std::make_shared<fw::Texture>();  // The blank only when it does not decode.
    auto request = world().http().get(imagePath, fw::BodyKind::Picture);
    co_await fw::wait::request(request);
    if (!request->error().empty()) {
        world().log().info("filenotfound" + request->error());
        co_return;
    }
    auto decode = world().pictures().decode(request->bytes());
    // Waits one frame at least, then checks once a frame, so the texture is taken only from a
    // finished decode.
    do co_await fw::wait::frame();
    while (!decode->done());
    if (!decode->moveInto(*texture)) {
        world().log().warning("Picture not decoded: " + imagePath);
        *texture = fw::Texture(512, 512);
    }
    // Looked up after the waits, since the object can be removed while the request or the decode
    // is pending.
    fw::GameObject* target = G_loadingsplash.get();
    if (!target) co_return;
    if (auto* image = target->getComponent<fw::Image>()) {
        image->setEnabled(true);
        // At 128 pixels per unit, the 512-pixel blank is 4 units wide.
        tempaddsprite = fw::Sprite::whole(texture, {0.5f, 0.5f}, 128.0f);
        image->setSprite(tempaddsprite);
    }
}
