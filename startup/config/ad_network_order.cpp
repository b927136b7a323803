/*
 * Keeps the network order as a flat list that grows by appending and is searched from the front;
 * the outer class passes its entries on to the inner one, and the describe methods bind field
 * names to members.
 */
#include "startup/config/ad_network_order.h"

#include <utility>

namespace KzvAdSdk {

void ADNetwork::describe(fw::RecordBuilder<ADNetwork>& b) {
    b.field("mp_id", &ADNetwork::mp_id);
    b.field("network_adname", &ADNetwork::network_adname);
    b.field("netowrk_adorder", &ADNetwork::netowrk_adorder);
}

void IDNetwork::add_adnetwork(int setmp_id, std::string setname, int setorder) {
    adnetwork.push_back({setmp_id, std::move(setname), setorder});
}

std::string IDNetwork::adnetworkname(int mp_id, int order) const {
    // Duplicates are not refused on appending, so the earliest entry for a placement and position
    // wins.
    for (const ADNetwork& entry : adnetwork)
        if (entry.mp_id == mp_id && entry.netowrk_adorder == order) return entry.network_adname;
    return "no_namefound";
}

void IDNetwork::describe(fw::RecordBuilder<IDNetwork>& b) {
    b.field("adnetwork", &IDNetwork::adnetwork);
}

void NativeInsterAdOrder::addata(int setmp_id, std::string setname, int setorder) {
    idnetowrk.add_adnetwork(setmp_id, std::move(setname), setorder);
}

void NativeInsterAdOrder::describe(fw::RecordBuilder<NativeInsterAdOrder>& b) {
    b.field("idnetowrk", &NativeInsterAdOrder::idnetowrk);
}

}  // namespace KzvAdSdk
