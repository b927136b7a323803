/*
 * Paints the world's surface textures in code, each from a function that maps a point (u, v) to a
 * colour. The painter calls that function once per texel and stores the result as opaque RGBA
 * bytes. The patterns combine wrapping noise, a stripe profile and a hash that switches small
 * cells on or off. All seeds are constants, so the same pictures come out on every run.
 */
#include "platform/window/world3d/textures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "platform/base/math.h"

namespace fw::window::world3d {

namespace {

constexpr int kSize = 128;

// Computed in unsigned arithmetic, where overflow wraps by definition and negative coordinates are
// fine. The result runs from 0 to 1, both included.
float hash(int x, int y, int seed) {
    auto h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u +
             std::uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

// Value noise that wraps at the texture's edge (`cells` a side), so tiles repeat seamlessly.
float noise(float u, float v, int cells, int seed) {
    float x = u * float(cells), y = v * float(cells);
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    float fx = x - float(x0), fy = y - float(y0);
    auto at = [&](int i, int j) {
        // The second modulo handles negatives: with 8 cells, -1 becomes 7 and 8 becomes 0, so the
        // last cell blends into the first.
        return hash(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed);
    };
    // Eases the blend to zero slope at the cell borders; plain linear weights would show the grid
    // as creases.
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    float a = lerpf(at(x0, y0), at(x0 + 1, y0), sx);
    float b = lerpf(at(x0, y0 + 1), at(x0 + 1, y0 + 1), sx);
    return lerpf(a, b, sy);
}

// The weights add up to 1, so the sum stays within 0 to 1, and whole cell counts keep it seamless.
float fbm(float u, float v, int seed) {
    return 0.5f * noise(u, v, 8, seed) + 0.3f * noise(u, v, 16, seed + 1) +
           0.2f * noise(u, v, 32, seed + 2);
}

// Clamps t, so callers may pass values beyond 0 to 1 to get flat areas of either colour. Alpha is
// always 1.
Color mix(Color a, Color b, float t) {
    t = clamp01(t);
    return {lerpf(a.r, b.r, t), lerpf(a.g, b.g, t), lerpf(a.b, b.b, t), 1};
}

ProceduralTexture paint(std::string name, const std::function<Color(float, float)>& f,
                        float worldRepeat = 0, bool tinted = false) {
    ProceduralTexture t{std::move(name), kSize, {}, worldRepeat, tinted};
    t.rgba.resize(std::size_t(kSize * kSize * 4));
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Sampled at texel centres, so u and v never reach 0 or 1 and int(u * n) stays below
            // n.
            Color c = f((float(x) + 0.5f) / kSize, (float(y) + 0.5f) / kSize);
            auto* p = &t.rgba[std::size_t((y * kSize + x) * 4)];
            // Adding 0.5 rounds to the nearest byte; full brightness gives 255.5, which still
            // truncates to 255.
            p[0] = std::uint8_t(clamp01(c.r) * 255 + 0.5f);
            p[1] = std::uint8_t(clamp01(c.g) * 255 + 0.5f);
            p[2] = std::uint8_t(clamp01(c.b) * 255 + 0.5f);
            p[3] = 255;
        }
    return t;
}

// 0 at a stripe's middle, 1 at its edges: `count` stripes across u.
float stripe(float u, int count) {
    // With 8 stripes, u = 0.0625 is a middle and gives 0, while u = 0.125 is an edge and gives 1.
    float s = u * float(count);
    return std::fabs(s - std::floor(s) - 0.5f) * 2;
}

}  // namespace

std::vector<ProceduralTexture> makeTextures() {
    std::vector<ProceduralTexture> out;
    out.push_back(paint(
        "Grass",
        [](float u, float v) {
            float n = fbm(u, v, 1);
            // Stretches the contrast around 0.5: noise below about 0.115 is wholly the first
            // colour, above about 0.885 wholly the second.
            return mix({0.30f, 0.46f, 0.20f, 1}, {0.42f, 0.58f, 0.26f, 1}, n * 1.3f - 0.15f);
        },
        0.125f));
    out.push_back(paint(
        "Gravel",
        [](float u, float v) {
            // 128 matches kSize, so each texel gets a speck of its own; change the two together.
            float n = fbm(u, v, 2) + 0.25f * hash(int(u * 128), int(v * 128), 3);
            return mix({0.50f, 0.42f, 0.31f, 1}, {0.68f, 0.59f, 0.45f, 1}, n);
        },
        0.25f));
    // The crop states' grounds.
    out.push_back(paint("Stubble", [](float u, float v) {
        float n = fbm(u, v, 4);
        float rows = stripe(u, 8);
        Color straw = mix({0.74f, 0.64f, 0.38f, 1}, {0.86f, 0.77f, 0.50f, 1}, n);
        // Short cut stalks: broken dark dashes along the rows.
        float dash = hash(int(u * 8), int(v * 32), 5) > 0.35f && rows < 0.3f ? 1.0f : 0.0f;
        // The dash cells are as wide as the 8 rows, so every row breaks in its own places along 32
        // steps of v.
        return mix(straw, {0.52f, 0.42f, 0.22f, 1}, dash * 0.8f);
    }));
    out.push_back(paint("LevelledSoil", [](float u, float v) {
        float n = fbm(u, v, 6);
        return mix({0.60f, 0.45f, 0.30f, 1}, {0.70f, 0.55f, 0.38f, 1}, n);
    }));
    out.push_back(paint("Furrows", [](float u, float v) {
        float n = fbm(u, v, 7);
        float s = stripe(u, 6);
        // Crest light, trough in shadow.
        Color crest{0.50f, 0.35f, 0.21f, 1}, trough{0.22f, 0.14f, 0.08f, 1};
        // Squaring keeps the crest broad: halfway to the edge the blend is only 0.275. Noise
        // shifts it by up to 0.15 either way.
        return mix(crest, trough, s * s * 1.1f + (n - 0.5f) * 0.3f);
    }));
    out.push_back(paint("SeededRows", [](float u, float v) {
        float n = fbm(u, v, 8);
        float s = stripe(u, 6);
        Color soil = mix({0.40f, 0.28f, 0.17f, 1}, {0.26f, 0.17f, 0.10f, 1}, s + (n - 0.5f) * 0.3f);
        // Pale seeds along the middle of each row.
        float seed = s < 0.25f && hash(int(u * 24), int(v * 40), 9) > 0.5f ? 1.0f : 0.0f;
        // There are 4 seed cells across each row, and the row's middle falls on the border of two,
        // so seeds can lie side by side.
        return mix(soil, {0.92f, 0.86f, 0.60f, 1}, seed);
    }));
    out.push_back(paint("WetSoil", [](float u, float v) {
        float n = fbm(u, v, 10);
        // Dry below a noise of 0.62 and full from about 0.79; the coarse 4-cell grid makes the
        // patches large.
        float puddle = std::clamp((noise(u, v, 4, 11) - 0.62f) * 6, 0.0f, 1.0f);
        Color wet = mix({0.13f, 0.08f, 0.05f, 1}, {0.22f, 0.14f, 0.08f, 1}, n);
        return mix(wet, {0.30f, 0.36f, 0.45f, 1}, puddle * 0.8f);
    }));
    out.push_back(paint("Soil", [](float u, float v) {
        float n = fbm(u, v, 12);
        return mix({0.36f, 0.25f, 0.14f, 1}, {0.46f, 0.33f, 0.19f, 1}, n);
    }));
    // Ripe crops' rows from the side and above: stalks, ears at the top (v = 1 is the top).
    out.push_back(paint("WheatStalks", [](float u, float v) {
        float s = stripe(u, 16);
        float n = noise(u, v, 16, 14);
        Color stalk = mix({0.86f, 0.68f, 0.26f, 1}, {0.55f, 0.40f, 0.14f, 1}, s * s + n * 0.2f);
        if (v > 0.7f) {
            // Doubling u makes the ears twice as fine across as along, and the pattern still wraps
            // because 64 cells is a whole number of 32.
            float ear = noise(u * 2, v, 32, 15);
            stalk = mix({1.0f, 0.86f, 0.38f, 1}, {0.80f, 0.60f, 0.20f, 1}, ear * 0.7f + s * 0.3f);
        }
        return stalk;
    }));
    out.push_back(paint("CornStalks", [](float u, float v) {
        float s = stripe(u, 4);
        float n = noise(u, v, 8, 16);
        Color c = mix({0.16f, 0.36f, 0.10f, 1}, {0.26f, 0.48f, 0.14f, 1}, n);
        // Stalks: light stripes; leaves: diagonal bands; cobs: yellow ovals mid-height.
        if (s < 0.18f) c = {0.36f, 0.52f, 0.20f, 1};
        // Makes 6 bands across u and 9 along v. Both must stay whole numbers for the diagonals to
        // meet at the texture's edges.
        float leaf = stripe(u * 2 + v * 3, 3);
        if (leaf < 0.2f) c = mix(c, {0.38f, 0.62f, 0.20f, 1}, 0.7f);
        // Two cobs a stalk, at different heights, with a darker husk round them.
        float cu = std::fmod(u * 4 + 0.25f, 1.0f) - 0.5f;
        // The upper cob is painted second, so where the two ovals overlap its husk covers the
        // lower one.
        for (float at : {0.42f, 0.62f}) {
            float cv = (v - at) * 4.0f;
            float d = cu * cu * 10 + cv * cv;
            if (d < 0.55f) c = {0.40f, 0.55f, 0.18f, 1};
            // Must follow the husk test: the cob is the smaller oval inside it and overwrites its
            // middle.
            if (d < 0.35f) c = {1.0f, 0.84f, 0.16f, 1};
        }
        if (v > 0.93f) c = {0.85f, 0.75f, 0.45f, 1};
        return c;
    }));
    // Walls: white with the material's colour laid over.
    out.push_back(paint(
        "Planks",
        [](float u, float v) {
            // Darkens a thin strip on both sides of each of the 12 plank borders.
            float seam = stripe(u, 12) > 0.85f ? 0.6f : 1.0f;
            float grain = 0.9f + 0.1f * noise(u, v, 16, 13);
            return Color{seam * grain, seam * grain, seam * grain, 1};
        },
        0, true));
    out.push_back(paint(
        "Windows",
        [](float u, float v) {
            float wx = std::fmod(u * 4, 1.0f), wy = std::fmod(v * 4, 1.0f);
            // A 4 by 4 grid of panes, with glass over half the width and half the height of each
            // cell and frame around it.
            bool glass = wx > 0.25f && wx < 0.75f && wy > 0.3f && wy < 0.8f;
            return glass ? Color{0.25f, 0.32f, 0.42f, 1} : Color{0.92f, 0.92f, 0.90f, 1};
        },
        0, true));
    return out;
}

}  // namespace fw::window::world3d
