/*
 * Checks how a sprite cut from a texture turns its pixel rectangle, pivot and pixels per unit into
 * world measures, and which cuts are refused. Sizes are pixels divided by the scale, and the local
 * bounds are placed so that the pivot sits at the origin. A refused cut yields a null pointer.
 */
#include "platform/image/sprite.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace fw {
namespace {

TEST(Sprite, WholeTextureAtTheCentreWithTheGamesScale) {
    auto texture = std::make_shared<Texture>(512, 256);
    auto sprite = Sprite::whole(texture, {0.5f, 0.5f}, 128);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->rect(), (PixelRect{0, 0, 512, 256}));
    EXPECT_EQ(sprite->texture(), texture);
    // 512 / 128 = 4 and 256 / 128 = 2; the centre pivot then puts the bounds at half of that on
    // either side of 0.
    EXPECT_EQ(sprite->worldSize(), (Vec2{4.0f, 2.0f}));
    EXPECT_EQ(sprite->pivotPixels(), (Vec2{256.0f, 128.0f}));
    EXPECT_EQ(sprite->localMin(), (Vec2{-2.0f, -1.0f}));
    EXPECT_EQ(sprite->localMax(), (Vec2{2.0f, 1.0f}));
}

TEST(Sprite, RectangleWithCornerPivotAndDefaultScale) {
    auto sprite = Sprite::create(std::make_shared<Texture>(100, 100), {10, 20, 50, 25}, {0, 1});
    ASSERT_TRUE(sprite);
    EXPECT_FLOAT_EQ(sprite->pixelsPerUnit(), 100.0f);
    EXPECT_FLOAT_EQ(sprite->worldSize().x, 0.5f);
    EXPECT_FLOAT_EQ(sprite->worldSize().y, 0.25f);
    // The pivot is a fraction of the cut, not of the texture: y = 1 gives 25 pixels, so the bounds
    // run from -25 / 100 up to 0.
    EXPECT_EQ(sprite->pivotPixels(), (Vec2{0.0f, 25.0f}));
    EXPECT_FLOAT_EQ(sprite->localMin().x, 0.0f);
    EXPECT_FLOAT_EQ(sprite->localMin().y, -0.25f);
    EXPECT_FLOAT_EQ(sprite->localMax().x, 0.5f);
    EXPECT_FLOAT_EQ(sprite->localMax().y, 0.0f);
}

TEST(Sprite, InvalidCutsAreRefused) {
    auto texture = std::make_shared<Texture>(64, 32);
    struct Case {
        std::string name;
        std::shared_ptr<const Texture> texture;
        PixelRect rect;
        float ppu;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The edge cases pass by little: 61 + 4 = 65 against 64 and 30 + 4 = 34 against 32. The
    // overflowing width would wrap a plain int sum of x and width, and a NaN scale slips through a
    // simple `<= 0` test.
    const Case cases[] = {
        {"no texture", nullptr, {0, 0, 1, 1}, 100},
        {"empty rect", texture, {0, 0, 0, 5}, 100},
        {"negative origin", texture, {-1, 0, 4, 4}, 100},
        {"past the right edge", texture, {61, 0, 4, 4}, 100},
        {"past the bottom edge", texture, {0, 30, 4, 4}, 100},
        {"overflowing width", texture, {10, 0, std::numeric_limits<int>::max(), 4}, 100},
        {"zero scale", texture, {0, 0, 4, 4}, 0},
        {"nan scale", texture, {0, 0, 4, 4}, nan},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Sprite::create(c.texture, c.rect, {0.5f, 0.5f}, c.ppu)) << c.name;
    }
    // Ends exactly at 64 and 32, so touching the edges is still allowed.
    EXPECT_TRUE(Sprite::create(texture, {60, 28, 4, 4}));
    EXPECT_FALSE(Sprite::whole(std::make_shared<Texture>()));
}

}  // namespace
}  // namespace fw
