// A configuration document walked as the game's parser walks it. The first byte picks the kind
// (0 local, 1 global, 2 account); the rest is the decrypted document text.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/world.h"
#include "startup/config/document_parser.h"
#include "startup/config/quorvane_ads.h"
#include "startup/config/xml_kind.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One world for the whole run: the walk logs through it.
    static fw::World* world = new fw::World();
    (void)world;
    if (size == 0) return 0;
    const XML kinds[] = {XML::Local, XML::Global, XML::AGlobal};
    KzvAdSdk::resetConfigurationStore();
    currentXmlType() = kinds[data[0] % 3];
    if (currentXmlType() != XML::Local) KzvAdSdk::QuorvaneAds::isadIDS_loadcounter = 2;
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::size_t fields = 0;
    KzvAdSdk::walkConfigurationDocument(
        text, [&fields](std::string_view, std::string_view) { ++fields; });
    KzvAdSdk::resetConfigurationStore();
    return 0;
}
