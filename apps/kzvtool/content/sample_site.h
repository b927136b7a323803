#pragma once
// The sample publisher site: the game it is made for, the server it names, the games it
// promotes and where each file lives on the server.
//
// Server layout, relative to the server URL (and to DIR/server of the sample tree):
//   config/<game id>/account.xml   the account document ("AUR" of the local document)
//   config/<game id>/global.xml    the global document ("UR")
//   promo/icons/<package>.png      still icons ("PackageA" ... "PackageJ")
//   promo/gifs/<package>.gif       animated promotions ("GICONUR" ... "GICONUR_I")
//   promo/full/<package>.png       full-screen pictures ("FullInsterUR_A" ... "FullInsterUR_J")

#include <string>
#include <string_view>
#include <vector>

namespace kzv {

inline constexpr std::string_view kDefaultGameId = "Fieldwork";
// The address the sample documents give the server when none is asked for: the port that the
// game's embedded content server tries first.
inline constexpr std::string_view kDefaultServerUrl = "http://127.0.0.1:47800";

struct Promotion {
    std::string package;  // The promoted game's package name: the file name of each of its URLs.
    std::string title;    // Shown in the native dialog popup.
    float hue = 0;        // Colour theme of its pictures, in degrees.
};

// The ten promoted games, in the order of "PackageA" ... "PackageJ".
const std::vector<Promotion>& samplePromotions();

struct SampleSite {
    std::string serverUrl;  // Without a trailing "/".
    std::string gameId;

    std::string accountPath() const;  // "config/<game id>/account.xml"
    std::string globalPath() const;
    static std::string iconPath(const Promotion& p);
    static std::string gifPath(const Promotion& p);
    static std::string fullScreenPath(const Promotion& p);

    std::string url(std::string_view path) const { return serverUrl + "/" + std::string(path); }
};

// Whether a server URL is usable: "http://" or "https://", a host, no query, fragment, quote
// or blank. A trailing "/" is allowed (and dropped by the caller).
bool validServerUrl(std::string_view url);

// Whether a game id is usable as a file-name prefix: letters, digits, "_" and "-", 1 to 64.
bool validGameId(std::string_view id);

}  // namespace kzv
