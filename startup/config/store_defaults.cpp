/*
 * Passes each row of the default table to setdata_orderstring, replacing that placement's entries.
 */
#include "startup/config/store_defaults.h"

#include "startup/config/quorvane_ads.h"

namespace KzvAdSdk::StoreDefaults {

void applyNetworkOrders() {
    for (const NetworkOrder& o : kNetworkOrders) QuorvaneAds::setdata_orderstring(o.mp_id, o.order);
}

}  // namespace KzvAdSdk::StoreDefaults
