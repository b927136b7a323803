/*
 * Draws the screen-space canvases, lowest sorting order first, by walking each object tree from
 * the root. A Frame value travels down the walk with the parent rectangle, the map to pixels, the
 * opacity and the clip; each object adjusts its copy, draws its own components and hands the
 * result to its children. Layout works in canvas units with a bottom-left origin, and rectangles
 * are flipped to top-left before they reach the painter.
 */
#include "platform/window/ui_view.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/core/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/core/ui/button.h"
#include "platform/core/ui/canvas.h"
#include "platform/core/ui/canvas_group.h"
#include "platform/core/ui/image.h"
#include "platform/core/ui/layout.h"
#include "platform/core/ui/rect_mask.h"
#include "platform/core/ui/rect_transform.h"
#include "platform/core/ui/slider.h"
#include "platform/core/ui/text.h"
#include "platform/core/ui/text_fit.h"
#include "platform/core/world.h"
#include "platform/window/ui_layout.h"
#include "platform/window/ui_motion.h"

namespace fw::window {

namespace {

Color times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

Color withAlpha(Color c, float alpha) {
    return {c.r, c.g, c.b, c.a * alpha};
}

SDL_FRect sdlRect(const Rect& r) {
    return {r.x, r.y, r.width, r.height};
}

struct Frame {
    Rect parent;  // The nearest rectangle above, canvas units.
    Affine2 map;  // Canvas units to screen pixels (bottom-left origin).
    float alpha = 1;
    Rect clip{-1e9f, -1e9f, 2e9f, 2e9f};  // Screen pixels (bottom-left origin) masks leave.
};

class UiPainter {
  public:
    UiPainter(Painter& painter, TextCache& texts, TextureCache& textures, const UiPointer& pointer)
        : painter_(painter), texts_(texts), textures_(textures), pointer_(pointer) {}

    void canvas(const Canvas& canvas) {
        // Dividing by the factor turns the window size into canvas units: 1920 pixels at factor 2
        // give a root 960 units wide, and the map multiplies by 2 on the way back.
        float factor = canvas.scaleFactor();
        float h = float(painter_.height());
        Frame root{{0, 0, float(painter_.width()) / factor, h / factor}, {factor, factor, 0, 0}, 1};
        object(canvas.gameObject(), root, true);
        ++stats.canvases;
    }

    UiDrawStats stats;

  private:
    // The frame is taken by value, so changes made here reach this subtree but not the siblings.
    // The root object skips the block on its own RectTransform, scale and animator, because the
    // canvas has already set its frame.
    void object(const GameObject& o, Frame frame, bool isRoot) {
        if (!o.activeInHierarchy()) return;
        Rect local = frame.parent;
        if (auto* rt = o.getComponent<RectTransform>(); rt && !isRoot) {
            local = layoutIn(*rt, frame.parent);
            Vec3 s = o.transform().localScale();
            Vec2 pivot{local.x + rt->pivot.x * local.width, local.y + rt->pivot.y * local.height};
            UiMotion motion;
            if (auto* anim = o.getComponent<Animator>(); anim && anim->isLive())
                motion = motionOf(*anim);
            // Scale goes into the map and leaves local alone, so children are laid out in unscaled
            // units and still shrink or grow with this element about its pivot.
            if (s.x != 1 || s.y != 1 || motion.scale != 1)
                frame.map = frame.map.scaledAbout(pivot, s.x * motion.scale, s.y * motion.scale);
            if (motion.slide > 0) {
                Rect screen = frame.map.apply(local);
                float h = float(painter_.height());
                // The centre picks the edge. With h = 1080 and a rectangle from y = 900 to 1000,
                // full slide moves it up 180, putting its bottom at the top of the screen; a slide
                // of 0.5 moves it 90. The shift is in screen pixels, added after scaling.
                bool up = screen.center().y >= h * 0.5f;
                float dy = up ? (h - screen.y) : -(screen.y + screen.height);
                frame.map = frame.map.translated(0, dy * motion.slide);
            }
            frame.alpha *= motion.alpha;
        }
        frame.alpha = groupAlpha(o, frame.alpha);
        Rect screen = frame.map.apply(local);
        // A nearly transparent object skips only its own drawing. The walk goes on, since a
        // CanvasGroup below with ignoreParentGroups can become visible again.
        if (frame.alpha > 0.001f && frame.clip.width > 0 && frame.clip.height > 0) {
            useClip(frame.clip);
            draw(o, screen, frame.alpha, frame.map.sy);
        }
        // Narrowed after the object has drawn, so a mask clips its descendants and not its own
        // graphics. Nested masks intersect.
        if (auto* mask = o.getComponent<RectMask2D>(); mask && mask->enabled())
            frame.clip = intersect(frame.clip, screen);
        if (auto* rt = o.getComponent<RectTransform>(); rt && !isRoot) local = rt->contentIn(local);
        frame.parent = local;
        for (const GameObject* child : o.transform().children()) object(*child, frame, false);
    }

