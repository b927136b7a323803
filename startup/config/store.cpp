/*
 * Publishes the store classes to the registry, puts their fields back to defaults and rebuilds
 * placement order lists. The .inc field lists are expanded once per purpose under a different
 * KZV_FIELD, so registration and reset cover the same fields. Operations from other modules meet a
 * type's registration in LateOps: they run at once when its builder exists and wait in a queue
 * otherwise.
 */
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/register.h"
#include "startup/cipher/pass_phrase.h"
#include "startup/config/agame_utils.h"
#include "startup/config/late_registration.h"
#include "startup/config/optional_codec.h"
#include "startup/config/quorvane_ads.h"
#include "startup/config/xml_kind.h"

namespace {

// Operations added to a type from other modules, before or after the type registered itself.
template <class T>
struct LateOps {
    std::optional<fw::TypeBuilder<T>> builder;
    std::vector<void (*)(fw::TypeBuilder<T>&)> pending;
};

// The function-local static is built at first use, so it is ready for whichever module's static
// initialiser gets here first.
template <class T>
LateOps<T>& lateOps() {
    static LateOps<T> ops;
    return ops;
}

template <class T>
void openForLateOps(fw::TypeBuilder<T>& r) {
    LateOps<T>& ops = lateOps<T>();
    // Once the builder is stored, later additions run directly; those queued earlier are then
    // applied in arrival order.
    ops.builder.emplace(r);
    for (auto describe : ops.pending) describe(*ops.builder);
    ops.pending.clear();
}

template <class T>
void addLateOps(void (*describe)(fw::TypeBuilder<T>&)) {
    LateOps<T>& ops = lateOps<T>();
    if (ops.builder)
        describe(*ops.builder);
    else
        ops.pending.push_back(describe);
}

}  // namespace

std::string AGameUtils::Cipher_Passwords() {
    return cipherPasswords();
}

FW_REGISTER(AGameUtils, "AGameUtils") {
#define KZV_FIELD(Type, Name, ...) r.staticField(#Name, &AGameUtils::Name);
#include "startup/config/agame_utils_fields.inc"
#undef KZV_FIELD
    openForLateOps(r);
}

namespace KzvAdSdk {

void addStaticOps(void (*describe)(fw::TypeBuilder<QuorvaneAds>&)) {
    addLateOps(describe);
}
void addStaticOps(void (*describe)(fw::TypeBuilder<AGameUtils>&)) {
    addLateOps(describe);
}

void QuorvaneAds::setdata_orderstring(int mp_id, std::string settempadorderstring) {
    std::vector<ADNetwork>& list = ni.idnetowrk.adnetwork;
    // Dropping the placement's old entries first makes a repeated call replace the list instead of
    // extending it; other placements keep theirs.
    std::erase_if(list, [mp_id](const ADNetwork& entry) { return entry.mp_id == mp_id; });
    std::string_view rest = settempadorderstring;
    for (int order = 0;; ++order) {
        const auto comma = rest.find(',');
        // "fb,admob" adds "fb" with order 0 and "admob" with order 1. Tokens are not trimmed, and
        // an empty string still adds one entry with an empty name.
        ni.addata(mp_id, std::string(rest.substr(0, comma)), order);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
}

void resetConfigurationStore() {
// The type_identity_t wrapper lets any type spelling be used in a call-style cast, and an empty
// default list yields the zero or empty value.
#define KZV_FIELD(Type, Name, ...) AdIDs::Name = std::type_identity_t<Type>(__VA_ARGS__);
#include "startup/config/ad_ids_fields.inc"
#undef KZV_FIELD
#define KZV_FIELD(Type, Name, ...) QuorvaneAds::Name = std::type_identity_t<Type>(__VA_ARGS__);
#define KZV_HIDDEN KZV_FIELD
#include "startup/config/quorvane_ads_fields.inc"
#undef KZV_HIDDEN
#undef KZV_FIELD
#define KZV_FIELD(Type, Name, ...) AGameUtils::Name = std::type_identity_t<Type>(__VA_ARGS__);
#include "startup/config/agame_utils_fields.inc"
#undef KZV_FIELD
    // The kind is kept outside the field lists, so it needs its own reset; otherwise the next
    // document would be read under the kind the last walk reached.
    currentXmlType() = XML::Local;
}

FW_REGISTER(AdIDs, "AdIDs") {
#define KZV_FIELD(Type, Name, ...) r.staticField(#Name, &AdIDs::Name);
#include "startup/config/ad_ids_fields.inc"
#undef KZV_FIELD
}

// The start-up operations of the transport are registered beside their definitions.
FW_REGISTER(QuorvaneAds, "QuorvaneAds") {
#define KZV_FIELD(Type, Name, ...) r.staticField(#Name, &QuorvaneAds::Name);
#define KZV_HIDDEN(Type, Name, ...) r.classState(#Name, &QuorvaneAds::Name);
#include "startup/config/quorvane_ads_fields.inc"
#undef KZV_HIDDEN
#undef KZV_FIELD
    r.staticOp("temp_parsingxml", &QuorvaneAds::temp_parsingxml);
    r.staticOp("setDataObj", &QuorvaneAds::setDataObj);
    r.staticOp("setdata_orderstring", &QuorvaneAds::setdata_orderstring);
    r.staticOp("resetConfigurationStore", &resetConfigurationStore);
    openForLateOps(r);
}

}  // namespace KzvAdSdk
