#pragma once
// The calendar moment behind the per-install identifier. It is read once per install; tests set
// their own source.

#include <cstdint>
#include <functional>
#include <string>

struct CalendarMoment {
    std::int64_t localMilliseconds = 0;  // Local time since 0001-01-01 00:00, in milliseconds.
    int utcYear = 1, utcMonth = 1, utcDay = 1, utcHour = 0, utcMinute = 0;  // Month 1 to 12.
};

using InstallMomentSource = std::function<CalendarMoment()>;

// The source getUniqueID reads; by default the device's wall calendar (fw::Device::calendarNow).
InstallMomentSource& installClock();

// The identifier text: the local milliseconds in decimal, then the UTC time as
// "HH:mm dd MMMM,yyyy" (24-hour clock, full English month name).
std::string installIdentifierText(const CalendarMoment& moment);
