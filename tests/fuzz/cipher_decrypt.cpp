// Any text through the string cipher's decryption, with the build's pass phrase: it must return
// a text or nothing, never crash or read out of bounds.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "startup/cipher/pass_phrase.h"
#include "startup/cipher/string_cipher.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string why;
    auto plain = StringCipher::Decrypt(text, cipherPasswords(), &why);
    // What decrypts must encrypt and decrypt back to itself.
    if (plain) {
        auto again = StringCipher::Decrypt(StringCipher::Encrypt(*plain, cipherPasswords()),
                                           cipherPasswords(), &why);
        if (!again || *again != *plain) __builtin_trap();
    }
    return 0;
}
