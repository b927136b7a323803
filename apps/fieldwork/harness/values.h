#pragma once
// Values, durations and comparisons as scripts write them:
//   numbers 3, -2.5, 1e3 · true / false · "text" · none · lists [1, 2, 3] · references @Path and
//   @Path:Type · any other bare word is text (enumeration names, paths).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "apps/fieldwork/harness/script.h"
#include "platform/core/value.h"

namespace fw::harness {

struct Duration {
    bool inFrames = false;
    double seconds = 0;        // When !inFrames.
    std::uint64_t frames = 0;  // When inFrames.
};

inline constexpr double kMaxRunSeconds = 24 * 3600.0;
inline constexpr std::uint64_t kMaxRunFrames = 10'000'000;

// "5s", "1.5s", "250ms", "30f"; nullopt (with `why`) for anything else, negative or too long.
std::optional<Duration> parseDuration(std::string_view text, std::string& why);

// The whole text as a number: an integer when it has no fraction or exponent.
std::optional<Value> parseNumber(std::string_view text);

// Turns "@Path" or "@Path:Type" (without the '@') into a reference value, or nullopt with `why`.
using RefResolver = std::function<std::optional<Value>(std::string_view ref, std::string& why)>;

// A script word as a value. Without a resolver references stay text: their path.
std::optional<Value> parseValue(const Token& token, const RefResolver& resolver, std::string& why);

// Whether an observed value is what the script expects: numbers within 1e-4 (or one part in a
// million when larger), lists and vectors element by element, everything else by display text.
bool matchesExpected(const Value& actual, const Value& expected);

}  // namespace fw::harness
