/*
 * Splits a frame's main-thread time with one running mark: each boundary charges the time since
 * the last one to whatever was current, then moves the mark. The frame loop calls beginFrame, then
 * step at every change of step, with enter, switchTo and leave nested inside, and endFrame last.
 * endFrame turns the nanosecond totals into a record in microseconds, hands it to the sinks and
 * keeps it among the recent ones. With no clock set, beginFrame leaves measuring_ false and the
 * other calls of the loop return at once.
 */
#include "platform/core/frame_profile.h"

#include <algorithm>

namespace fw {

std::string_view frameStepName(FrameStep step) {
    // Indexed by the enum's value, so the order must follow FrameStep. A missing entry would still
    // compile and give an empty name.
    static constexpr std::array<std::string_view, kFrameSteps> names = {
        "scenes",   "input",         "network",      "gifs", "physics", "starts",      "updates",
        "routines", "delayed calls", "late updates", "gui",  "draw",    "end of frame"};
    return names[static_cast<std::size_t>(step)];
}

std::string_view causeKindName(CauseKind kind) {
    switch (kind) {
        case CauseKind::Step:
            return "step";
        case CauseKind::SceneLoad:
            return "scene load";
        case CauseKind::Component:
            return "component";
        case CauseKind::Routine:
            return "routine";
        case CauseKind::DelayedCall:
            return "delayed call";
    }
    return "step";
}

std::string FrameCause::label() const {
    return std::string(causeKindName(kind)) + " " + name;
}

void FrameProfile::start(std::unique_ptr<WorkClock> clock) {
    if (!clock_) clock_ = std::move(clock);
}

// The sinks, the frame clock and the recent records stay, so slowestRecent still answers
// afterwards.
void FrameProfile::stop() {
    clock_.reset();
    measuring_ = false;
    open_.clear();
}

void FrameProfile::setFrameClock(std::unique_ptr<WorkClock> clock) {
    frameClock_ = std::move(clock);
}

void FrameProfile::addSink(std::function<void(const FrameRecord&)> sink) {
    sinks_.push_back(std::move(sink));
}

std::vector<FrameRecord> FrameProfile::slowestRecent(double seconds, std::size_t count) const {
    std::vector<FrameRecord> out;
    if (recent_.empty()) return out;
    // The window ends at the newest record, not at the present: with the newest at 12.0 s and
    // `seconds` 5, records from 7.0 s on count. The 1e-9 below keeps one lying on the edge despite
    // rounding.
    const double from = recent_.back().realTime - seconds;
    for (const FrameRecord& r : recent_)
        if (r.realTime + 1e-9 >= from) out.push_back(r);
    // Stable, so frames of equal work stay oldest first.
    std::stable_sort(out.begin(), out.end(), [](const FrameRecord& a, const FrameRecord& b) {
        return a.workMicros > b.workMicros;
    });
    if (out.size() > count) out.resize(count);
    return out;
}

void FrameProfile::beginFrame(FrameStep first) {
    if (!clock_) return;
    measuring_ = true;
    stepNs_.fill(0);
    ownNs_.fill(0);
    costs_.clear();
    open_.clear();
    step_ = first;
    // Equal marks give a draw time of zero in a frame that has no Draw step.
    drawStart_ = drawEnd_ = 0;
    if (frameClock_) frameStart_ = frameClock_->nowNs();
    // Read last, so the resetting above is not charged to the first step.
    mark_ = clock_->nowNs();
}

// Must run before step_ or open_ changes, since it charges the elapsed time to their current
// values.
void FrameProfile::charge(std::int64_t now) {
    const std::int64_t d = now - mark_;
    mark_ = now;
    stepNs_[static_cast<std::size_t>(step_)] += d;
    // What the drawing hook calls is not the frame's work and names no cause.
    if (open_.empty() || step_ == FrameStep::Draw)
        ownNs_[static_cast<std::size_t>(step_)] += d;
    else
        costs_[open_.back()].ns += d;
}

void FrameProfile::step(FrameStep next) {
    if (!measuring_) return;
    charge(clock_->nowNs());
    // The frame clock is read after the charge, so the cost of reading it falls to the next step.
    // drawEnd_ is set only on leaving Draw, so another step must follow Draw before endFrame.
    if (frameClock_ && (next == FrameStep::Draw || step_ == FrameStep::Draw))
        (next == FrameStep::Draw ? drawStart_ : drawEnd_) = frameClock_->nowNs();
    step_ = next;
}

// Gives an index, not a reference, because costs_ may reallocate while open_ still points into it.
// A null key matches by name, and only among entries without a key.
std::size_t FrameProfile::costIndex(CauseKind kind, const void* key, std::string_view name) {
    for (std::size_t i = 0; i < costs_.size(); ++i) {
        const Cost& c = costs_[i];
        if (c.kind == kind && (key ? c.key == key : (!c.key && c.name == name))) return i;
    }
    costs_.push_back({kind, key, std::string(name), 0});
    return costs_.size() - 1;
}

void FrameProfile::enter(CauseKind kind, const void* key, std::string_view name) {
    if (!measuring_) return;
    charge(clock_->nowNs());
    open_.push_back(costIndex(kind, key, name));
}

void FrameProfile::leave() {
    if (!measuring_ || open_.empty()) return;
    charge(clock_->nowNs());
    open_.pop_back();
}

// Replaces the top entry, so one leave() closes a whole run of switches. For callbacks of types A,
// A, A, B the clock is read on entering A and again at B; the repeats cost a comparison.
void FrameProfile::switchTo(CauseKind kind, const void* key, std::string_view name) {
    if (!measuring_) return;
    if (open_.empty()) return enter(kind, key, name);
    const Cost& top = costs_[open_.back()];
    if (top.kind == kind && (key ? top.key == key : (!top.key && top.name == name))) return;
    // `top` must not be used from here on: costIndex may grow costs_ and move its entries.
    charge(clock_->nowNs());
    open_.back() = costIndex(kind, key, name);
}

void FrameProfile::endFrame(std::uint64_t frame, double time, double realTime) {
    if (!measuring_) return;
    charge(clock_->nowNs());
    measuring_ = false;
    open_.clear();

    FrameRecord r;
    r.frame = frame;
    r.time = time;
    r.realTime = realTime;
    std::int64_t work = 0;
    for (std::size_t i = 0; i < kFrameSteps; ++i) {
        r.steps[i] = double(stepNs_[i]) * 1e-3;
        // Steps of 300 and 400 µs with 2000 µs of drawing make 700 µs of work.
        if (i != static_cast<std::size_t>(FrameStep::Draw)) work += stepNs_[i];
    }
    r.workMicros = double(work) * 1e-3;
    r.drawMicros = r.steps[static_cast<std::size_t>(FrameStep::Draw)];
    // Here work is the whole span less drawing: 9000 µs with 2000 µs of drawing gives 7000. The
    // steps still come from the other clock, so they need not add up to it.
    if (frameClock_) {
        const std::int64_t draw = drawEnd_ - drawStart_;
        r.drawMicros = double(draw) * 1e-3;
        r.workMicros = double(frameClock_->nowNs() - frameStart_ - draw) * 1e-3;
    }

    // A step's time that no cause inside it took is the step's own (input, transfers,
    // physics, ...) and competes with the causes. Only the few largest are named.
    for (std::size_t i = 0; i < kFrameSteps; ++i)
        if (ownNs_[i] > 0 && i != static_cast<std::size_t>(FrameStep::Draw))
            costs_.push_back({CauseKind::Step, nullptr,
                              std::string(frameStepName(static_cast<FrameStep>(i))), ownNs_[i]});
    const std::size_t kept = std::min(kCausesKept, costs_.size());
    std::partial_sort(costs_.begin(), costs_.begin() + std::ptrdiff_t(kept), costs_.end(),
                      [](const Cost& a, const Cost& b) { return a.ns > b.ns; });
    // The order is descending, so the first zero cost ends the list. The names can be moved out
    // because beginFrame clears costs_.
    for (std::size_t i = 0; i < kept && costs_[i].ns > 0; ++i)
        r.causes.push_back(
            {costs_[i].kind, std::move(costs_[i].name), double(costs_[i].ns) * 1e-3});
    // The sinks run before the record is stored, so recent() does not yet hold this frame when
    // they are called.
    for (auto& sink : sinks_) sink(r);
    recent_.push_back(std::move(r));
    while (!recent_.empty() && recent_.front().realTime < realTime - kRecentSeconds - 1e-9)
        recent_.pop_front();
}

}  // namespace fw
