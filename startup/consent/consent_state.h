#pragma once
// The player's consent ("ConsentAd" = 1) as the ad networks and the analytics kits are told it:
// personalised ads and analytics identifiers only with it. What the game requests, and in which
// order, is the same either way.

namespace fw {
class World;
}

// Tells the sandbox ad networks and the analytics kits of `world` the stored "ConsentAd".
void ShareConsentState(fw::World& world);
