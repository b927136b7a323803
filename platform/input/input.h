#pragma once
// Input state as the game sees it during one frame: keys, named axes, the pointer, touches and the
// on-screen virtual buttons. Events are queued by the window, the headless runner or a test and
// take effect at the next sample(), which the engine calls once per frame before any game code.
//
// Edges ("went down this frame", "went up this frame") are computed between two samples. Each
// change of a key, button or touch is seen for at least one frame: when one source changes more
// than once between two samples (a tap pressed and released inside one frame), the later events
// of that source wait for the following samples, in order. The pointer is one source: its moves
// wait behind a mouse button change that has to wait.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/math.h"

namespace fw {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

std::string_view toString(TouchPhase phase);  // "began", "moved", "stationary", ...

struct Touch {
    int id = 0;
    Vec2 position;  // Screen pixels, origin bottom-left.
    Vec2 delta;     // Movement since the previous frame.
    TouchPhase phase = TouchPhase::Began;
    bool operator==(const Touch&) const = default;
};

class Input {
  public:
    // Applies the queued events and computes this frame's edges. Called once per frame.
    void sample();

    // Keys by name, case-insensitive ("space", "m", "escape", "left", "f3", "mouse 0"). The keys
    // "mouse 0", "mouse 1", "mouse 2" are the pointer buttons.
    bool getKey(std::string_view name) const;      // Held this frame.
    bool getKeyDown(std::string_view name) const;  // Went down at this frame's sample.
    bool getKeyUp(std::string_view name) const;    // Went up at this frame's sample.
    bool anyKey() const;                           // Some key or pointer button is held.
    bool anyKeyDown() const;                       // Some key or pointer button went down.

    // Named axes, case-sensitive. An override wins; otherwise "Horizontal" is right/d minus
    // left/a and "Vertical" up/w minus down/s (both raw -1, 0 or 1, overrides clamped to
    // [-1, 1]), "Mouse X" and "Mouse Y" are this frame's pointer movement in pixels times
    // mouseAxisScale(), "Mouse ScrollWheel" is this frame's scrolling. Other names read 0.
    float getAxis(std::string_view name) const;
    float getAxisRaw(std::string_view name) const { return getAxis(name); }  // No smoothing.
    void setAxisOverride(std::string_view name, float value);                // Effective at once.
    void clearAxisOverride(std::string_view name);                           // Effective at once.
    bool hasAxisOverride(std::string_view name) const;                       // Set and not cleared.
    float mouseAxisScale() const { return mouseAxisScale_; }  // Default 0.1 per pixel.
    void setMouseAxisScale(float scale) { mouseAxisScale_ = scale; }

    // The pointer (mouse), in screen pixels with the origin at the bottom-left.
    Vec2 pointerPosition() const { return pointer_; }
    Vec2 pointerDelta() const { return pointerDelta_; }  // Movement at this frame's sample.
    float scrollDelta() const { return scroll_; }        // Scrolling at this frame's sample.
    bool getMouseButton(int button) const;               // Same as getKey("mouse N").
    bool getMouseButtonDown(int button) const;
    bool getMouseButtonUp(int button) const;

    // Touches of this frame in the order they began. An ended or cancelled touch is listed for
    // the one frame of that phase and removed at the next sample; one with no event in a frame
    // reads Stationary with zero delta.
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return int(touches_.size()); }
    std::optional<Touch> touch(int id) const;

    // On-screen virtual buttons by name, case-sensitive ("Mount").
    bool getButton(std::string_view name) const;
    bool getButtonDown(std::string_view name) const;
    bool getButtonUp(std::string_view name) const;
    // For UI elements: a press or release seen from the next sample on.
    void pressVirtual(std::string_view name) { queueVirtualButton(name, true); }
    void releaseVirtual(std::string_view name) { queueVirtualButton(name, false); }

    // Injection: each event takes effect at the next sample() (or a later one, see the top).
    void queueKey(std::string_view name, bool down);
    void queuePointer(Vec2 position);                // Pointer moves to `position`.
    void queuePointerButton(int button, bool down);  // Same as queueKey("mouse N", down).
    void queueScroll(float amount);                  // Adds to the next frame's scrolling.
    // Began starts touch `id` (a Began for a live id moves it); Moved, Ended and Canceled for an
    // unknown id are dropped. Stationary is never queued: it is what a touch without events
    // reads.
    void queueTouch(int id, TouchPhase phase, Vec2 position);
    void queueVirtualButton(std::string_view name, bool down);
    void queueAxis(std::string_view name, std::optional<float> value);  // nullopt clears.

  private:
    struct Edges {
        bool held = false, down = false, up = false, changed = false;
    };
    enum class EventKind { Key, PointerMove, Scroll, Touch, VirtualButton, Axis };
    struct Event {
        EventKind kind;
        std::string name;
        bool down = false;
        Vec2 position;
        float amount = 0;
        std::optional<float> axis;
        int id = 0;
        TouchPhase phase = TouchPhase::Began;
    };
    using EdgeMap = std::map<std::string, Edges, std::less<>>;

    std::string sourceOf(const Event& e) const;
    bool apply(const Event& e);  // False when the event has to wait for a later sample.
    static bool applyEdge(EdgeMap& map, const std::string& name, bool down);
    bool applyTouch(const Event& e);
    static bool read(const EdgeMap& map, std::string_view name, bool Edges::*field);

    std::vector<Event> queued_;
    EdgeMap keys_;
    EdgeMap buttons_;
    std::map<std::string, float, std::less<>> axisOverrides_;
    Vec2 pointer_;
    Vec2 pointerDelta_;
    float scroll_ = 0;
    float mouseAxisScale_ = 0.1f;
    std::vector<Touch> touches_;
    std::vector<int> touchesChanged_;  // Ids that began or ended at this sample.
};

}  // namespace fw