    void useClip(const Rect& clip) {
        bool none = clip.x <= -1e8f;
        if (none == !clipped_ && (none || clip == clip_)) return;
        clipped_ = !none;
        clip_ = clip;
        if (none) {
            painter_.setClip(nullptr);
            return;
        }
        Rect r = toTopLeft(clip, float(painter_.height()));
        SDL_Rect c{int(std::floor(r.x)), int(std::floor(r.y)), int(std::ceil(r.width)),
                   int(std::ceil(r.height))};
        painter_.setClip(&c);
    }

  public:
    void endClip() { useClip(Frame{}.clip); }

  private:
    // Several groups on one object combine in component order. One with ignoreParentGroups
    // discards what came before it, including the inherited opacity and an animator's fade.
    static float groupAlpha(const GameObject& o, float inherited) {
        float a = inherited;
        for (const auto& c : o.components()) {
            auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            if (!g || !g->enabled()) continue;
            a = g->ignoreParentGroups ? g->alpha : a * g->alpha;
        }
        return a;
    }

    Color buttonTint(const GameObject& o) const {
        const Button* b = o.getComponent<Button>();
        if (!b || !b->enabled()) return {1, 1, 1, 1};
        if (!b->isInteractable()) return b->disabledColor;
        ObjectRef self = o.ref();
        // Pressed colour needs the pointer still over the button; dragging off it falls back to
        // normalColor.
        if (pointer_.pressed == self && pointer_.hovered == self) return b->pressedColor;
        if (pointer_.hovered == self) return b->highlightedColor;
        return b->normalColor;
    }

    void draw(const GameObject& o, const Rect& screen, float alpha, float pixelsPerUnit) {
        float h = float(painter_.height());
        Rect r = toTopLeft(screen, h);
        for (const auto& c : o.components()) {
            if (!c->isLive()) continue;
            if (auto* image = dynamic_cast<const Image*>(c.get())) {
                drawImage(*image, r, withAlpha(times(image->color, buttonTint(o)), alpha));
                ++stats.elements;
            } else if (auto* raw = dynamic_cast<const RawImage*>(c.get())) {
                drawRaw(*raw, r, withAlpha(times(raw->color, buttonTint(o)), alpha));
                ++stats.elements;
            } else if (auto* text = dynamic_cast<const Text*>(c.get())) {
                drawText(*text, r, pixelsPerUnit, withAlpha(text->color, alpha));
                ++stats.elements;
            } else if (auto* slider = dynamic_cast<const Slider*>(c.get())) {
                drawSlider(*slider, r, alpha);
                ++stats.elements;
            }
        }
    }

    void drawImage(const Image& image, const Rect& r, Color color) {
        float fill = image.type == ImageType::Filled ? image.fill() : 1;
        if (fill <= 0) return;
        const Sprite* sprite = image.spriteData.get();
        SDL_Texture* tex = sprite ? textures_.get(sprite->texture()) : nullptr;
        bool radial = image.type == ImageType::Filled &&
                      image.fillMethod != FillMethod::Horizontal &&
                      image.fillMethod != FillMethod::Vertical;
        // A full radial image falls through to the ordinary draw, and a partial one becomes a
        // flat-coloured pie. Past this point fill < 1 means horizontal or vertical.
        if (radial && fill < 1) {
            drawPie(r, fill, image.fillMethod, color);
            return;
        }
        Rect part = r;
        PixelRect src = sprite ? sprite->rect() : PixelRect{};
        if (fill < 1 && image.fillMethod == FillMethod::Horizontal) {
            part.width *= fill;
            src.width = int(std::lround(float(src.width) * fill));
        } else if (fill < 1) {
            // Keeps the bottom part, in screen and source alike. With fill 0.25, a height of 100
            // moves y down 75 and leaves 25, and a 64-row sprite keeps its last 16 rows, starting
            // 48 further down.
            part.y += part.height * (1 - fill);
            part.height *= fill;
            int keep = int(std::lround(float(src.height) * fill));
            src.y += src.height - keep;
            src.height = keep;
        }
        if (tex) {
            SDL_Rect s{src.x, src.y, src.width, src.height};
            painter_.drawTexture(tex, &s, sdlRect(part), color);
        } else {
            painter_.fillRect(sdlRect(part), color);
        }
    }

