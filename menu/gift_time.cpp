/*
 * Packs an instant and its kind into one 64-bit number and unpacks it again, with decimal text as
 * the stored form. Encode and DecodeUnixMilliseconds mirror each other, so a change to one needs
 * the same change in the other.
 */
#include "menu/gift_time.h"

#include <charconv>

namespace GiftTime {

namespace {

constexpr std::uint64_t kTickMask = (std::uint64_t{1} << 62) - 1;

}  // namespace

std::int64_t Encode(std::int64_t unixMilliseconds, Kind kind, int utcOffsetMinutes) {
    std::int64_t ms = unixMilliseconds;
    if (kind == Kind::Unspecified) ms += std::int64_t{utcOffsetMinutes} * 60'000;
    auto ticks = static_cast<std::uint64_t>(kUnixEpochTicks + ms * kTicksPerMillisecond);
    // Kind 2 sets the sign bit, so local times are negative numbers: Unix time 0 becomes
    // -8602016068854775808.
    std::uint64_t bits = (ticks & kTickMask) | (static_cast<std::uint64_t>(kind) << 62);
    return static_cast<std::int64_t>(bits);
}

Kind KindOf(std::int64_t binary) {
    // The unsigned cast makes the shift fill with zeros; a negative value would otherwise not give
    // 2.
    return static_cast<Kind>(static_cast<std::uint64_t>(binary) >> 62);
}

std::int64_t DecodeUnixMilliseconds(std::int64_t binary, int utcOffsetMinutes) {
    auto ticks = static_cast<std::int64_t>(static_cast<std::uint64_t>(binary) & kTickMask);
    std::int64_t ms = (ticks - kUnixEpochTicks) / kTicksPerMillisecond;
    if (KindOf(binary) == Kind::Unspecified) ms -= std::int64_t{utcOffsetMinutes} * 60'000;
    return ms;
}

std::string ToText(std::int64_t binary) {
    return std::to_string(binary);
}

std::optional<std::int64_t> FromText(std::string_view text) {
    // from_chars accepts a minus but no plus sign.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Comparing ptr with end rejects trailing characters, as in "12x".
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace GiftTime
