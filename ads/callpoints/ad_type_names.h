#pragma once
// Names of the interstitial placement kinds, so AdType is a field and argument type of the
// registry ("SELECTION", "GP", "EXIT") and reads as its name in log lines.

#include <span>
#include <string_view>

#include "ads/mediation/ads_main_manager_controller.h"

// Found by argument-dependent lookup: the enumeration's enclosing class is in this namespace.
std::span<const char* const> fwEnumNames(AdsMainManagerController::AdType);

// The name of `type`; empty for a value outside the three kinds.
std::string_view adTypeName(AdsMainManagerController::AdType type);
