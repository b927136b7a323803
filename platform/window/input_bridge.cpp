/*
 * Translates SDL events into named keys, pointer moves, buttons, scrolls and touches queued on the
 * world's Input. Before Escape, mouse buttons and fingers reach the game, answers_ may claim them,
 * and what it claims is not queued. SDL counts y down from the top while the game's pointer counts
 * up from the bottom, so positions are flipped on the way. setTarget has to supply the scale and
 * size before events are handled and after each resize, because the conversions depend on both.
 */
#include "platform/window/input_bridge.h"

#include <cctype>

#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/window/shortcuts.h"

namespace fw::window {

// SDL's codes for letters, digits and F1 to F12 each run in sequence, so the name follows from the
// distance to the first: SDLK_a + 2 is "c". A key without a name gives an empty string, which
// handle ignores.
std::string keyName(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return std::string(1, char('a' + (key - SDLK_a)));
    if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, char('0' + (key - SDLK_0)));
    if (key >= SDLK_F1 && key <= SDLK_F12) return "f" + std::to_string(key - SDLK_F1 + 1);
    switch (key) {
        case SDLK_SPACE:
            return "space";
        case SDLK_RETURN:
            return "return";
        case SDLK_KP_ENTER:
            return "enter";
        case SDLK_ESCAPE:
            return "escape";
        case SDLK_TAB:
            return "tab";
        case SDLK_BACKSPACE:
            return "backspace";
        case SDLK_DELETE:
            return "delete";
        case SDLK_UP:
            return "up";
        case SDLK_DOWN:
            return "down";
        case SDLK_LEFT:
            return "left";
        case SDLK_RIGHT:
            return "right";
        case SDLK_LSHIFT:
            return "left shift";
        case SDLK_RSHIFT:
            return "right shift";
        case SDLK_LCTRL:
            return "left ctrl";
        case SDLK_RCTRL:
            return "right ctrl";
        case SDLK_LALT:
            return "left alt";
        case SDLK_RALT:
            return "right alt";
        default:
            return {};
    }
}

// The numbering differs from SDL's, where the middle button comes before the right one. Other
// buttons, such as side buttons, give -1.
int pointerButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// With 2 pixels per point and a target 720 high, the window point (100, 50) becomes (200, 620).
Vec2 toPointer(float x, float y, Vec2 pixelsPerPoint, float targetHeight) {
    return {x * pixelsPerPoint.x, targetHeight - y * pixelsPerPoint.y};
}

void InputBridge::setTarget(Vec2 pixelsPerPoint, Vec2 targetSize) {
    scale_ = pixelsPerPoint;
    target_ = targetSize;
    answers_.setTarget(targetSize);
}

bool InputBridge::handle(World& world, const SDL_Event& e) {
    Input& in = world.input();
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = e.type == SDL_KEYDOWN;
            // Repeats of a held key are swallowed, so the game sees one press and one release.
            if (e.key.repeat) return true;
            std::string name = keyName(e.key.keysym.sym);
            if (name.empty()) return true;
            // Both press and release are offered first; the game gets Escape only when it is
            // declined here.
            if (name == "escape" && answers_.escape(world, down)) return true;
            in.queueKey(name, down);
            queueVirtualFor(in, name, down);
            // Acting on the press alone makes one stroke flip the overlay once, not back again on
            // release.
            if (down && name == "f3") overlay_ = !overlay_;
            if (down) tapShortcut(world, name);
            return true;
        }
        case SDL_MOUSEMOTION:
            // SDL also reports finger moves as mouse motion under this id; fingers are handled
            // through their own events below.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            position_ = toPointer(float(e.motion.x), float(e.motion.y), scale_, target_.y);
            in.queuePointer(position_);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            position_ = toPointer(float(e.button.x), float(e.button.y), scale_, target_.y);
            // While this holds, every button is kept from the game, though only the left one can
            // answer. The answer is given from the top left, so y is flipped back: 620 on a height
            // of 720 becomes 100.
            if (answers_.takesMouse(world)) {
                // Touches answer through their finger events; SDL's mouse copies of them only
                // stay away from the game.
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    answers_.mouse(world, down, {position_.x, target_.y - position_.y});
                return true;
            }
            // The position is queued before the button, so the press applies where the click
            // happened even if no motion event came first.
            in.queuePointer(position_);
            int button = pointerButton(e.button.button);
            if (button < 0) return true;
            in.queuePointerButton(button, down);
            // press_ and the drawn pressed state follow the left button only; the others end once
            // queued.
            if (button != 0) return true;
            if (down) {
                press_.down(position_);
            } else {
                press_.up(position_);
            }
            pointer_.pressed = press_.pressed();
            return true;
        }
        case SDL_MOUSEWHEEL:
            in.queueScroll(float(e.wheel.y) * 0.1f);
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger coordinates run from 0 to 1 across the window, so they are multiplied by the
            // target size and not by scale_. On a height of 720, a y of 0.25 becomes 540.
            Vec2 p{e.tfinger.x * target_.x, (1 - e.tfinger.y) * target_.y};
            // Claimed fingers are passed on with y from the top, unlike `p`. Their motion is
            // swallowed without an answer.
            if (answers_.takesFingers(world)) {
                if (e.type != SDL_FINGERMOTION)
                    answers_.finger(world, e.type == SDL_FINGERDOWN,
                                    {e.tfinger.x * target_.x, e.tfinger.y * target_.y});
                return true;
            }
            TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                               : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                        : TouchPhase::Moved;
            // SDL's finger ids are 64 bits wide; the mask keeps the low 31, which fit an int and
            // are never negative.
            in.queueTouch(static_cast<int>(e.tfinger.fingerId & 0x7fffffff), phase, p);
            return true;
        }
        default:
            return false;
    }
}

void InputBridge::refreshHover() {
    // The hovered button is looked up again from the last position, since the buttons can move or
    // change while the mouse rests.
    pointer_.hovered = buttonAt(position_);
}

}  // namespace fw::window
