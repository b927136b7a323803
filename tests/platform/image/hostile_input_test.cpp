// Bytes from the network or a cache file may be anything; a failed load must leave the texture as
// it was. Run under the sanitizer build to catch leaks and bad reads on the error paths.

#include <png.h>

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "image_fixtures.h"
#include "platform/image/texture.h"

namespace fw {
namespace {

// The known content a texture holds before a load that should fail. The last pixel differs from
// the fill, so a texture that was merely refilled with one colour would not pass for it.
Texture marked() {
    Texture t(3, 2);
    t.fill({1, 2, 3, 4});
    t.setPixel32(2, 1, {9, 8, 7, 6});
    return t;
}

// Compares with a freshly made marked(), so it is only of use on textures that started as one.
// Size and format are checked as well as pixels, since a load could change those before failing.
void expectUnchanged(const Texture& t) {
    Texture m = marked();
    EXPECT_EQ(t.width(), 3);
    EXPECT_EQ(t.height(), 2);
    EXPECT_EQ(t.format(), TextureFormat::RGBA8);
    EXPECT_TRUE(
        std::equal(t.pixels().begin(), t.pixels().end(), m.pixels().begin(), m.pixels().end()));
}

std::vector<uint8_t> smallPng() {
    Texture t(9, 7);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) t.setPixel32(x, y, {uint8_t(x * 20), uint8_t(y * 30), 77, 200});
    return t.encodePNG();
}

std::vector<uint8_t> smallJpeg(test::JpegKind kind) {
    // Three samples per pixel for 24 x 16; smallJpeg is called with RGB kinds only.
    std::vector<uint8_t> samples(std::size_t(24 * 16 * 3));
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = uint8_t(i * 7);
    return test::writeJpeg(24, 16, kind, samples);
}

std::vector<uint8_t> bytesOf(const std::string& s) {
    return {s.begin(), s.end()};
}

// Takes the vector by value, so the caller's file stays whole for the next case. An offset past
// the end throws instead of writing out of bounds.
std::vector<uint8_t> withByte(std::vector<uint8_t> v, std::size_t at, uint8_t value) {
    v.at(at) = value;
    return v;
}

// A PNG whose header claims the given size, followed by a tiny valid-looking IDAT and IEND.
std::vector<uint8_t> claimedSize(uint32_t width, uint32_t height) {
    return test::assemblePng({{"IHDR", test::ihdr(width, height, 8, PNG_COLOR_TYPE_RGBA)},
                              {"IDAT", {0x78, 0x9C, 0x63, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01}},
                              {"IEND", {}}});
}

// Overwrites the frame size in a baseline JPEG's SOF0 segment.
std::vector<uint8_t> jpegClaiming(uint16_t width, uint16_t height) {
    std::vector<uint8_t> file = smallJpeg(test::JpegKind::Rgb);
    // Starts after the two-byte SOI marker. Behind FF C0 come two length bytes and one precision
    // byte, then height and width, high byte first, at offsets 5 to 8. A height of 60000 is
    // written as EA 60.
    for (std::size_t i = 2; i + 8 < file.size(); ++i) {
        if (file[i] == 0xFF && file[i + 1] == 0xC0) {
            file[i + 5] = uint8_t(height >> 8);
            file[i + 6] = uint8_t(height);
            file[i + 7] = uint8_t(width >> 8);
            file[i + 8] = uint8_t(width);
            return file;
        }
    }
    // Marks the test as failed but does not stop it, and the file goes back with its true size.
    ADD_FAILURE() << "no SOF0 segment";
    return file;
}

// Drops the last quarter and adds an end marker, so the file ends properly although picture data
// is missing: 800 bytes become 600 plus 2.
std::vector<uint8_t> cutAndClosed(const std::vector<uint8_t>& jpeg) {
    std::vector<uint8_t> file(jpeg.begin(), jpeg.end() - std::ptrdiff_t(jpeg.size() / 4));
    file.insert(file.end(), {0xFF, 0xD9});
    return file;
}

TEST(HostileImageBytes, RefusedAndTextureUnchanged) {
    std::vector<uint8_t> png = smallPng();
    std::vector<uint8_t> jpeg = smallJpeg(test::JpegKind::Rgb);
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::vector<uint8_t> noise(300);
    for (uint8_t& b : noise) b = uint8_t(rng());
    // With a real signature in front, the noise lands where the first chunk should begin.
    std::vector<uint8_t> pngNoise = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    pngNoise.insert(pngNoise.end(), noise.begin(), noise.end());
    std::vector<uint8_t> jpegNoise = {0xFF, 0xD8, 0xFF};
    jpegNoise.insert(jpegNoise.end(), noise.begin(), noise.end());

    struct Case {
        std::string name;
        std::vector<uint8_t> bytes;
    };
    // Offset 29 is the first byte of the IHDR checksum: 8 signature, 4 length, 4 type and 13 data
    // bytes come before it. Offset 43 is the third data byte of the chunk that follows. XOR with a
    // non-zero value guarantees that the byte really changes.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"one byte", {0x89}},
        {"text", bytesOf("<html>404 not found</html>")},
        {"gif", bytesOf("GIF89a\x01\x00\x01\x00\x00\x00\x00;")},
        {"noise", noise},
        {"png signature only", {png.begin(), png.begin() + 8}},
        {"png signature then noise", pngNoise},
        {"png with bad IHDR crc", withByte(png, 29, uint8_t(png[29] ^ 0xFF))},
        {"png with broken deflate data", withByte(png, 43, uint8_t(png[43] ^ 0x55))},
        {"png without IDAT", test::assemblePng({{"IHDR", test::ihdr(4, 4, 8, 6)}, {"IEND", {}}})},
        {"png bad bit depth", test::assemblePng({{"IHDR", test::ihdr(4, 4, 7, 6)}, {"IEND", {}}})},
        {"png zero width", claimedSize(0, 10)},
        {"png huge sides", claimedSize(100000, 100000)},
        {"png max uint32 sides", claimedSize(0xFFFFFFFFu, 0xFFFFFFFFu)},
        {"jpeg soi then noise", jpegNoise},
        {"jpeg soi only", {0xFF, 0xD8, 0xFF, 0xD9}},
        {"jpeg cut and closed with EOI", cutAndClosed(jpeg)},
        {"jpeg huge frame", jpegClaiming(60000, 60000)},
        {"jpeg zero height", jpegClaiming(24, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new texture for each case, so one that was damaged cannot affect the next.
        Texture t = marked();
        EXPECT_FALSE(t.loadImage(c.bytes));
        expectUnchanged(t);
    }
}

TEST(HostileImageBytes, EveryTruncationIsRefused) {
    struct File {
        std::string name;
        std::vector<uint8_t> bytes;
    };
    const File files[] = {{"png", smallPng()},
                          {"jpeg", smallJpeg(test::JpegKind::Rgb)},
                          {"progressive jpeg", smallJpeg(test::JpegKind::ProgressiveRgb)}};
    for (const File& f : files) {
        SCOPED_TRACE(f.name);
        Texture whole = marked();
        // The whole file must load first; otherwise the refusals below would prove nothing about
        // truncation.
        ASSERT_TRUE(whole.loadImage(f.bytes));
        // Runs from the empty file to one that lacks only its last byte, so even a cut inside the
        // closing chunk or marker has to be refused.
        for (std::size_t length = 0; length < f.bytes.size(); ++length) {
            Texture t = marked();
            ASSERT_FALSE(t.loadImage(std::span(f.bytes).first(length))) << "length " << length;
            expectUnchanged(t);
        }
    }
}

// Blank 1-bit pictures: tiny files that would decode fine into a vast texture.
std::vector<uint8_t> blankPng(int width, int height) {
    test::PngSpec spec;
    spec.width = width;
    spec.height = height;
    spec.colorType = PNG_COLOR_TYPE_GRAY;
    spec.bitDepth = 1;
    // One bit per pixel, each row rounded up to whole bytes: a width of 9 takes 2 bytes.
    spec.rows.assign(std::size_t((width + 7) / 8) * std::size_t(height), 0);
    return test::writePng(spec);
}

std::vector<uint8_t> blankJpeg(int width, int height) {
    std::vector<uint8_t> samples(std::size_t(width) * std::size_t(height), 0);
    return test::writeJpeg(width, height, test::JpegKind::Gray, samples, 50);
}

// These files are well formed, so only their size can be the reason to refuse them. The cases
// exactly at the side cap must load, which pins the limit from both sides.
TEST(HostileImageBytes, SizeCapsRefuseDecodablePictures) {
    struct Case {
        std::string name;
        std::vector<uint8_t> bytes;
        bool accepted;
    };
    const int side = kMaxTextureSide;
    // The division rounds down, so one more column always takes width x 4096 over the budget: a
    // budget of 8192 pixels would give 3 columns and 12288 pixels. For the budget to be what
    // refuses the picture, both sides must stay within kMaxTextureSide.
    const int overBudget = int(kMaxTexturePixels / 4096) + 1;
    const Case cases[] = {
        {"png at the side cap", blankPng(side, 2), true},
        {"png over the side cap", blankPng(side + 1, 2), false},
        {"png over the pixel budget", blankPng(overBudget, 4096), false},
        {"jpeg at the side cap", blankJpeg(8, side), true},
        {"jpeg over the side cap", blankJpeg(8, side + 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Texture t = marked();
        EXPECT_EQ(t.loadImage(c.bytes), c.accepted);
        if (!c.accepted) expectUnchanged(t);
    }
}

// Unlike the tests above, the texture here gets its content from an earlier load rather than from
// marked().
TEST(HostileImageBytes, FailedLoadAfterGoodLoadKeepsTheGoodPicture) {
    std::vector<uint8_t> png = smallPng();
    Texture t;
    ASSERT_TRUE(t.loadImage(png));
    // A copy of the pixels, since the texture's own storage is what the failed load might
    // overwrite.
    std::vector<uint8_t> before(t.pixels().begin(), t.pixels().end());
    EXPECT_FALSE(t.loadImage(std::span(png).first(png.size() / 2)));
    EXPECT_EQ(t.width(), 9);
    EXPECT_EQ(std::vector<uint8_t>(t.pixels().begin(), t.pixels().end()), before);
}

}  // namespace
}  // namespace fw
