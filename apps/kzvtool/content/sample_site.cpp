/*
 * Supplies the fixed promotion list, the relative paths under the server root and the checks for
 * the two values a user chooses. The paths insert the game id and package names as they are, so
 * validGameId has to pass before a path is used for a file.
 */
#include "apps/kzvtool/content/sample_site.h"

#include <cctype>

namespace kzv {

const std::vector<Promotion>& samplePromotions() {
    // Built on the first call and kept until the program ends, so references to its elements stay
    // valid.
    static const std::vector<Promotion> kPromotions = {
        {"com.fieldwork.promo.harvest", "Harvest Valley", 95},
        {"com.fieldwork.promo.orchard", "Orchard Days", 20},
        {"com.fieldwork.promo.dairy", "Dairy Meadows", 200},
        {"com.fieldwork.promo.vineyard", "Vineyard Hills", 290},
        {"com.fieldwork.promo.beekeeper", "Beekeeper", 45},
        {"com.fieldwork.promo.ricefield", "Rice Terraces", 150},
        {"com.fieldwork.promo.sawmill", "Sawmill Trucks", 30},
        {"com.fieldwork.promo.ranch", "Ranch Rider", 10},
        {"com.fieldwork.promo.greenhouse", "Greenhouse Tycoon", 120},
        {"com.fieldwork.promo.fishing", "Lake Fishing", 215},
    };
    return kPromotions;
}

std::string SampleSite::accountPath() const {
    return "config/" + gameId + "/account.xml";
}
std::string SampleSite::globalPath() const {
    return "config/" + gameId + "/global.xml";
}
std::string SampleSite::iconPath(const Promotion& p) {
    // The package is the whole file name, so two promotions with the same package would overwrite
    // each other's media.
    return "promo/icons/" + p.package + ".png";
}
std::string SampleSite::gifPath(const Promotion& p) {
    return "promo/gifs/" + p.package + ".gif";
}
std::string SampleSite::fullScreenPath(const Promotion& p) {
    return "promo/full/" + p.package + ".png";
}

bool validServerUrl(std::string_view url) {
    std::string_view rest;
    if (url.starts_with("http://"))
        rest = url.substr(7);
    else if (url.starts_with("https://"))
        rest = url.substr(8);
    else
        return false;
    // Rejects a bare scheme and an empty host, such as three slashes in a row.
    if (rest.empty() || rest.front() == '/') return false;
    // Allows printable ASCII without spaces. A query or fragment mark would break appending paths,
    // and quotes, angle brackets and ampersands have special meaning in XML. As unsigned char,
    // bytes from 0x80 up fail the upper bound instead of turning negative.
    for (unsigned char c : rest)
        if (c <= 0x20 || c >= 0x7f || c == '?' || c == '#' || c == '"' || c == '\'' || c == '<' ||
            c == '>' || c == '&')
            return false;
    return true;
}

bool validGameId(std::string_view id) {
    if (id.empty() || id.size() > 64) return false;
    // Without dots and slashes the id stays a single folder name. unsigned char matters because
    // isalnum is undefined for negative values other than EOF.
    for (unsigned char c : id)
        if (!std::isalnum(c) && c != '_' && c != '-') return false;
    return true;
}

}  // namespace kzv
