/*
 * Collects shapes in two batches, triangles and plain rectangles, and sends each to SDL in one
 * call. At most one batch holds anything at a time: adding to one first sends the other, which
 * keeps shapes in the order they were asked for. Texture draws and clip changes send what is
 * pending, while clear() throws it away.
 */
#include "platform/window/painter.h"

#include <cmath>

namespace fw::window {

namespace {

Uint8 byteOf(float v) {
    return static_cast<Uint8>(std::lround(clamp01(v) * 255.0f));
}

}  // namespace

SDL_Color toSdl(Color c) {
    return {byteOf(c.r), byteOf(c.g), byteOf(c.b), byteOf(c.a)};
}

Painter::Painter(SDL_Renderer* renderer) : renderer_(renderer) {
    // Room for 1024 quads, at 4 vertices and 6 indices each.
    vertices_.reserve(4096);
    indices_.reserve(6144);
    SDL_RendererInfo info;
    plainFills_ =
        SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    begin();
}

void Painter::begin() {
    SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void Painter::clear(Color c) {
    vertices_.clear();
    indices_.clear();
    rects_.clear();
    SDL_Color s = toSdl(c);
    SDL_SetRenderDrawColor(renderer_, s.r, s.g, s.b, 255);
    SDL_RenderClear(renderer_);
    ++drawCalls_;
}

void Painter::fillRect(const SDL_FRect& r, Color c) {
    SDL_Color color = toSdl(c);
    // Tested after rounding, so an alpha of 0.999 counts as opaque. Anything less has to blend and
    // goes to the triangles.
    if (plainFills_ && color.a == 255) {
        if (!indices_.empty()) flush();
        bool same = color.r == rectColor_.r && color.g == rectColor_.g && color.b == rectColor_.b;
        // A batch has one colour, and flushRects() reads it from rectColor_, so the old rectangles
        // leave before it changes.
        if (!rects_.empty() && !same) flushRects();
        rectColor_ = color;
        rects_.push_back(r);
        ++shapes_;
        return;
    }
    const SDL_FPoint corners[4] = {
        {r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
    fillQuad(corners, c);
}

void Painter::fillQuad(const SDL_FPoint (&corners)[4], Color c) {
    fillConvex(corners, c);
}

void Painter::fillConvex(std::span<const SDL_FPoint> points, Color c) {
    if (points.size() < 3 || c.a <= 0) return;
    if (!rects_.empty()) flushRects();
    SDL_Color color = toSdl(c);
    int base = static_cast<int>(vertices_.size());
    for (SDL_FPoint p : points) vertices_.push_back({p, color, {0, 0}});
    // Indices count from this shape's first vertex: with 8 vertices already collected, four points
    // give 8, 9, 10 and 8, 10, 11. The fan fills the outline correctly only if it is convex.
    for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) {
        indices_.push_back(base);
        indices_.push_back(base + i);
        indices_.push_back(base + i + 1);
    }
    ++shapes_;
}

void Painter::outlineRect(const SDL_FRect& r, float t, Color c) {
    fillRect({r.x, r.y, r.w, t}, c);
    fillRect({r.x, r.y + r.h - t, r.w, t}, c);
    // The sides stop short of the top and bottom bars, so a translucent colour does not blend
    // twice at the corners. With a height of 50 and a thickness of 2 they are 46 tall.
    fillRect({r.x, r.y + t, t, r.h - 2 * t}, c);
    fillRect({r.x + r.w - t, r.y + t, t, r.h - 2 * t}, c);
}

void Painter::drawTexture(SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst,
                          Color tint) {
    if (!texture || tint.a <= 0) return;
    flush();
    SDL_Color s = toSdl(tint);
    SDL_SetTextureColorMod(texture, s.r, s.g, s.b);
    SDL_SetTextureAlphaMod(texture, s.a);
    SDL_RenderCopyF(renderer_, texture, src, &dst);
    ++drawCalls_;
}

void Painter::flushRects() {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, rectColor_.r, rectColor_.g, rectColor_.b, 255);
    SDL_RenderFillRectsF(renderer_, rects_.data(), static_cast<int>(rects_.size()));
    // Triangles without a texture use this blend mode as well, so it has to be put back.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    ++drawCalls_;
    rects_.clear();
}

void Painter::flush() {
    if (!rects_.empty()) flushRects();
    if (indices_.empty()) return;
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
    ++drawCalls_;
    vertices_.clear();
    indices_.clear();
}

void Painter::setClip(const SDL_Rect* clip) {
    flush();
    SDL_RenderSetClipRect(renderer_, clip);
}

}  // namespace fw::window
