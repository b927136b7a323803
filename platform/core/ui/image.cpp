/*
 * Registers the two picture elements with their enum names, and swaps an image's runtime sprite.
 */
#include "platform/core/ui/image.h"

#include <array>

#include "platform/core/register.h"

namespace fw {

std::span<const char* const> fwEnumNames(ImageType) {
    static constexpr std::array<const char*, 4> names{"Simple", "Sliced", "Tiled", "Filled"};
    return names;
}

std::span<const char* const> fwEnumNames(FillMethod) {
    static constexpr std::array<const char*, 5> names{"Horizontal", "Vertical", "Radial90",
                                                      "Radial180", "Radial360"};
    return names;
}

FW_REGISTER(Image, "Image") {
    r.base<Graphic>();
    r.field("sprite", &Image::sprite);
    r.field("type", &Image::type);
    r.field("fillMethod", &Image::fillMethod);
    // Registered as a plain member, this can be set without the clamp in setFillAmount, so readers
    // go through fill().
    r.field("fillAmount", &Image::fillAmount);
    r.field("preserveAspect", &Image::preserveAspect);
}

FW_REGISTER(RawImage, "RawImage") {
    r.base<Graphic>();
    // The field called "texture" holds the asset name; the runtime texture pointer is not
    // registered.
    r.field("texture", &RawImage::textureName);
    r.field("uvRect", &RawImage::uvRect);
}

void Image::setSprite(std::shared_ptr<const Sprite> s, std::string name) {
    // The sprite is replaced even by null, whereas an empty name leaves the authored one.
    spriteData = std::move(s);
    if (!name.empty()) sprite = std::move(name);
}

}  // namespace fw
