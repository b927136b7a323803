/*
 * Works out the pass phrase afresh at each call, so an override affects later calls but not
 * strings already returned.
 */
#include "startup/cipher/pass_phrase.h"

#include <cstdlib>
#include <optional>
#include <utility>

#include "startup/cipher/build_secret.h"

namespace {

std::optional<std::string>& overridden() {
    static std::optional<std::string> value;
    return value;
}

}  // namespace

std::string cipherPasswords() {
    // Tests whether an override was set, not what it holds: an empty one still wins over the
    // environment.
    if (overridden()) return *overridden();
    if (const char* env = std::getenv("FW_CIPHER_PASSWORDS"); env != nullptr && *env != '\0')
        return env;
    return fw::build_secret::kCipherPasswords;
}

void overrideCipherPasswords(std::string passPhrase) {
    overridden() = std::move(passPhrase);
}
