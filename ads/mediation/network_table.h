#pragma once
// The networks the mediation controller can ask, one private table per ad format
// (interstitial, banner, rewarded video). An entry says everything the controller knows about
// asking one network for one format: its order key, how to tell whether it has an ad ready,
// what to start when it has none, how to show, the paired analytics event of a show, the trace
// answer of a not-ready network and, for interstitials, its rotation slots. One shared step
// (`attempt`) asks any entry, so adding a network is one entry per format in
// network_tables.cpp; docs/ads.md has the how-to.
//
// Internal to ads/mediation: nothing outside the controller (and its tests) includes this.

#include <span>
#include <string_view>
#include <vector>

class AdsMainManagerController;

namespace mediation {

enum class AdFormat { Interstitial, Banner, RewardedVideo };

// When a shown interstitial clears the rotation's failed-attempt counter (`max_attempt`).
enum class RotationClear {
    Never,       // Failed attempts made before the show count towards the next request.
    AfterShow,   // Cleared once the show has been started.
    BeforeShow,  // Cleared before the show: the adapter may call back from inside it.
};

struct NetworkEntry {
    std::string_view key;           // The order key that selects it, and its trace name.
    bool byOrderKey = true;         // False: reached only through its named operation.
    const char* selectedLine = "";  // Logged when an order key selects it ("" for none).
    const char* calledLine = "";    // Logged when its attempt begins ("" for none).
    // Looks the adapter up (throws MissingAdapter when there is none) and tells whether an ad
    // is ready.
    bool (*ready)(AdsMainManagerController&) = nullptr;
    // Started when no ad is ready (null: the network is only asked).
    void (*request)(AdsMainManagerController&) = nullptr;
    std::string_view notReady = "not ready";  // The trace answer of a network with nothing.
    void (*show)(AdsMainManagerController&) = nullptr;
    std::string_view event;  // Paired analytics event, sent just before the show.
    // Interstitials only: its slot in the SELECTION/GP rotation and in the EXIT rotation
    // (-1: not in that rotation), and when a show clears the failed attempts.
    int slot = -1;
    int exitSlot = -1;
    RotationClear clear = RotationClear::Never;
};

struct NetworkTable {
    const char* placement;  // Trace placement of an attempt made on its own.
    std::span<const NetworkEntry> networks;
};

// The table the controller walks now (the shipped one unless a test replaced it).
const NetworkTable& networkTable(AdFormat format);
// The shipped entries of a format, for a test that extends them.
std::span<const NetworkEntry> shippedNetworks(AdFormat format);
// The format an order list serves: 3 banners, 4 rewarded videos, every other list
// interstitials.
AdFormat formatOfOrderList(int mp_id);

// The entry with this key; null when the format has none.
const NetworkEntry* findNetwork(AdFormat format, std::string_view key);
// The interstitial network of a rotation slot; null for an empty slot.
const NetworkEntry* rotationNetwork(bool exitRotation, int slot);

// Asks one network: traces the answer, starts its request when nothing is ready, or sends its
// paired event and shows. True when it shows. An adapter failure propagates.
bool ask(AdsMainManagerController& controller, const NetworkEntry& network);
// One operation's attempt at one network: logs its called line and asks, within the
// operation's guard (a failure is traced "adapter missing", logs "Ads Not Initialized" and
// answers false).
bool attempt(AdsMainManagerController& controller, AdFormat format, const NetworkEntry& network);
// The named operation of a network (`show_netowrkAdmob`, …): the attempt of the entry with
// this key; a key the table lacks is traced "no adapter" and answers false.
bool attemptByName(AdsMainManagerController& controller, AdFormat format, std::string_view key);
// An order key (`show_ADnetworks`, …): the attempt of the network it selects; a key that
// selects none is traced "no adapter" and answers false.
bool attemptByOrderKey(AdsMainManagerController& controller, AdFormat format, std::string_view key);

// Test seam: while it lives, `format` walks `networks` instead of its shipped table.
class NetworkTableOverride {
  public:
    NetworkTableOverride(AdFormat format, std::vector<NetworkEntry> networks);
    NetworkTableOverride(const NetworkTableOverride&) = delete;
    NetworkTableOverride& operator=(const NetworkTableOverride&) = delete;
    ~NetworkTableOverride();

  private:
    AdFormat format_;
    std::vector<NetworkEntry> networks_;
    const NetworkTable* previous_;
    NetworkTable table_;
};

}  // namespace mediation
