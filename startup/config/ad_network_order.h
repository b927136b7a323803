#pragma once
// The per-placement network order table: an ordered list of (placement id, network key,
// position) entries. Placement ids 0 to 8 are Selection, GP, Exit, Banner, RewardVideo,
// NativeLoading, Native, NativePanal and Splash.

#include <string>
#include <vector>

#include "platform/core/codec.h"

namespace KzvAdSdk {

class ADNetwork {
  public:
    int mp_id = 0;
    std::string network_adname;  // As written in the order text: not trimmed, case kept.
    int netowrk_adorder = 0;     // Position of the key in its order text, from 0.

    bool operator==(const ADNetwork&) const = default;
    static void describe(fw::RecordBuilder<ADNetwork>& b);
};

class IDNetwork {
  public:
    std::vector<ADNetwork> adnetwork;

    // Appends one entry.
    void add_adnetwork(int setmp_id, std::string setname, int setorder);
    // The key of the first entry with this placement and position; "no_namefound" when none.
    std::string adnetworkname(int mp_id, int order) const;
    static void describe(fw::RecordBuilder<IDNetwork>& b);
};

class NativeInsterAdOrder {
  public:
    IDNetwork idnetowrk;

    // Appends one entry to idnetowrk.
    void addata(int setmp_id, std::string setname, int setorder);
    static void describe(fw::RecordBuilder<NativeInsterAdOrder>& b);
};

}  // namespace KzvAdSdk
