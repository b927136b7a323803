/*
 * Reads the platform's clocks: the steady clock for frame deltas and elapsed work time, and the
 * thread's CPU clock for time spent running.
 */
#include <time.h>

#include <chrono>

#include "platform/core/time.h"

namespace fw {

namespace {
std::int64_t steadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

RealClock::RealClock() : last_ns_(steadyNs()) {}

double RealClock::nextDelta() {
    std::int64_t now = steadyNs();
    double d = static_cast<double>(now - last_ns_) * 1e-9;
    last_ns_ = now;
    // The first call reports a nominal 1/60 s; last_ns_ is already updated, so the second measures
    // from here.
    if (first_) {
        first_ = false;
        return 1.0 / 60.0;
    }
    return d;
}

std::int64_t MonotonicWorkClock::nowNs() {
    return steadyNs();
}

std::int64_t ThreadCpuClock::nowNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

}  // namespace fw
