/*
 * Stores a document's text in dataObj and runs the schema walk on it; isDataRead keeps setDataObj
 * from loading a second one.
 */
#include <string>
#include <utility>

#include "startup/config/document_parser.h"
#include "startup/config/quorvane_ads.h"
#include "startup/config/xml_kind.h"
#include "startup/transport/utils_kzv_sdk.h"

namespace KzvAdSdk {

bool QuorvaneAds::temp_parsingxml(std::string text) {
    dataObj = std::move(text);
    return ParseJson();
}

bool QuorvaneAds::setDataObj(std::string text) {
    // Comes before the halt test, so a Global document may replace one already read even while
    // everything is halted.
    if (currentXmlType() == XML::Global) isDataRead = false;
    if (HaltEverything) return true;
    UtilsKzvSdk::Log("Setting Data for Parsing.");
    if (isDataRead) {
        UtilsKzvSdk::Log("Data Already Set...");
        return true;
    }
    dataObj = std::move(text);
    isDataRead = true;
    if (!ParseJson()) return false;
    UtilsKzvSdk::Log("Successfully Read::::");
    return true;
}

bool QuorvaneAds::ParseJson() {
    if (!dataObj) return false;
    return walkConfigurationDocument(*dataObj).complete;
}

}  // namespace KzvAdSdk
