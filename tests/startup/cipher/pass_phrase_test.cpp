/*
 * Runs cipherPasswords through its three sources in rising order of precedence, starting from an
 * unset FW_CIPHER_PASSWORDS and ending with the override.
 */
#include "startup/cipher/pass_phrase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

namespace {

// One test, because the override lasts for the rest of the process.
TEST(PassPhrase, BuildSettingThenEnvironmentThenOverride) {
    unsetenv("FW_CIPHER_PASSWORDS");
    const std::string built = cipherPasswords();
    EXPECT_TRUE(std::regex_match(built, std::regex("[A-Za-z0-9]+")));

    setenv("FW_CIPHER_PASSWORDS", "", 1);
    EXPECT_EQ(cipherPasswords(), built) << "an empty variable does not count";

    setenv("FW_CIPHER_PASSWORDS", "FromTheEnv123456", 1);
    EXPECT_EQ(cipherPasswords(), "FromTheEnv123456");

    overrideCipherPasswords("FromAFile7654321");
    EXPECT_EQ(cipherPasswords(), "FromAFile7654321");
    // Removing the variable shows that the override stands by itself and is not merely preferred
    // while the environment is set.
    unsetenv("FW_CIPHER_PASSWORDS");
    EXPECT_EQ(cipherPasswords(), "FromAFile7654321");
}

}  // namespace
