#pragma once
// Batched 2D drawing into an SDL renderer. Untextured shapes collect into one vertex list that
// goes out in a single SDL_RenderGeometry call; a textured draw (text, pictures) first flushes
// what is collected, so shapes and textures keep their order. On SDL's software renderer,
// opaque rectangles of one colour go out together as plain fills instead, which it does some
// forty times faster than blended triangles. Coordinates are SDL's: pixels from the top-left
// of the render target.

#include <SDL.h>

#include <span>
#include <vector>

#include "platform/base/math.h"

namespace fw::window {

SDL_Color toSdl(Color c);  // Channels clamped to [0, 1], rounded to bytes.

class Painter {
  public:
    explicit Painter(SDL_Renderer* renderer);
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    void begin();  // Starts a frame: reads the output size, sets alpha blending.
    int width() const { return width_; }  // Output size in pixels, as read by begin().
    int height() const { return height_; }

    void clear(Color c);  // Fills the whole target, dropping anything collected.
    void fillRect(const SDL_FRect& r, Color c);
    void fillQuad(const SDL_FPoint (&corners)[4], Color c);        // Corners in drawing order.
    void fillConvex(std::span<const SDL_FPoint> points, Color c);  // A fan from the first point.
    void outlineRect(const SDL_FRect& r, float thickness, Color c);
    // Draws `src` of `texture` (whole when null) into `dst`, tinted and with the tint's alpha.
    void drawTexture(SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst, Color tint);
    void flush();  // Sends what is collected; called before textures, at the end of a frame.
    // Draws from now on only inside `clip` (null: everywhere); sends what is collected first.
    void setClip(const SDL_Rect* clip);

    int drawCalls() const { return drawCalls_; }  // Render calls made since construction.
    std::size_t shapeCount() const { return shapes_; }

  private:
    void flushRects();

    SDL_Renderer* renderer_;
    bool plainFills_ = false;  // The renderer fills opaque rectangles faster than triangles.
    int width_ = 0;
    int height_ = 0;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<SDL_FRect> rects_;
    SDL_Color rectColor_{};
    int drawCalls_ = 0;
    std::size_t shapes_ = 0;
};

}  // namespace fw::window