    void drawPie(const Rect& r, float fill, FillMethod method, Color color) {
        float sweep = fill * 2 * std::numbers::pi_v<float>;
        if (method == FillMethod::Radial90) sweep *= 0.25f;
        if (method == FillMethod::Radial180) sweep *= 0.5f;
        Vec2 c = r.center();
        float rx = r.width * 0.5f, ry = r.height * 0.5f;
        std::vector<SDL_FPoint> pts{{c.x, c.y}};
        // Rim points are about 0.2 radians apart, with at least 2 steps. Half of a Radial180
        // sweeps 1.57 radians, giving 7 steps and 8 rim points.
        int steps = std::max(2, int(sweep / 0.2f));
        for (int i = 0; i <= steps; ++i) {
            float a = -std::numbers::pi_v<float> / 2 + sweep * float(i) / float(steps);
            pts.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
        }
        painter_.fillConvex(pts, color);
    }

    void drawRaw(const RawImage& raw, const Rect& r, Color color) {
        SDL_Texture* tex = raw.texture ? textures_.get(raw.texture) : nullptr;
        if (!tex) {
            painter_.fillRect(sdlRect(r), color);
            return;
        }
        float w = float(raw.texture->width()), h = float(raw.texture->height());
        // uvRect's origin is the texture's bottom-left; SDL's source rows start at the top.
        SDL_Rect s{int(raw.uvRect.x * w), int((1 - raw.uvRect.y - raw.uvRect.height) * h),
                   int(raw.uvRect.width * w), int(raw.uvRect.height * h)};
        painter_.drawTexture(tex, &s, sdlRect(r), color);
    }

    // The lines and size come from the layout's fit, so what is drawn is what the layout
    // check measured; an element's own scale (a pulse) scales the fitted size with it.
    void drawText(const Text& text, const Rect& r, float pixelsPerUnit, Color color) {
        if (text.text.empty() || color.a <= 0) return;
        float ppu = std::fabs(pixelsPerUnit);
        if (ppu <= 0) return;
        float scale = canvasScaleOf(text.gameObject());
        // Dividing by ppu removes all scaling from the box, and scale then puts back the canvas
        // part alone. With scale 2 and a pulse making ppu 2.16, a 216-pixel width is fitted as
        // 200, so lines don't rebreak during the pulse.
        Vec2 box{r.width / ppu * scale, r.height / ppu * scale};
        TextFit fit = fitText(text, box, scale);
        if (fit.lines.empty()) return;
        std::string joined;
        for (const std::string& line : fit.lines) {
            if (!joined.empty()) joined += '\n';
            // A blank line becomes a space. A leading blank line would otherwise leave joined
            // empty, and the next line would get no line feed before it.
            joined += line.empty() ? std::string(" ") : line;
        }
        int px = int(std::lround(float(fit.fontSize) * ppu));
        bool bold = text.fontStyle == FontStyle::Bold || text.fontStyle == FontStyle::BoldAndItalic;
        // Alignment is read as a 3 by 3 grid: 5 gives column 2 and row 1, right and middle. Column
        // and row then pick none, half or all of the spare space as offset.
        int column = int(text.alignment) % 3, row = int(text.alignment) / 3;
        TextTexture t = texts_.get(joined, px, bold, 0, column);
        if (!t.texture) return;
        float x = r.x + (r.width - float(t.width)) * 0.5f * float(column);
        float y = r.y + (r.height - float(t.height)) * 0.5f * float(row);
        painter_.drawTexture(t.texture, nullptr, {x, y, float(t.width), float(t.height)}, color);
        ++stats.texts;
    }

    void drawSlider(const Slider& slider, const Rect& r, float alpha) {
        float t = slider.normalizedValue();
        painter_.fillRect(sdlRect(r), {0.1f, 0.1f, 0.1f, 0.35f * alpha});
        painter_.fillRect({r.x, r.y, r.width * t, r.height},
                          {0.35f, 0.75f, 0.35f, (slider.interactable ? 0.9f : 0.5f) * alpha});
    }

    Painter& painter_;
    TextCache& texts_;
    TextureCache& textures_;
    const UiPointer& pointer_;
    bool clipped_ = false;
    Rect clip_;
};

}  // namespace

UiDrawStats drawUi(World& world, Painter& painter, TextCache& texts, TextureCache& textures,
                   const UiPointer& pointer) {
    std::vector<const Canvas*> roots;
    for (Component* c : world.componentsOfType(Registry::get().of<Canvas>())) {
        auto* canvas = static_cast<const Canvas*>(c);
        if (canvas->renderMode == RenderMode::WorldSpace) continue;
        // A canvas nested in another belongs to its root's walk, so listing it here would draw it
        // twice.
        if (Canvas::rootOf(canvas->gameObject()) != canvas) continue;
        roots.push_back(canvas);
    }
    // Stable, so canvases with equal sortingOrder keep the order the world lists them in.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    UiPainter ui(painter, texts, textures, pointer);
    for (const Canvas* canvas : roots) ui.canvas(*canvas);
    // The last object may have left a clip set, which would cut off whatever is painted next.
    ui.endClip();
    painter.flush();
    return ui.stats;
}

}  // namespace fw::window
