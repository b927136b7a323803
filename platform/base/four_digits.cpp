#include "platform/base/four_digits.h"

#include <cstdio>

namespace fw {

std::string fourDigits(std::int64_t value) {
    // The magnitude unsigned: negating the most negative value overflows as a signed number.
    const auto magnitude =
        value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : std::uint64_t(value);
    char buf[32];
    std::snprintf(buf, sizeof buf, value < 0 ? "-%04llu" : "%04llu",
                  static_cast<unsigned long long>(magnitude));
    return buf;
}

}  // namespace fw
