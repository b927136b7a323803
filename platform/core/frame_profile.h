#pragma once
// Where each frame's main-thread work goes: the time of every frame step and, within the steps,
// of each scene load, component type, routine and delayed call. Off until started; while off the
// frame loop pays one branch per step. While on, the clock is read at step boundaries, at each
// routine, delayed call and scene load, and where the component type changes along a callback
// list (lists run in creation order, and objects of one kind are mostly made together).
//
// Every stretch of time goes to whatever is innermost at that moment, so the costs add up to
// the frame's work: a scene load's creation callbacks count to the load, a template copy made
// by a component's update to that component's type.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/time.h"

namespace fw {

// The frame's steps as the profile splits them (engine contract order). Draw is the drawing
// hook: it is kept apart and is not the frame's work.
enum class FrameStep : std::uint8_t {
    Scenes,
    Input,
    Network,
    Gifs,
    Physics,
    Starts,
    Updates,
    Routines,
    DelayedCalls,
    LateUpdates,
    Gui,
    Draw,
    EndOfFrame,
};
inline constexpr std::size_t kFrameSteps = 13;
std::string_view frameStepName(FrameStep step);  // "scenes", "updates", ...

enum class CauseKind : std::uint8_t { Step, SceneLoad, Component, Routine, DelayedCall };
std::string_view causeKindName(CauseKind kind);  // "step", "scene load", "component", ...

// One thing that took part of a frame's work.
struct FrameCause {
    CauseKind kind = CauseKind::Step;
    std::string name;  // The step, scene, component type, "Type.Routine" or "Type.Op".
    double micros = 0;
    std::string label() const;  // "component Crop_Entity".
};

struct FrameRecord {
    std::uint64_t frame = 0;
    double time = 0;        // Game time at the frame's start.
    double realTime = 0;    // Real time at the frame's start.
    double workMicros = 0;  // Every step but drawing.
    double drawMicros = 0;  // The drawing hook.
    std::array<double, kFrameSteps> steps{};
    std::vector<FrameCause> causes;  // The largest few, largest first.

    const FrameCause* dominant() const { return causes.empty() ? nullptr : &causes.front(); }
};

class FrameProfile {
  public:
    static constexpr std::size_t kCausesKept = 3;
    static constexpr double kRecentSeconds = 5;  // Real time the recent records cover.

    bool started() const { return clock_ != nullptr; }
    // Measures from the next frame on; a second start keeps the first clock.
    void start(std::unique_ptr<WorkClock> clock);
    void stop();  // Between frames.
    // Whole frames only, from `clock` (read at the frame's start and end and around the drawing
    // hook): the records' work and draw times come from it, the causes from the profile's own
    // clock. For a thread CPU clock, too slow to read at every step but exact for frames.
    void setFrameClock(std::unique_ptr<WorkClock> clock);
    bool measuring() const { return measuring_; }

    // Receives each frame's record as the frame ends.
    void addSink(std::function<void(const FrameRecord&)> sink);
    // The records of the last kRecentSeconds of real time, oldest first.
    const std::deque<FrameRecord>& recent() const { return recent_; }
    // The `count` costliest of the records no older than `seconds` of real time, costliest first.
    std::vector<FrameRecord> slowestRecent(double seconds, std::size_t count) const;

    // --- the frame loop ---
    void beginFrame(FrameStep first);
    void step(FrameStep next);  // The current step ends, `next` begins.
    void endFrame(std::uint64_t frame, double time, double realTime);

    // Charges the time until leave() to (kind, name). `key` (may be null) is a stable identity
    // compared instead of the name: a component type's registration.
    void enter(CauseKind kind, const void* key, std::string_view name);
    void leave();
    // Replaces the innermost entered cause unless it already has this key.
    void switchTo(CauseKind kind, const void* key, std::string_view name);

    // Enters on construction and leaves on destruction when the profile measures; else nothing.
    class Scope {
      public:
        Scope(FrameProfile* profile, CauseKind kind, std::string_view name,
              const void* key = nullptr)
            : p_(profile && profile->measuring_ ? profile : nullptr) {
            if (p_) p_->enter(kind, key, name);
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ~Scope() {
            if (p_) p_->leave();
        }

      private:
        FrameProfile* p_;
    };

  private:
    struct Cost {
        CauseKind kind;
        const void* key;
        std::string name;
        std::int64_t ns;
    };
    std::size_t costIndex(CauseKind kind, const void* key, std::string_view name);
    void charge(std::int64_t now);

    std::unique_ptr<WorkClock> clock_;
    std::unique_ptr<WorkClock> frameClock_;
    std::int64_t frameStart_ = 0, drawStart_ = 0, drawEnd_ = 0;
    std::vector<std::function<void(const FrameRecord&)>> sinks_;
    std::deque<FrameRecord> recent_;
    bool measuring_ = false;

    std::int64_t mark_ = 0;
    FrameStep step_ = FrameStep::Scenes;
    std::array<std::int64_t, kFrameSteps> stepNs_{};
    std::array<std::int64_t, kFrameSteps> ownNs_{};  // Time no entered cause took.
    std::vector<Cost> costs_;                        // This frame's, in first-seen order.
    std::vector<std::size_t> open_;  // Entered causes, innermost last (indices into costs_).
};

}  // namespace fw
