/*
 * Converts a calendar moment into local milliseconds and UTC fields, and writes these as the
 * identifier text. The source is handed out by reference, so assigning to it changes what later
 * callers read.
 */
#include "startup/transport/install_clock.h"

#include <array>
#include <cstdio>
#include <ctime>

#include "platform/core/world.h"
#include "platform/device/device.h"

namespace {

// Days from 0001-01-01 to the given civil date of the proleptic Gregorian calendar.
std::int64_t daysFromYearOne(int year, int month, int day) {
    std::int64_t y = year - 1;
    // Days before each month in a common year; the month must be 1 to 12 to stay inside the table.
    static constexpr std::array<int, 12> kBefore{0,   31,  59,  90,  120, 151,
                                                 181, 212, 243, 273, 304, 334};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // For 1970-01-01, y is 1969: 718685 + 492 - 19 + 4 gives 719162 days.
    return y * 365 + y / 4 - y / 100 + y / 400 + kBefore[static_cast<std::size_t>(month - 1)] +
           (leap && month > 2 ? 1 : 0) + (day - 1);
}

// The moment as the identifier writes it, from the device's wall calendar.
CalendarMoment momentOf(fw::CalendarTime t) {
    auto civil = [](std::int64_t ms) {
        // Rounds down before 1970 too: -1 ms becomes second -1, where plain division would give 0.
        std::time_t seconds = static_cast<std::time_t>(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
        std::tm tm{};
        gmtime_r(&seconds, &tm);
        return tm;
    };
    // Shifting by the offset first lets the UTC conversion yield local fields without the
    // process's time zone; 330 minutes add 19,800,000 ms.
    std::int64_t localMs = t.unixMilliseconds + std::int64_t{t.utcOffsetMinutes} * 60'000;
    std::tm local = civil(localMs), utc = civil(t.unixMilliseconds);
    CalendarMoment m;
    // The last term keeps the milliseconds in 0 to 999: -1 gives 999, which matches the second
    // rounded down above.
    m.localMilliseconds =
        ((daysFromYearOne(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) * 24 +
          local.tm_hour) *
             60 +
         local.tm_min) *
            60'000 +
        std::int64_t{local.tm_sec} * 1000 + ((localMs % 1000) + 1000) % 1000;
    m.utcYear = utc.tm_year + 1900;
    m.utcMonth = utc.tm_mon + 1;
    m.utcDay = utc.tm_mday;
    m.utcHour = utc.tm_hour;
    m.utcMinute = utc.tm_min;
    return m;
}

}  // namespace

InstallMomentSource& installClock() {
    static InstallMomentSource source = [] {
        // Looked up on each call of the source, so a world created later is still used.
        fw::World* world = fw::World::currentOrNull();
        return momentOf(world ? world->device().calendarNow() : fw::systemCalendarNow());
    };
    return source;
}

std::string installIdentifierText(const CalendarMoment& m) {
    static constexpr std::array<const char*, 12> kMonths{
        "January", "February", "March",     "April",   "May",      "June",
        "July",    "August",   "September", "October", "November", "December"};
    // A month out of range is written as January, which keeps the table index valid.
    int month = m.utcMonth >= 1 && m.utcMonth <= 12 ? m.utcMonth : 1;
    char when[64];
    // 14:07 UTC on 5 March 2024 gives "14:07 05 March,2024", joined to the milliseconds without a
    // separator.
    std::snprintf(when, sizeof when, "%02d:%02d %02d %s,%04d", m.utcHour, m.utcMinute, m.utcDay,
                  kMonths[static_cast<std::size_t>(month - 1)], m.utcYear);
    return std::to_string(m.localMilliseconds) + when;
}
