#include <chrono>

#include "platform/core/time.h"

namespace fw {

namespace {
std::int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

RealClock::RealClock() : last_ns_(nowNs()) {}

double RealClock::nextDelta() {
    std::int64_t now = nowNs();
    double d = static_cast<double>(now - last_ns_) * 1e-9;
    last_ns_ = now;
    if (first_) {
        first_ = false;
        return 1.0 / 60.0;
    }
    return d;
}

}  // namespace fw
