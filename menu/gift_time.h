#pragma once
// The stored form of the next gift time: a 64-bit signed integer in decimal text whose low 62
// bits are 100-nanosecond ticks since 0001-01-01 00:00:00 and whose top 2 bits are a kind
// (0 unspecified, 1 UTC, 2 local). A local time is stored as its UTC ticks with kind 2 and read
// back as local time; an unspecified one holds wall-clock ticks of the device's zone.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace GiftTime {

enum class Kind : std::uint64_t { Unspecified = 0, Utc = 1, Local = 2 };

inline constexpr std::int64_t kTicksPerMillisecond = 10'000;
inline constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01.

// `unixMilliseconds` (UTC) as the signed 64-bit form of `kind` (`utcOffsetMinutes` is needed
// only for Unspecified).
std::int64_t Encode(std::int64_t unixMilliseconds, Kind kind, int utcOffsetMinutes = 0);
// The UTC instant (unix milliseconds) of a stored form; `utcOffsetMinutes` places an
// unspecified one.
std::int64_t DecodeUnixMilliseconds(std::int64_t binary, int utcOffsetMinutes);
Kind KindOf(std::int64_t binary);

// Decimal text of the form, and back; empty for anything but an optional sign and digits that
// fit in 64 bits.
std::string ToText(std::int64_t binary);
std::optional<std::int64_t> FromText(std::string_view text);

}  // namespace GiftTime
