#pragma once
// The plain XML of the sample configuration documents. Each has one "IDs" element under the
// root "KzvAdSdk" with the attributes its kind reads, in the order the game reads them; every
// URL in them points under the site's server URL.
//
// What they switch on: house ads ("BackFillEnabled", icons, GIFs and full-screen pictures of
// the ten sample promotions), the native dialog popup with a three-game list, the full-screen
// home ad, native ad fills on every place, daily and welcome rewards, and an explicit network
// order for each of the nine placements.

#include <string>

#include "apps/kzvtool/content/sample_site.h"

namespace kzv {

std::string localDocument(const SampleSite& site);    // Shipped as <game id>UserDetails.xml.
std::string accountDocument(const SampleSite& site);  // Served at site.accountPath().
std::string globalDocument(const SampleSite& site);   // Served at site.globalPath().

}  // namespace kzv
