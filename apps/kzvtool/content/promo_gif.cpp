/*
 * Builds a GIF as palette indices while simulating the screen of a player. For each entry of kPlan
 * the target picture is compared with the simulated screen, the changed rectangle becomes the
 * frame, the result is stored in shown, and the disposal then prepares the screen for the next
 * entry. The screen holds global palette indices or kEmpty throughout, even for the frame with a
 * local palette. Each frame depends on the ones before it, so reordering or changing a plan entry
 * alters the rectangles that follow.
 */
#include "apps/kzvtool/content/promo_gif.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "apps/kzvtool/content/canvas.h"
#include "apps/kzvtool/content/pictures.h"

namespace kzv {

namespace {

constexpr int kTransparent = 255;  // Never a colour: 3-3-2 white maps to 254.
constexpr int kEmpty = -1;         // A screen pixel no frame has drawn (or one cleared).

struct FramePlan {
    int delay;  // Hundredths of a second.
    fw::GifDisposal disposal;
    bool interlace = false;
    bool localPalette = false;
    bool sparkle = false;  // Draws a star over the picture, taken away again by its disposal.
};

// Delays and disposals of the eight frames, then a ninth that sparkles once.
const std::array<FramePlan, 9> kPlan = {{
    {12, fw::GifDisposal::Keep},
    {8, fw::GifDisposal::Keep, true},
    {20, fw::GifDisposal::Keep, false, true},
    {10, fw::GifDisposal::RestorePrevious, false, false, true},
    {30, fw::GifDisposal::RestoreBackground},
    {10, fw::GifDisposal::Unspecified},
    {12, fw::GifDisposal::Keep},
    {16, fw::GifDisposal::Keep},
    {6, fw::GifDisposal::RestorePrevious, false, false, true},
}};

// Entry 255 would be white but serves as the transparent index. White pixels use entry 254
// instead, which is (255, 255, 170).
std::vector<fw::Rgba8> globalPalette() {
    std::vector<fw::Rgba8> p(256);
    for (int i = 0; i < 256; ++i)
        p[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(((i >> 5) & 7) * 255 / 7),
                                          static_cast<std::uint8_t>(((i >> 2) & 7) * 255 / 7),
                                          static_cast<std::uint8_t>((i & 3) * 255 / 3), 255};
    return p;
}

int paletteIndex(fw::Rgba8 c) {
    // Keeps the top bits of each channel. The star's gold (255, 230, 60) gives 224 + 28 + 0 = 252.
    const int i = ((c.r >> 5) << 5) | ((c.g >> 5) << 2) | (c.b >> 6);
    return i == kTransparent ? 254 : i;
}

// The local palette holds the global colours in reverse order (index 255 stays transparent).
int toLocal(int globalIndex) {
    // Valid for 0 to 254 only: 0 becomes 254 and 254 becomes 0, so a colour never lands on the
    // transparent index, while 255 itself would give -1.
    return 254 - globalIndex;
}

std::vector<int> indexed(const fw::Texture& t) {
    std::vector<int> out(static_cast<std::size_t>(t.width() * t.height()));
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x)
            out[static_cast<std::size_t>(y * t.width() + x)] = paletteIndex(t.getPixel32(x, y));
    return out;
}

void drawStar(fw::Texture& t) {
    Canvas c(t);
    const fw::Rgba8 gold{255, 230, 60, 255};
    c.line(30, 18, 30, 50, 5, gold);
    c.line(14, 34, 46, 34, 5, gold);
    c.line(19, 23, 41, 45, 4, gold);
    c.line(41, 23, 19, 45, 4, gold);
}

// The palette must be the global one, since screen never holds local indices. Pixels marked kEmpty
// come out fully transparent.
fw::Texture render(const std::vector<int>& screen, int w, int h,
                   const std::vector<fw::Rgba8>& palette) {
    fw::Texture t(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int i = screen[static_cast<std::size_t>(y * w + x)];
            t.setPixel32(
                x, y, i == kEmpty ? fw::Rgba8{0, 0, 0, 0} : palette[static_cast<std::size_t>(i)]);
        }
    return t;
}

}  // namespace

