#pragma once
// The cipher of every encrypted configuration document and shipped text: Base64 of
// salt (32 bytes) ‖ IV (32 bytes) ‖ Rijndael-256-CBC cipher text with PKCS #7 padding, under a key
// derived from the pass phrase with PBKDF2-HMAC-SHA1.

#include <optional>
#include <string>
#include <string_view>

class StringCipher {
  public:
    // Encrypts UTF-8 text under a fresh random salt and IV; returns the Base64 text.
    static std::string Encrypt(std::string_view plainText, std::string_view passPhrase);

    // Decrypts Base64 text made by Encrypt. Never throws: on damaged Base64, a short or ragged
    // body, bad padding (usually a wrong pass phrase) or non-UTF-8 plain text it returns empty
    // and, when `error` is given, writes the reason there.
    static std::optional<std::string> Decrypt(std::string_view cipherText,
                                              std::string_view passPhrase,
                                              std::string* error = nullptr);
};
