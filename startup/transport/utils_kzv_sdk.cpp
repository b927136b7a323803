/*
 * Answers whether the device has a network and writes debug lines with the pass phrase masked.
 * Both need a current world: without one the test says false and the log call does nothing.
 */
#include "startup/transport/utils_kzv_sdk.h"

#include <string>

#include "platform/core/register.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "startup/cipher/pass_phrase.h"

FW_REGISTER(UtilsKzvSdk, "UtilsKzvSdk") {
    r.staticField("isDebugOn", &UtilsKzvSdk::isDebugOn);
    r.staticOp("isInternetConnected", &UtilsKzvSdk::isInternetConnected);
}

bool UtilsKzvSdk::isInternetConnected() {
    fw::World* world = fw::World::currentOrNull();
    return world && world->device().reachability() != fw::Reachability::NotReachable;
}

void UtilsKzvSdk::Log(std::string_view message) {
    fw::World* world = fw::World::currentOrNull();
    // Leaves before the copy and the pass phrase are made, so a silent log costs little.
    if (!isDebugOn || !world) return;
    std::string line(message);
    // A decrypted document or a diagnostic may carry the pass phrase; the log never does.
    const std::string secret = cipherPasswords();
    // An empty search text matches at every position, so the loop below would never end.
    if (!secret.empty())
        for (auto at = line.find(secret); at != std::string::npos; at = line.find(secret, at))
            line.replace(at, secret.size(), "****");
    world->log().info(line);
}
