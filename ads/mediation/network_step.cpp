// The one step that asks a network of any format, and the look-ups over the network tables.

#include <exception>
#include <string>

#include "ads/analytics/paired_event.h"
#include "ads/mediation/ads_main_manager_controller.h"
#include "ads/mediation/mediation_trace.h"
#include "ads/mediation/network_table.h"
#include "platform/core/world.h"

using fw::AdTraceScope;

namespace mediation {
namespace {

// An empty line means nothing to log. The pointer is read unchecked, so a table entry must use ""
// and not null.
void logLine(AdsMainManagerController& controller, const char* line) {
    if (*line) controller.world().log().info(line);
}

void initFailed(AdsMainManagerController& controller) {
    controller.world().log().error("Ads Not Initialized");
}

}  // namespace

AdFormat formatOfOrderList(int mp_id) {
    if (mp_id == 3) return AdFormat::Banner;
    if (mp_id == 4) return AdFormat::RewardedVideo;
    return AdFormat::Interstitial;
}

// The first match wins if a key occurs twice. The pointer leads into the current table, so it must
// not be kept past the end of a NetworkTableOverride.
const NetworkEntry* findNetwork(AdFormat format, std::string_view key) {
    for (const NetworkEntry& n : networkTable(format).networks)
        if (n.key == key) return &n;
    return nullptr;
}

// `slot` must not be negative: -1 would match an entry that is absent from the rotation.
// rotationRequest normalizes its counter for this.
const NetworkEntry* rotationNetwork(bool exitRotation, int slot) {
    for (const NetworkEntry& n : networkTable(AdFormat::Interstitial).networks)
        if ((exitRotation ? n.exitSlot : n.slot) == slot) return &n;
    return nullptr;
}

// `ready` runs first because it performs the adapter look-up, so a missing adapter throws before
// an answer is traced. True means that the show was started, not that the ad was watched.
bool ask(AdsMainManagerController& controller, const NetworkEntry& network) {
    if (!network.ready(controller)) {
        AdTraceScope::ask(std::string(network.key), std::string(network.notReady));
        if (network.request) network.request(controller);
        return false;
    }
    AdTraceScope::ask(std::string(network.key), "shown");
    AdTraceScope::shown(std::string(network.key));
    LogPairedEvent(network.event);
    network.show(controller);
    return true;
}

// Turning an exception into false lets orderWalk and rotationRequest go on to the next network
// when one adapter is missing.
bool attempt(AdsMainManagerController& controller, AdFormat format, const NetworkEntry& network) {
    try {
        AdTraceScope trace(networkTable(format).placement, "direct");
        logLine(controller, network.calledLine);
        return ask(controller, network);
    } catch (const std::exception&) {
        AdTraceScope::ask(std::string(network.key), "adapter missing");
        initFailed(controller);
        return false;
    }
}

// `byOrderKey` isn't checked here, which is how the unityad banner is reached.
bool attemptByName(AdsMainManagerController& controller, AdFormat format, std::string_view key) {
    if (const NetworkEntry* network = findNetwork(format, key))
        return attempt(controller, format, *network);
    AdTraceScope trace(networkTable(format).placement, "direct");
    AdTraceScope::ask(std::string(key), "no adapter");
    return false;
}

bool attemptByOrderKey(AdsMainManagerController& controller, AdFormat format,
                       std::string_view key) {
    try {
        AdTraceScope trace(networkTable(format).placement, "direct");
        const NetworkEntry* network = findNetwork(format, key);
        // An entry closed to order keys is treated like an unknown one: "unityad" in a banner list
        // gives "no adapter" although the table has it.
        if (!network || !network->byOrderKey) {
            AdTraceScope::ask(std::string(key), "no adapter");
            return false;
        }
        logLine(controller, network->selectedLine);
        // attempt() opens a scope of its own, but it joins the one above, so the selection and the
        // answer share a record.
        return attempt(controller, format, *network);
    } catch (const std::exception&) {
        initFailed(controller);
        return false;
    }
}

}  // namespace mediation
