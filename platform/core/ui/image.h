#pragma once
// Picture elements: an image shows a sprite, a raw image shows a whole texture (or a part of it).

#include <memory>
#include <span>
#include <string>

#include "platform/core/ui/graphic.h"
#include "platform/core/ui/rect.h"
#include "platform/image/sprite.h"
#include "platform/image/texture.h"

namespace fw {

enum class ImageType { Simple, Sliced, Tiled, Filled };
std::span<const char* const> fwEnumNames(ImageType);

enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
std::span<const char* const> fwEnumNames(FillMethod);

class Image : public Graphic {
  public:
    std::string sprite;  // Sprite asset name as authored; the runtime sprite is spriteData.
    std::shared_ptr<const Sprite> spriteData;  // Runtime only: not authored, not copied.
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;  // Read through fill(), which clamps to [0, 1].
    bool preserveAspect = false;

    float fill() const { return clamp01(fillAmount); }
    void setFillAmount(float amount) { fillAmount = clamp01(amount); }
    // Shows `s`; `name` replaces the authored name (empty keeps it).
    void setSprite(std::shared_ptr<const Sprite> s, std::string name = {});
};

class RawImage : public Graphic {
  public:
    std::string textureName;           // Texture asset name as authored.
    std::shared_ptr<Texture> texture;  // Runtime only: not authored, not copied.
    Rect uvRect{0, 0, 1, 1};           // Part of the texture shown, normalised.
};

}  // namespace fw