PromoGif promoGif(const Promotion& p) {
    std::vector<fw::Texture> pictures = promoGifFrames(p);
    const int w = pictures.front().width(), h = pictures.front().height();
    PromoGif out;
    out.image.width = w;
    out.image.height = h;
    out.image.globalPalette = globalPalette();
    out.image.loopCount = 0;
    std::vector<fw::Rgba8> local(256);
    // Stops before 255: that index is transparent in both palettes, so its colour is never shown.
    for (int i = 0; i < 255; ++i)
        local[static_cast<std::size_t>(toLocal(i))] =
            out.image.globalPalette[static_cast<std::size_t>(i)];

    // No target index equals kEmpty, so every pixel of the first frame counts as changed and that
    // frame covers the whole picture.
    std::vector<int> screen(static_cast<std::size_t>(w * h), kEmpty);
    for (std::size_t k = 0; k < kPlan.size(); ++k) {
        const FramePlan& plan = kPlan[k];
        // The plan has one entry more than there are pictures, so k = 8 reuses picture 7. This is
        // a copy, so the star does not reach the stored picture.
        fw::Texture picture = pictures[std::min(k, pictures.size() - 1)];
        if (plan.sparkle) drawStar(picture);
        const std::vector<int> target = indexed(picture);
        // The rectangle around every pixel that changes; at least one pixel.
        int x0 = w, y0 = h, x1 = -1, y1 = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (target[static_cast<std::size_t>(y * w + x)] !=
                    screen[static_cast<std::size_t>(y * w + x)]) {
                    x0 = std::min(x0, x), y0 = std::min(y0, y);
                    x1 = std::max(x1, x), y1 = std::max(y1, y);
                }
        // x1 is still -1 when nothing changed. The frame then becomes the single pixel at (0, 0),
        // which is written as transparent.
        if (x1 < 0) x0 = y0 = x1 = y1 = 0;
        fw::GifWriterFrame f;
        f.left = x0;
        f.top = y0;
        f.width = x1 - x0 + 1;
        f.height = y1 - y0 + 1;
        f.delay = plan.delay;
        f.disposal = plan.disposal;
        f.interlace = plan.interlace;
        f.transparentIndex = kTransparent;
        if (plan.localPalette) f.palette = local;
        // Drawing goes into a copy because RestorePrevious needs screen as it was before this
        // frame.
        std::vector<int> drawn = screen;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const std::size_t at = static_cast<std::size_t>(y * w + x);
                int index = kTransparent;
                if (target[at] != screen[at]) {
                    index = plan.localPalette ? toLocal(target[at]) : target[at];
                    // The global index is kept here even when the file gets a local one; otherwise
                    // the next comparison would mix two numberings.
                    drawn[at] = target[at];
                }
                f.indices.push_back(static_cast<std::uint8_t>(index));
            }
        out.image.frames.push_back(std::move(f));
        // Rendered before the disposal below, which a player applies only once the frame's delay
        // is over.
        out.shown.push_back(render(drawn, w, h, out.image.globalPalette));
        switch (plan.disposal) {
            case fw::GifDisposal::Unspecified:
            case fw::GifDisposal::Keep:
                screen = std::move(drawn);
                break;
            case fw::GifDisposal::RestoreBackground:
                // Clears just this frame's rectangle. Its pixels then differ from any target, so
                // the next frame has to paint them all again.
                for (int y = y0; y <= y1; ++y)
                    for (int x = x0; x <= x1; ++x)
                        drawn[static_cast<std::size_t>(y * w + x)] = kEmpty;
                screen = std::move(drawn);
                break;
            case fw::GifDisposal::RestorePrevious:
                // After the star at k = 3, the next frame is therefore compared with the screen
                // left by k = 2, and the star needs no erasing.
                break;  // The screen stays as it was before this frame.
        }
    }
    return out;
}

std::vector<std::uint8_t> promoGifFile(const Promotion& p) {
    return fw::encodeGif(promoGif(p).image);
}

}  // namespace kzv
