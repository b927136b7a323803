#pragma once
// The walk over a decrypted configuration document: it loads the XML, then reads each "IDs"
// element under the document kind current when that element starts, writing the store field by
// field in document order and advancing the kind. Nothing is staged: a walk that stops keeps
// what it wrote so far and leaves the rest at the previous values. QuorvaneAds::temp_parsingxml
// runs it for the game; kzvtool check runs it with an observer that prints every field set.

#include <functional>
#include <string>
#include <string_view>

namespace KzvAdSdk {

// Called for each store field the walk sets, with its qualified name ("AdIDs.AdmobBannerID",
// "QuorvaneAds.arlistgif[0]", "Quorvanelocal.xmltype", "prefs.StartAppID") and new value.
using FieldObserver = std::function<void(std::string_view field, std::string_view value)>;

struct DocumentWalkResult {
    bool complete = false;  // Every "IDs" element was read and the final step done.
    std::string attribute;  // Where the walk stopped; empty when the text is not XML.
    std::string reason;     // Why it stopped.
};

// Loads `text` as XML and walks it, writing the store (and the kind, the console and SDK logs,
// the analytics events and the "StartAppID" preference, as the game does). Never throws.
DocumentWalkResult walkConfigurationDocument(std::string_view text,
                                             const FieldObserver& observer = {});

}  // namespace KzvAdSdk
