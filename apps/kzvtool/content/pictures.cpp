/*
 * Draws the sample pictures by layering shapes on a Canvas over a new texture, from back to front,
 * so the order of the calls decides what stays visible. landscape paints the shared farm scene,
 * card dims that scene and lays a panel on it, and textLines fills the panel with bars. The public
 * functions combine these helpers with their own details and return the texture by value.
 * Promotion pictures take their colours from the promotion's hue.
 */
#include "apps/kzvtool/content/pictures.h"

#include <cmath>

#include "apps/kzvtool/content/canvas.h"

namespace kzv {

namespace {

constexpr float kPi = 3.14159265f;

const fw::Rgba8 kWhite{255, 255, 255, 255};
// Partly transparent, so the scene under a shadow still shows through.
const fw::Rgba8 kShadow{0, 0, 0, 70};
const fw::Rgba8 kTractorRed{200, 45, 35, 255};
const fw::Rgba8 kTyre{40, 36, 34, 255};

// Sky, sun and two rows of hills in the colours of `hue`; returns the ground line.
float landscape(Canvas& c, float hue, float sunHeight) {
    const float w = float(c.width()), h = float(c.height());
    // Hues are offset without wrapping, so values above 360 reach hsv: a hue of 215 gives 395 for
    // the sky.
    c.verticalGradient(hsv(hue + 180, 0.35f, 0.98f), hsv(hue + 150, 0.15f, 1.0f));
    c.fillCircle(w * 0.78f, h * sunHeight, h * 0.09f, {255, 214, 90, 255});
    // A larger, mostly transparent circle over the disc makes the glow around the sun.
    c.fillCircle(w * 0.78f, h * sunHeight, h * 0.13f, {255, 230, 140, 70});
    // The far row goes first so that the nearer, darker row can cover its lower part. On a 720
    // high canvas the two base lines are at about 446 and 533.
    c.fillHills(h * 0.62f, h * 0.05f, 6.0f / w, 0.7f, hsv(hue, 0.45f, 0.72f));
    c.fillHills(h * 0.74f, h * 0.03f, 9.0f / w, 2.1f, hsv(hue, 0.6f, 0.55f));
    // Furrows on the near field.
    for (int k = 0; k < 6; ++k) {
        // At height 720 the furrows start at y = 576 and end at 702, 25.2 pixels apart.
        float y = h * (0.8f + 0.035f * float(k));
        c.line(0, y, w, y + h * 0.01f, 2, hsv(hue, 0.7f, 0.42f));
    }
    // At height 720 this is 648. Callers place barns and tractors relative to it, so moving it
    // moves them all.
    return h * 0.9f;
}

// A dimmed background with a rounded card in the middle; returns the card's box.
struct Box {
    // Left, top, right and bottom edges in canvas pixels, with y growing downwards.
    float x0, y0, x1, y1;
};

Box card(Canvas& c, float hue) {
    landscape(c, hue, 0.25f);
    c.fillRect(0, 0, float(c.width()), float(c.height()), {20, 30, 20, 110});
    // On 1280 x 720 the card spans x 256 to 1024 and y 100.8 to 619.2. The panel pictures measure
    // their details from these edges.
    Box b{c.width() * 0.2f, c.height() * 0.14f, c.width() * 0.8f, c.height() * 0.86f};
    // Drawn before the card and shifted by 8 and 10 pixels, so only a strip at the right and
    // bottom remains visible.
    c.fillRoundRect(b.x0 + 8, b.y0 + 10, b.x1 + 8, b.y1 + 10, 36, kShadow);
    c.fillRoundRect(b.x0, b.y0, b.x1, b.y1, 36, {250, 248, 240, 255});
    c.fillRoundRect(b.x0, b.y0, b.x1, b.y0 + 90, 36, hsv(hue, 0.55f, 0.75f));
    // Squares off the header's lower corners. They start to curve 36 pixels above its bottom, at
    // y0 + 54, so starting at y0 + 50 covers them.
    c.fillRect(b.x0, b.y0 + 50, b.x1, b.y0 + 90, hsv(hue, 0.55f, 0.75f));
    return b;
}

// Grey bars standing for lines of text.
void textLines(Canvas& c, Box b, float top, int lines) {
    for (int k = 0; k < lines; ++k) {
        float y = top + float(k) * 34;
        // Uneven ends make the bars look like text. With the right edge at 1024, bars 0, 1 and 2
        // end at 964, 904 and 784.
        float end = b.x1 - 60 - (k % 3 == 2 ? 180.0f : float(k % 2) * 60.0f);
        c.fillRoundRect(b.x0 + 60, y, end, y + 14, 7, {190, 190, 180, 255});
    }
}

}  // namespace

fw::Texture disclaimerPicture() {
    fw::Texture t(512, 512);
    Canvas c(t);
    c.verticalGradient({245, 250, 235, 255}, {205, 230, 190, 255});
    c.fillHills(380, 14, 0.02f, 0.5f, {120, 170, 80, 255});
    const fw::Rgba8 shield{60, 120, 70, 255};
    c.fillRoundRect(156, 90, 356, 270, 30, shield);
    // The shield's point, one pixel row at a time: half the width is 100 at y = 270, matching the
    // box above, 50 at y = 345 and under 1 at the last row.
    for (int y = 270; y < 420; ++y) {
        float half = 100.0f * (1.0f - float(y - 270) / 150.0f);
        c.fillRect(256 - half, float(y), 256 + half, float(y + 1), shield);
    }
    c.fillRoundRect(238, 140, 274, 300, 14, kWhite);
    c.fillCircle(256, 345, 20, kWhite);
    return t;
}

// One function draws both states so that they line up exactly when one replaces the other; only
// the tick and the button colour depend on ticked.
fw::Texture consentPicture(bool ticked) {
    fw::Texture t(1280, 720);
    Canvas c(t);
    Box b = card(c, 100);
    textLines(c, b, b.y0 + 140, 8);
    const float bx = b.x0 + 60, by = b.y1 - 130;
    c.fillRoundRect(bx, by, bx + 64, by + 64, 12, {90, 90, 90, 255});
    // The white box is inset by 6 pixels, which leaves the grey one visible as a border.
    c.fillRoundRect(bx + 6, by + 6, bx + 58, by + 58, 8, kWhite);
    if (ticked) {
        const fw::Rgba8 green{40, 150, 60, 255};
        // The two strokes share the point (bx + 28, by + 50), so the tick has no gap at its
        // corner.
        c.line(bx + 14, by + 34, bx + 28, by + 50, 9, green);
        c.line(bx + 28, by + 50, bx + 54, by + 14, 9, green);
    }
    c.fillRoundRect(bx + 90, by + 25, bx + 420, by + 39, 7, {150, 150, 140, 255});
    fw::Rgba8 ok = ticked ? fw::Rgba8{50, 160, 70, 255} : fw::Rgba8{175, 180, 175, 255};
    // The 72 pixel high button and the 64 pixel check box share the centre line by + 32.
    c.fillRoundRect(b.x1 - 260, by - 4, b.x1 - 60, by + 68, 34, ok);
    return t;
}

fw::Texture privacyPanelPicture() {
    fw::Texture t(1280, 720);
    Canvas c(t);
    Box b = card(c, 200);
    // Nothing here limits the bars to the card. Eleven fit: the last one ends at y = 594.8, above
    // the card's edge at 619.2.
    textLines(c, b, b.y0 + 140, 11);
    const float lx = b.x1 - 150, ly = b.y0 + 150;
    c.strokeCircle(lx, ly, 34, 12, {70, 90, 120, 255});
    // The body starts at the ring's centre and is drawn after it, hiding the lower half so that
    // the rest looks like a shackle.
    c.fillRoundRect(lx - 52, ly, lx + 52, ly + 80, 10, {70, 90, 120, 255});
    c.fillCircle(lx, ly + 36, 10, kWhite);
    return t;
}

fw::Texture withdrawPanelPicture() {
    fw::Texture t(1280, 720);
    Canvas c(t);
    Box b = card(c, 30);
    textLines(c, b, b.y0 + 140, 6);
    const float cx = (b.x0 + b.x1) / 2, cy = b.y1 - 130;
    const fw::Rgba8 red{190, 70, 50, 255};
    c.strokeCircle(cx, cy, 60, 14, red);
    c.line(cx - 30, cy, cx + 30, cy, 14, red);
    // Both head strokes start at the shaft's left end, so the arrow points back.
    c.line(cx - 30, cy, cx - 6, cy - 24, 14, red);
    c.line(cx - 30, cy, cx - 6, cy + 24, 14, red);
    return t;
}

fw::Texture userSplashPicture() {
    fw::Texture t(1280, 720);
    Canvas c(t);
    float ground = landscape(c, 95, 0.3f);
    c.fillRect(120, ground - 250, 330, ground - 70, {170, 50, 40, 255});
    for (int k = 0; k < 40; ++k)
        c.fillRect(120 + 105 - float(k) * 2.9f, ground - 250 - float(k) * 2.2f,
                   120 + 105 + float(k) * 2.9f, ground - 248 - float(k) * 2.2f, {120, 40, 35, 255});
    c.fillRect(195, ground - 150, 255, ground - 70, {240, 230, 210, 255});
    c.tractor(560, ground - 20, 380, kTractorRed, kTyre, 0.3f);
    return t;
}

fw::Texture promoIcon(const Promotion& p) {
    fw::Texture t(256, 256);
    Canvas c(t);
    c.fillRoundRect(8, 8, 248, 248, 48, hsv(p.hue, 0.55f, 0.85f));
    c.fillRoundRect(8, 8, 248, 130, 48, hsv(p.hue + 190, 0.3f, 0.98f));
    // Fills in the sky's rounded lower corners so that it meets the field along the line y = 130;
    // the field's upper corners get the same treatment below.
    c.fillRect(8, 100, 248, 130, hsv(p.hue + 190, 0.3f, 0.98f));
    c.fillCircle(190, 62, 24, {255, 214, 90, 255});
    c.fillRoundRect(8, 130, 248, 248, 48, hsv(p.hue, 0.6f, 0.62f));
    c.fillRect(8, 130, 248, 170, hsv(p.hue, 0.6f, 0.62f));
    // A hue half a turn from the field's makes the tractor stand out for every promotion.
    c.tractor(40, 200, 170, hsv(p.hue + 180, 0.75f, 0.8f), kTyre);
    c.strokeCircle(128, 128, 114, 6, {255, 255, 255, 90});
    return t;
}

fw::Texture promoFullScreen(const Promotion& p) {
    fw::Texture t(1280, 720);
    Canvas c(t);
    float ground = landscape(c, p.hue, 0.22f);
    c.tractor(300, ground - 10, 520, hsv(p.hue + 180, 0.75f, 0.8f), kTyre, 0.6f);
    // The call to install: a button with a play mark. No close mark: the ad's own close button
    // is the only one, so a tap on the picture always means the store page.
    c.fillRoundRect(900, 560, 1200, 660, 50, {60, 170, 80, 255});
    c.fillRoundRect(906, 566, 1194, 610, 44, {255, 255, 255, 50});
    // Upright lines shrink from 48 pixels high to 13 around y = 610, the button's middle, which
    // forms the play mark.
    for (int k = 0; k < 36; ++k)
        c.line(1030 + float(k), 586 + float(k) * 0.5f, 1030 + float(k), 634 - float(k) * 0.5f, 2,
               kWhite);
    return t;
}

std::vector<fw::Texture> promoGifFrames(const Promotion& p) {
    constexpr int kFrames = 8;
    std::vector<fw::Texture> frames;
    for (int f = 0; f < kFrames; ++f) {
        fw::Texture t(240, 160);
        Canvas c(t);
        // Runs from 0 to 7/8 and stops short of 1, because a full turn of 2 * kPi would repeat the
        // first frame's phase. The tractor moves from x = 10 to 115 and jumps back when the GIF
        // loops.
        float phase = float(f) / kFrames;
        c.verticalGradient(hsv(p.hue + 180, 0.35f, 0.98f), hsv(p.hue + 150, 0.15f, 1.0f));
        c.fillCircle(200, 36, 16, {255, 214, 90, 255});
        c.fillHills(100, 8, 0.03f, phase * 2 * kPi, hsv(p.hue, 0.45f, 0.72f));
        c.fillRect(0, 128, 240, 160, hsv(p.hue, 0.6f, 0.55f));
        c.tractor(10 + phase * 120, 138, 100, hsv(p.hue + 180, 0.75f, 0.8f), kTyre,
                  phase * 2 * kPi);
        frames.push_back(std::move(t));
    }
    return frames;
}

}  // namespace kzv
