#pragma once
// Ground and wall textures made at start from noise and stripes, by the names materials give
// as their main texture ("Furrows", "WetSoil", ...). Each crop state's ground has its own
// colours and pattern, so a field reads at a glance.

#include <cstdint>
#include <string>
#include <vector>

namespace fw::window::world3d {

struct ProceduralTexture {
    std::string name;
    int size = 0;  // Square, pixels.
    std::vector<std::uint8_t> rgba;
    float worldRepeat = 0;  // > 0: mapped by world x/z (ground that goes on).
    bool tinted = false;    // Multiplied by the material colour (walls); else drawn as made.
};

// Every texture the renderer knows.
std::vector<ProceduralTexture> makeTextures();

}  // namespace fw::window::world3d
