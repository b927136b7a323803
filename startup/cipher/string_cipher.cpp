/*
 * Turns text into one self-contained Base64 string and back. Encryption draws a random salt and
 * IV, derives the key from pass phrase and salt, pads the text, encrypts it in CBC mode and leaves
 * salt and IV in front, so that decryption needs only the pass phrase. Decryption checks the
 * lengths before it slices the buffer, derives the key again from the stored salt, then uses the
 * padding and UTF-8 checks to tell a plausible result from garbage.
 */
#include "startup/cipher/string_cipher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

#include "startup/cipher/base64.h"
#include "startup/cipher/cipher_layout.h"
#include "startup/cipher/rijndael256.h"
#include "startup/cipher/utf8.h"

namespace fw::cipher {

namespace {

void fail(std::string* error, const char* reason) {
    if (error != nullptr) *error = reason;
}

}  // namespace

// The key depends on pass phrase, salt and kPbkdf2Iterations alone; a change to the iteration
// count makes texts encrypted earlier unreadable.
Key deriveKey(std::string_view passPhrase, std::span<const std::uint8_t, kSaltSize> salt) {
    Key key{};
    if (PKCS5_PBKDF2_HMAC_SHA1(passPhrase.data(), static_cast<int>(passPhrase.size()), salt.data(),
                               static_cast<int>(salt.size()), kPbkdf2Iterations,
                               static_cast<int>(key.size()), key.data()) != 1)
        throw std::runtime_error("PBKDF2 failed");
    return key;
}

std::string encryptWith(std::string_view plainText, std::string_view passPhrase,
                        std::span<const std::uint8_t, kSaltSize> salt,
                        std::span<const std::uint8_t, kIvSize> iv) {
    // Runs from 1 to kBlockSize, never 0: with 32-byte blocks, 5 bytes of text get 27 of padding
    // and 64 bytes get a further 32.
    std::size_t pad = kBlockSize - plainText.size() % kBlockSize;
    // Filling the whole buffer with the pad value leaves the PKCS #7 tail in place once the copies
    // below have overwritten the rest.
    std::vector<std::uint8_t> bytes(kSaltSize + kIvSize + plainText.size() + pad,
                                    static_cast<std::uint8_t>(pad));
    std::copy(salt.begin(), salt.end(), bytes.begin());
    std::copy(iv.begin(), iv.end(), bytes.begin() + kSaltSize);
    std::copy(plainText.begin(), plainText.end(), bytes.begin() + kSaltSize + kIvSize);
    Key key = deriveKey(passPhrase, salt);
    Rijndael256(key).cbcEncrypt(iv, std::span(bytes).subspan(kSaltSize + kIvSize));
    OPENSSL_cleanse(key.data(), key.size());
    return base64Encode(bytes);
}

}  // namespace fw::cipher

using namespace fw::cipher;

std::string StringCipher::Encrypt(std::string_view plainText, std::string_view passPhrase) {
    // One draw supplies both values; the first kSaltSize bytes become the salt, the rest the IV.
    std::array<std::uint8_t, kSaltSize + kIvSize> random{};
    if (RAND_bytes(random.data(), static_cast<int>(random.size())) != 1)
        throw std::runtime_error("no cryptographic random bytes available");
    auto all = std::span(random);
    return encryptWith(plainText, passPhrase, all.first<kSaltSize>(),
                       all.subspan<kSaltSize, kIvSize>());
}

std::optional<std::string> StringCipher::Decrypt(std::string_view cipherText,
                                                 std::string_view passPhrase, std::string* error) {
    try {
        auto bytes = fw::base64Decode(cipherText);
        if (!bytes) {
            fail(error, "the text is not valid Base64");
            return std::nullopt;
        }
        constexpr std::size_t header = kSaltSize + kIvSize;
        // Must precede the modulo test, whose unsigned subtraction would wrap on a shorter input,
        // and it guarantees that body.back() exists.
        if (bytes->size() < header + kBlockSize) {
            fail(error, "the text is too short to hold salt, IV and one block");
            return std::nullopt;
        }
        if ((bytes->size() - header) % kBlockSize != 0) {
            fail(error, "the cipher text is not a whole number of 32-byte blocks");
            return std::nullopt;
        }
        auto all = std::span(*bytes);
        Key key = deriveKey(passPhrase, all.first<kSaltSize>());
        auto body = all.subspan(header);
        fw::Rijndael256(key).cbcDecrypt(all.subspan<kSaltSize, kIvSize>(), body);
        OPENSSL_cleanse(key.data(), key.size());

        std::size_t pad = body.back();
        bool padOk = pad >= 1 && pad <= kBlockSize;
        // Since pad is at most one block and the body holds at least one, the index cannot run
        // below zero.
        for (std::size_t i = 0; padOk && i < pad; ++i) padOk = body[body.size() - 1 - i] == pad;
        if (!padOk) {
            fail(error, "bad padding: wrong pass phrase or damaged text");
            return std::nullopt;
        }
        auto plain = body.first(body.size() - pad);
        // A wrong key can still end in valid padding by chance, a single 0x01 for instance.
        if (!fw::isUtf8(plain)) {
            fail(error, "the plain text is not UTF-8: wrong pass phrase or damaged text");
            return std::nullopt;
        }
        return std::string(plain.begin(), plain.end());
    } catch (const std::exception& e) {
        if (error != nullptr) *error = std::string("decryption failed: ") + e.what();
    } catch (...) {
        if (error != nullptr) *error = "decryption failed";
    }
    return std::nullopt;
}
