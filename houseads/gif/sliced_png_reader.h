#pragma once
// Decodes one PNG file a few rows at a time (libpng's progressive reader), so that a large
// cached GIF frame is spread over several engine frames instead of holding one for
// milliseconds. Every PNG colour type comes out as RGBA8, as Texture::loadImage gives it; files
// it cannot decode, truncated ones and sizes past the texture limits fail.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/image/texture.h"

namespace houseads {

class SlicedPngReader {
  public:
    explicit SlicedPngReader(std::vector<std::uint8_t> bytes);
    ~SlicedPngReader();
    SlicedPngReader(const SlicedPngReader&) = delete;
    SlicedPngReader& operator=(const SlicedPngReader&) = delete;

    // Decodes until about `pixelBudget` more pixels are done (at least one input chunk); true
    // once finished, decoded or failed.
    bool step(std::size_t pixelBudget);
    bool failed() const;
    std::shared_ptr<fw::Texture> take();  // The picture, once finished and not failed.

    struct State;

  private:
    std::unique_ptr<State> s_;
};

}  // namespace houseads
