/*
 * Lays out, paints and hit-tests the dialog held by the world's dialog plugin. drawDialog and
 * tapDialog both take their rectangles from dialogLayout, so a button answers exactly where it is
 * painted, provided both work with the same target size. The shown dialog and its answer belong to
 * the plugin; no state is kept here. Without a plugin or a shown dialog, drawing and tapping do
 * nothing.
 */
#include "platform/window/dialog_view.h"

#include <algorithm>
#include <string>

#include "platform/dialog/dialog_plugin.h"
#include "platform/window/ad_view.h"

namespace fw::window {

namespace {

SDL_FRect sdl(const Rect& r) {
    return {r.x, r.y, r.width, r.height};
}

// Text left-aligned in `box`, wrapped to its width, centred vertically when `centre`.
void text(Painter& p, TextCache& texts, const std::string& s, int px, bool bold, const Rect& box,
          Color color, bool centreX) {
    if (s.empty()) return;
    TextTexture t = texts.get(s, px, bold, int(box.width));
    if (!t.texture) return;
    float w = std::min(float(t.width), box.width);
    float h = std::min(float(t.height), box.height);
    // Text larger than its box is cropped, not shrunk: the source rectangle keeps the top left
    // part, and the end of a long message is lost.
    SDL_Rect src{0, 0, int(w), int(h)};
    // centreX only decides the horizontal place; the vertical centring in the next line applies to
    // every text.
    float x = centreX ? box.x + (box.width - w) * 0.5f : box.x;
    p.drawTexture(t.texture, &src, {x, box.y + (box.height - h) * 0.5f, w, h}, color);
}

}  // namespace

DialogLayout dialogLayout(int width, int height) {
    const float dp = pixelsPerDp(width, height);
    const float w = float(width), h = float(height);
    DialogLayout l;
    // The card keeps 16 dp free on each side until it reaches its full size. At 1280 x 720 a dp is
    // 2 pixels, so the card is 840 x 420 at (220, 150).
    const float cardW = std::min(w - 32 * dp, 420 * dp);
    const float cardH = std::min(h - 32 * dp, 210 * dp);
    l.card = {(w - cardW) * 0.5f, (h - cardH) * 0.5f, cardW, cardH};
    const float pad = 20 * dp;
    l.title = {l.card.x + pad, l.card.y + pad, cardW - 2 * pad, 28 * dp};
    // The second bound lets both buttons fit side by side on a narrow card, with the padding and
    // the gap between them.
    const float buttonH = 40 * dp, buttonW = std::min(120 * dp, (cardW - 3 * pad) * 0.5f);
    const float buttonY = l.card.y + cardH - pad * 0.6f - buttonH;
    l.yesButton = {l.card.x + cardW - pad - buttonW, buttonY, buttonW, buttonH};
    l.noButton = {l.yesButton.x - 8 * dp - buttonW, buttonY, buttonW, buttonH};
    const float messageY = l.title.y + l.title.height + 10 * dp;
    // The message gets what is left between title and buttons. At 1280 x 720 that is from y 266 to
    // 450, 184 pixels; on a very short target the height stops at 0 instead of going negative.
    l.message = {l.title.x, messageY, l.title.width, std::max(0.0f, buttonY - 8 * dp - messageY)};
    return l;
}

bool dialogUp(World& world) {
    dialog::DialogPlugin* plugin = dialog::existingPlugin(world);
    return plugin && plugin->shown();
}

bool tapDialog(World& world, Vec2 point, int width, int height) {
    dialog::DialogPlugin* plugin = dialog::existingPlugin(world);
    if (!plugin || !plugin->shown()) return false;
    DialogLayout l = dialogLayout(width, height);
    // The result is the plugin's own, so a tap on a button reports true only if the plugin took
    // the answer.
    if (l.yesButton.contains(point)) return plugin->answer(dialog::Answer::Ok);
    if (l.noButton.contains(point)) return plugin->answer(dialog::Answer::Cancel);
    return false;
}

int drawDialog(World& world, Painter& painter, TextCache& texts) {
    dialog::DialogPlugin* plugin = dialog::existingPlugin(world);
    if (!plugin || !plugin->shown()) return 0;
    const dialog::DialogOnScreen& d = *plugin->shown();
    const float dp = pixelsPerDp(painter.width(), painter.height());
    DialogLayout l = dialogLayout(painter.width(), painter.height());
    // Later shapes cover earlier ones, so the dimming comes first, then the card, its outline, and
    // the texts and buttons.
    painter.fillRect({0, 0, float(painter.width()), float(painter.height())}, {0, 0, 0, 0.55f});
    painter.fillRect(sdl(l.card), {0.98f, 0.98f, 0.98f, 1});
    painter.outlineRect(sdl(l.card), std::max(1.0f, dp), {0.75f, 0.75f, 0.75f, 1});
    const Color ink{0.12f, 0.12f, 0.12f, 1}, accent{0.0f, 0.53f, 0.48f, 1};
    text(painter, texts, d.title, int(20 * dp), true, l.title, ink, false);
    text(painter, texts, d.message, int(15 * dp), false, l.message, {0.3f, 0.3f, 0.3f, 1}, false);
    for (const auto& [box, label] :
         {std::pair{l.noButton, d.noButton}, {l.yesButton, d.yesButton}}) {
        painter.fillRect(sdl(box), {0.0f, 0.53f, 0.48f, 0.10f});
        text(painter, texts, label, int(15 * dp), true, box, accent, true);
    }
    painter.flush();
    return 1;
}

}  // namespace fw::window
