#pragma once
// Frame time as game code reads it. Both clocks start at 0; game time is real time scaled by
// the time scale, with each frame's real delta capped.

#include <cstdint>
#include <memory>

namespace fw {

struct Time {
    static constexpr double kMaxDelta = 1.0 / 3.0;  // Longest real delta one frame may take.

    double time = 0;               // Game (scaled) time at the start of this frame.
    double unscaledTime = 0;       // Real time at the start of this frame.
    double deltaTime = 0;          // Scaled delta of this frame.
    double unscaledDeltaTime = 0;  // Real delta of this frame, capped at kMaxDelta.
    double timeScale = 1;          // The play switch: 0 stops game time.
    double fixedDeltaTime = 0.02;  // Length of one physics step in game time.
    double fixedTime = 0;          // Game time of the current or last physics step.
    double sceneLoadTime = 0;      // Game time when the active scene was last loaded single.
    std::uint64_t frameCount = 0;  // Index of the frame running now, or of the next one.
    bool inFrame = false;          // A frame is running.

    double timeSinceLevelLoad() const { return time - sceneLoadTime; }
    // The frame that code runs in: between frames, the one that just ended (-1 before any).
    std::int64_t currentFrame() const {
        return static_cast<std::int64_t>(frameCount) - (inFrame ? 0 : 1);
    }
};

// The source of frame deltas. Only the real clock reads the wall clock.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual double nextDelta() = 0;  // Real seconds since the previous call (first call: a step).
};

// Fixed step for tests and headless runs: every run is the same.
class SteppedClock final : public Clock {
  public:
    explicit SteppedClock(double step = 1.0 / 60.0) : step_(step) {}
    double nextDelta() override { return step_; }
    double step() const { return step_; }

  private:
    double step_;
};

// Wall clock for the desktop window.
class RealClock final : public Clock {
  public:
    RealClock();
    double nextDelta() override;

  private:
    std::int64_t last_ns_;
    bool first_ = true;
};

// Where the frame profile reads the main thread's work: nanoseconds from an arbitrary start.
class WorkClock {
  public:
    virtual ~WorkClock() = default;
    virtual std::int64_t nowNs() = 0;
};

// The monotonic clock, read in user space (a few tens of ns): the frame profile's default.
// Time the thread was preempted counts too. Like the real clock, it reads the system's clock.
class MonotonicWorkClock final : public WorkClock {
  public:
    std::int64_t nowNs() override;
};

// CPU time of the calling thread: work done, not time spent waiting or preempted by other
// processes. Exact but a system call (under a µs) per reading: for whole frames, as the
// benchmarks measure them, rather than for every step.
class ThreadCpuClock final : public WorkClock {
  public:
    std::int64_t nowNs() override;
};

}  // namespace fw
