#pragma once
// The wall calendar: the date and time of day where the device is. Game code that needs a date
// (a per-install identifier, a daily reward) asks the device for it, so tests set it; game time
// never comes from here.

#include <cstdint>
#include <functional>

namespace fw {

struct CalendarTime {
    std::int64_t unixMilliseconds = 0;  // Since 1970-01-01 00:00 UTC.
    int utcOffsetMinutes = 0;           // Local time minus UTC.
};

CalendarTime systemCalendarNow();  // The operating system's calendar clock: the only read of it.

using CalendarSource = std::function<CalendarTime()>;

}  // namespace fw
