#pragma once
// The pass phrase of the encrypted documents. It comes from the build setting, unless the
// environment variable FW_CIPHER_PASSWORDS or an explicit override replaces it. Callers hand it
// to StringCipher only; it is never logged or stored.

#include <string>

// The pass phrase in force: the override if set, else a non-empty FW_CIPHER_PASSWORDS from the
// environment, else the build setting.
std::string cipherPasswords();

// Replaces the pass phrase for the rest of the process (kzvtool's --pass-file).
void overrideCipherPasswords(std::string passPhrase);
