#pragma once
// Ad unit identifiers of every network and placement, the native popup's texts and the ad
// delay: process-wide, filled by the document walk, read by the ad code. The fields and their
// defaults are listed in ad_ids_fields.inc; a string that no document has set is none.

#include <optional>
#include <string>
#include <type_traits>

#include "startup/config/store_defaults.h"

namespace KzvAdSdk {

class AdIDs {
  public:
#define KZV_FIELD(Type, Name, ...) \
    static inline Type Name = std::type_identity_t<Type>(__VA_ARGS__);
#include "startup/config/ad_ids_fields.inc"
#undef KZV_FIELD
};

}  // namespace KzvAdSdk
