#pragma once
// stb_image's GIF loader, the independent decoder the kit's output is compared with. It
// composites frames its own way: it refuses frames reaching past the screen, treats restore-to-
// background as "restore what was under the frame", paints the background colour on the first
// frame when its index is not 0, and its restore-to-previous reads before its own buffer (so no
// fixture given to it may use that disposal). Comparisons keep to fixtures where both agree.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace fw::test {

struct StbGif {
    int width = 0, height = 0;
    std::vector<std::vector<uint8_t>> frames;  // RGBA8, width x height each.
    std::vector<int> delaysMs;
};

std::optional<StbGif> stbDecodeGif(std::span<const uint8_t> bytes);

}  // namespace fw::test
