/*
 * Reports buttons and texts that a player could not see, read or press on the current screen. It
 * goes once through the drawn elements and tests each for leaving the screen, text that overflows,
 * a missing label, the banner strip and being covered. The last test uses the same raycast as real
 * clicks, so it agrees with what a tap would hit. One element can yield several issues, but a
 * button in the banner strip is not also reported as covered.
 */
#include "platform/core/ui/layout_check.h"

#include <cstdio>
#include <unordered_map>

#include "platform/core/game_object.h"
#include "platform/core/ui/banner_space.h"
#include "platform/core/ui/button.h"
#include "platform/core/ui/event_system.h"
#include "platform/core/ui/graphic.h"
#include "platform/core/ui/layout.h"
#include "platform/core/ui/rect_mask.h"
#include "platform/core/ui/rect_transform.h"
#include "platform/core/ui/tap_target.h"
#include "platform/core/ui/text.h"
#include "platform/core/ui/text_fit.h"
#include "platform/core/ui/ui_walk.h"
#include "platform/core/world.h"
#include "platform/device/device.h"

namespace fw {

namespace {

constexpr float kSlack = 0.5f;  // Pixels of rounding allowed at the screen's edges.

// On a screen 1080 wide, a right edge at 1080.4 passes and one at 1080.6 does not.
bool insideScreen(const Rect& r, const Rect& screen) {
    return r.x >= screen.x - kSlack && r.y >= screen.y - kSlack &&
           r.x + r.width <= screen.x + screen.width + kSlack &&
           r.y + r.height <= screen.y + screen.height + kSlack;
}

// Whether `cover` lies in an intended overlay that `covered` is not part of: an overlay may
// hide what lies under it, not its own elements.
bool coversOnPurpose(const GameObject& cover, const GameObject& covered) {
    for (const Transform* t = &cover.transform(); t; t = t->parent()) {
        auto* rt = t->gameObject().getComponent<RectTransform>();
        if (!rt || !rt->intendedOverlay) continue;
        // The nearest overlay above the cover decides alone: if the covered object is inside it
        // too, the cover counts as accidental, even when a further overlay encloses the first.
        for (const Transform* u = &covered.transform(); u; u = u->parent())
            if (u == t) return false;
        return true;
    }
    return false;
}

std::string rectText(const Rect& r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.0f, %.0f) %.0f x %.0f", double(r.x), double(r.y),
                  double(r.width), double(r.height));
    return buf;
}

std::string quoted(std::string s) {
    // Longer text is cut to 37 characters plus the dots, which makes 40 again.
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return "\"" + s + "\"";
}

const Text* liveText(const GameObject& o) {
    for (const auto& c : o.components())
        if (auto* t = dynamic_cast<const Text*>(c.get()); t && t->isLive() && !t->text.empty())
            return t;
    return nullptr;
}

}  // namespace

std::vector<LayoutIssue> checkLayout(World& world) {
    std::vector<LayoutIssue> issues;
    Device& d = world.device();
    Rect screen{0, 0, float(d.screenWidth()), float(d.screenHeight())};
    std::vector<DrawnElement> drawn = drawnElements(world);
    // The banner is drawn over the UI, so a control in its strip is hidden whatever the UI says.
    Rect bannerStrip{0, 0, screen.width, bannerStripPixels(world)};
    for (const DrawnElement& e : drawn) {
        const GameObject& o = *e.object;
        // Elements that are fully transparent or masked away are skipped before any test.
        bool shows = e.alpha > 0.001f && e.masked.width > 0 && e.masked.height > 0;
        if (!shows) continue;
        const Button* button = o.getComponent<Button>();
        // Only the component's switch counts here, so a button that is not interactable still has
        // its position, text and label checked.
        bool liveButton = button && button->enabled();
        const Text* text = liveText(o);

        // A button's own label is reported with its button.
        bool label = text && !liveButton && o.getComponentInParent<Button>();
        // The masked rectangle is used, so a part cut off by a mask does not count as off screen.
        if ((liveButton || (text && !label)) && !insideScreen(e.masked, screen))
            issues.push_back({"off screen", o.path(),
                              rectText(e.masked) + " on a " + rectText(screen) + " screen"});
        if (text) {
            float scale = canvasScaleOf(o);
            // The text is measured against its full rectangle, not the masked one, so scrolling it
            // partly out of view raises no issue. Button labels are included here.
            TextFit fit = fitText(*text, e.rect.size(), scale);
            if (!fit.fits) {
                char buf[160];
                std::snprintf(buf, sizeof buf, "needs %.0f x %.0f px at size %d in %.0f x %.0f",
                              double(fit.size.x), double(fit.size.y), fit.fontSize,
                              double(e.rect.width), double(e.rect.height));
                issues.push_back({"text does not fit", o.path(), quoted(text->text) + " " + buf});
            }
        }
        if (!liveButton) continue;
        if (buttonLabel(o).empty())
            issues.push_back({"no label", o.path(), "a button with neither text nor picture"});
        // From here on the tests are about pressing, which matters only for a button that accepts
        // clicks and has some visible area.
        if (!button->isInteractable() || e.visible.width <= 0 || e.visible.height <= 0) continue;
        if (bannerStrip.height > 0) {
            Rect under = intersect(e.visible, bannerStrip);
            // Both sides of the overlap must exceed the slack, so a button that merely touches the
            // strip passes.
            if (under.width > kSlack && under.height > kSlack) {
                issues.push_back({"under the banner", o.path(),
                                  quoted(buttonLabel(o)) + " " + rectText(e.visible) +
                                      " meets the banner strip " + rectText(bannerStrip)});
                continue;
            }
        }
        // One point stands for the whole button: a cover over a corner goes unreported while the
        // centre is free.
        Vec2 centre = e.visible.center();
        Graphic* hit = EventSystem::raycast(centre);
        // The hit is often the button's own label or picture, so its nearest button is compared
        // rather than the object hit.
        if (hit && hit->gameObject().getComponentInParent<Button>() == button) continue;
        if (hit && coversOnPurpose(hit->gameObject(), o)) continue;
        // A centre where the raycast finds nothing is reported too, since a tap there would not
        // reach the button.
        issues.push_back({"covered", o.path(),
                          quoted(buttonLabel(o)) + " under " +
                              (hit ? hit->gameObject().path() : std::string("nothing it hits"))});
    }
    return issues;
}

}  // namespace fw
