/*
 * Serves the registry and the log lines from one name table.
 */
#include "ads/callpoints/ad_type_names.h"

#include <array>
#include <cstddef>

namespace {
// The enumerator's value is the index, so this order must match AdType.
constexpr std::array<const char*, 3> kAdTypeNames = {"SELECTION", "GP", "EXIT"};
}

std::span<const char* const> fwEnumNames(AdsMainManagerController::AdType) {
    return kAdTypeNames;
}

std::string_view adTypeName(AdsMainManagerController::AdType type) {
    auto i = static_cast<std::size_t>(type);
    return i < kAdTypeNames.size() ? kAdTypeNames[i] : std::string_view{};
}
