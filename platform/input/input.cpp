/*
 * Turns queued input events into a state that stays steady for a frame. The queue functions only
 * append to queued_; sample() then clears last frame's edges, applies events in order and keeps
 * back those that must wait. The getters read the resulting maps, touches and pointer values. Only
 * the direct axis override setters change what a getter returns between two samples.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cctype>

namespace fw {

namespace {

std::string lowercase(std::string_view name) {
    std::string out(name);
    // The cast matters: std::tolower is undefined for a negative char, which bytes above 127 can
    // be.
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string mouseKey(int button) {
    return "mouse " + std::to_string(button);
}

bool isPointerKey(std::string_view name) {
    return name.starts_with("mouse ");
}

// Two keys for one direction count once, and opposite directions cancel: "right" and "d" held give
// 1, and adding "a" gives 0.
float keyAxis(const Input& in, const char* plus, const char* plusAlt, const char* minus,
              const char* minusAlt) {
    float v = 0;
    if (in.getKey(plus) || in.getKey(plusAlt)) v += 1;
    if (in.getKey(minus) || in.getKey(minusAlt)) v -= 1;
    return v;
}

}  // namespace

std::string_view toString(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Stationary:
            return "stationary";
        case TouchPhase::Ended:
            return "ended";
        case TouchPhase::Canceled:
            return "canceled";
    }
    return "unknown";
}

void Input::sample() {
    // Only the per-frame flags are reset; held carries over, so a key stays down until its release
    // is applied.
    for (EdgeMap* map : {&keys_, &buttons_})
        for (auto& [name, e] : *map) e.down = e.up = e.changed = false;
    const Vec2 pointerBefore = pointer_;
    scroll_ = 0;
    // Finished touches must go before the loop below, which would otherwise turn them into
    // Stationary ones that stay listed.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.delta = {};
    }
    touchesChanged_.clear();

    // Once one event of a source has to wait, all later events of that source wait behind it, so
    // every source keeps its own order across frames.
    std::vector<Event> waiting;
    std::vector<std::string> blocked;
    // With "space" down, up, down queued in one frame, the first down applies and the up has to
    // wait. The second down must wait too: applied now, it would match the held state and be
    // swallowed. The three events therefore take effect over three samples.
    for (Event& e : queued_) {
        std::string source = sourceOf(e);
        bool isBlocked = std::find(blocked.begin(), blocked.end(), source) != blocked.end();
        // A blocked source skips apply() altogether, so a later event can't change state ahead of
        // an earlier one.
        if (isBlocked || !apply(e)) {
            if (!isBlocked) blocked.push_back(std::move(source));
            waiting.push_back(std::move(e));
        }
    }
    queued_ = std::move(waiting);
    // This is the net movement of all moves applied in this sample; moves still waiting count in
    // the sample that applies them.
    pointerDelta_ = pointer_ - pointerBefore;
}

// The prefixes keep a key and a virtual button of the same name from blocking each other. Mouse
// buttons, moves and scrolling share one source, so a click is seen with the pointer where it was
// when the click was queued.
std::string Input::sourceOf(const Event& e) const {
    switch (e.kind) {
        case EventKind::Key:
            return isPointerKey(e.name) ? "pointer" : "key:" + e.name;
        case EventKind::PointerMove:
        case EventKind::Scroll:
            return "pointer";
        case EventKind::Touch:
            return "touch:" + std::to_string(e.id);
        case EventKind::VirtualButton:
            return "button:" + e.name;
        case EventKind::Axis:
            return "axis:" + e.name;
    }
    return {};
}

bool Input::apply(const Event& e) {
    switch (e.kind) {
        case EventKind::Key:
            return applyEdge(keys_, e.name, e.down);
        case EventKind::VirtualButton:
            return applyEdge(buttons_, e.name, e.down);
        case EventKind::PointerMove:
            pointer_ = e.position;
            return true;
        case EventKind::Scroll:
            scroll_ += e.amount;
            return true;
        case EventKind::Touch:
            return applyTouch(e);
        case EventKind::Axis:
            if (e.axis)
                setAxisOverride(e.name, *e.axis);
            else
                clearAxisOverride(e.name);
            return true;
    }
    return true;
}

bool Input::applyEdge(EdgeMap& map, const std::string& name, bool down) {
    // A name seen for the first time gets an entry that is not held, so releasing it is consumed
    // without an edge.
    Edges& s = map[name];
    // This test comes before the changed test, so a repeated press of a held key is consumed
    // rather than made to wait, and gives no second edge.
    if (s.held == down) return true;
    if (s.changed) return false;
    s.held = down;
    s.changed = true;
    (down ? s.down : s.up) = true;
    return true;
}

// Only a begin or an end marks the touch as changed. Moves don't, so several merge into one
// sample, and an end can follow them there.
bool Input::applyTouch(const Event& e) {
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const Touch& t) { return t.id == e.id; });
    bool changed =
        std::find(touchesChanged_.begin(), touchesChanged_.end(), e.id) != touchesChanged_.end();
    if (it == touches_.end()) {
        if (e.phase == TouchPhase::Began) {
            touches_.push_back({e.id, e.position, {}, TouchPhase::Began});
            touchesChanged_.push_back(e.id);
        }
        return true;
    }
    // An ended touch stays listed until the next sample, so a new Began reusing its id waits here
    // and then starts a fresh touch.
    if (changed) return false;
    if (e.phase == TouchPhase::Stationary) return true;
    // Deltas add up from the last position: moves from (0, 0) to (3, 0) and on to (5, 0) give (3,
    // 0) + (2, 0) = (5, 0).
    it->delta = it->delta + (e.position - it->position);
    if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) {
        it->phase = e.phase;
        touchesChanged_.push_back(e.id);
    } else if (!(e.position == it->position)) {
        it->phase = TouchPhase::Moved;
    }
    it->position = e.position;
    return true;
}

// Uses find() so that asking about an unknown name reads false without adding an entry. The member
// pointer picks which flag to return.
bool Input::read(const EdgeMap& map, std::string_view name, bool Edges::*field) {
    auto it = map.find(name);
    return it != map.end() && it->second.*field;
}

bool Input::getKey(std::string_view name) const {
    return read(keys_, lowercase(name), &Edges::held);
}
bool Input::getKeyDown(std::string_view name) const {
    return read(keys_, lowercase(name), &Edges::down);
}
bool Input::getKeyUp(std::string_view name) const {
    return read(keys_, lowercase(name), &Edges::up);
}

bool Input::anyKey() const {
    return std::any_of(keys_.begin(), keys_.end(), [](const auto& k) { return k.second.held; });
}
bool Input::anyKeyDown() const {
    return std::any_of(keys_.begin(), keys_.end(), [](const auto& k) { return k.second.down; });
}

float Input::getAxis(std::string_view name) const {
    const bool bounded = name == "Horizontal" || name == "Vertical";
    // An override of 2.5 reads 1 on "Horizontal" but 2.5 on "Mouse X", where neither the clamp nor
    // the mouse scale applies.
    if (auto it = axisOverrides_.find(name); it != axisOverrides_.end())
        return bounded ? std::clamp(it->second, -1.0f, 1.0f) : it->second;
    if (name == "Horizontal") return keyAxis(*this, "right", "d", "left", "a");
    if (name == "Vertical") return keyAxis(*this, "up", "w", "down", "s");
    if (name == "Mouse X") return pointerDelta_.x * mouseAxisScale_;
    if (name == "Mouse Y") return pointerDelta_.y * mouseAxisScale_;
    if (name == "Mouse ScrollWheel") return scroll_;
    return 0;
}

void Input::setAxisOverride(std::string_view name, float value) {
    axisOverrides_.insert_or_assign(std::string(name), value);
}

void Input::clearAxisOverride(std::string_view name) {
    if (auto it = axisOverrides_.find(name); it != axisOverrides_.end()) axisOverrides_.erase(it);
}

bool Input::hasAxisOverride(std::string_view name) const {
    return axisOverrides_.find(name) != axisOverrides_.end();
}

bool Input::getMouseButton(int button) const {
    // mouseKey() already builds lowercase names, so the lookup can skip lowercase().
    return read(keys_, mouseKey(button), &Edges::held);
}
bool Input::getMouseButtonDown(int button) const {
    return read(keys_, mouseKey(button), &Edges::down);
}
bool Input::getMouseButtonUp(int button) const {
    return read(keys_, mouseKey(button), &Edges::up);
}

std::optional<Touch> Input::touch(int id) const {
    for (const Touch& t : touches_)
        if (t.id == id) return t;
    return std::nullopt;
}

bool Input::getButton(std::string_view name) const {
    return read(buttons_, name, &Edges::held);
}
bool Input::getButtonDown(std::string_view name) const {
    return read(buttons_, name, &Edges::down);
}
bool Input::getButtonUp(std::string_view name) const {
    return read(buttons_, name, &Edges::up);
}

void Input::queueKey(std::string_view name, bool down) {
    // Names are lowercased on the way in because the getters look them up in lowercase; a
    // mixed-case entry in keys_ would never be found.
    Event e{EventKind::Key, lowercase(name)};
    e.down = down;
    queued_.push_back(std::move(e));
}

void Input::queuePointer(Vec2 position) {
    Event e{EventKind::PointerMove, {}};
    e.position = position;
    queued_.push_back(std::move(e));
}

void Input::queuePointerButton(int button, bool down) {
    queueKey(mouseKey(button), down);
}

void Input::queueScroll(float amount) {
    Event e{EventKind::Scroll, {}};
    e.amount = amount;
    queued_.push_back(std::move(e));
}

void Input::queueTouch(int id, TouchPhase phase, Vec2 position) {
    Event e{EventKind::Touch, {}};
    e.id = id;
    e.phase = phase;
    e.position = position;
    queued_.push_back(std::move(e));
}

void Input::queueVirtualButton(std::string_view name, bool down) {
    // Unlike keys, the name is stored as given, since the button getters compare it exactly.
    Event e{EventKind::VirtualButton, std::string(name)};
    e.down = down;
    queued_.push_back(std::move(e));
}

void Input::queueAxis(std::string_view name, std::optional<float> value) {
    Event e{EventKind::Axis, std::string(name)};
    e.axis = value;
    queued_.push_back(std::move(e));
}

}  // namespace fw
