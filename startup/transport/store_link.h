#pragma once
// Links to the platform store: the "market" URI the phone's store app opens, and the store's web
// page. Query values are percent-encoded, so a value cannot add keys or change the path.

#include <string>
#include <string_view>

namespace kzvstore {

// Percent-encodes every byte but letters, digits, "-", ".", "_", "~" and ":".
std::string encodeQueryValue(std::string_view value);

// "market://PATH?KEY=VALUE", e.g. marketLink("details", "id", "com.a.b").
std::string marketLink(std::string_view path, std::string_view key, std::string_view value);

// The store's web page: "https://play.google.com" + PATH + "?KEY=VALUE" (PATH starts with "/").
std::string storeWebLink(std::string_view path, std::string_view key, std::string_view value);

}  // namespace kzvstore
