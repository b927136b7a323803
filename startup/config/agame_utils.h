#pragma once
// The game's identity strings, the publisher name, the Flurry key and the pass phrase of the
// encrypted documents. Fields and defaults: agame_utils_fields.inc.
//
// initAnalytics, rateUsLink and moreAppsLink are defined, and registered, with the transport
// (startup/transport/); this header only declares them.

#include <string>
#include <type_traits>

class AGameUtils {
  public:
#define KZV_FIELD(Type, Name, ...) \
    static inline Type Name = std::type_identity_t<Type>(__VA_ARGS__);
#include "startup/config/agame_utils_fields.inc"
#undef KZV_FIELD

    // The pass phrase in force (cipherPasswords()); read it when needed, never keep it.
    static std::string Cipher_Passwords();

    // Starts Flurry analytics with FLURRY_ID.
    static void initAnalytics();
    // Opens the store page of this game (market://details?id=PACKAGE_NAME).
    static void rateUsLink();
    // Opens the store search for the publisher's games (market://search?q=pub:MORE_APPS_DN).
    static void moreAppsLink();
};
