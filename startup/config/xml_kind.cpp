/*
 * Supplies the kind names in enumerator order: index 2 is "AGlobal".
 */
#include "startup/config/xml_kind.h"

std::span<const char* const> fwEnumNames(XML) {
    static constexpr const char* kNames[] = {"Local", "Global", "AGlobal"};
    return kNames;
}
