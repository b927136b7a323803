/*
 * Reads the system clock once and derives both the UTC milliseconds and the local offset from that
 * one instant.
 */
#include "platform/device/calendar.h"

#include <chrono>
#include <ctime>

namespace fw {

CalendarTime systemCalendarNow() {
    auto now = std::chrono::system_clock::now();
    CalendarTime t;
    t.unixMilliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    // tm_gmtoff is in seconds: 19800 gives 330 minutes. If the conversion fails, the offset stays
    // 0.
    if (localtime_r(&seconds, &local)) t.utcOffsetMinutes = static_cast<int>(local.tm_gmtoff / 60);
    return t;
}

}  // namespace fw
