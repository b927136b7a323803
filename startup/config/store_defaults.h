#pragma once
// The configuration store's written-out defaults, in one table: each placement's network order
// for a document that lacks its order attribute, the ad delay, and the texts the document walk
// takes for absent popup and click-rate attributes. The field lists (*_fields.inc), the walk,
// the tests' fixtures and the benchmarks all take them from here. Defaults that are plain none,
// empty, false or 0 live in the field lists alone.

#include <array>
#include <cstddef>

namespace KzvAdSdk::StoreDefaults {

struct NetworkOrder {
    int mp_id;              // The order list (placement id).
    const char* attribute;  // The configuration attribute that sets it.
    const char* order;      // Its order when a local or global document lacks the attribute.
};

// The banner default writes the "unityad" network's key as "unity", which no banner serves.
inline constexpr std::array<NetworkOrder, 9> kNetworkOrders = {{
    {0, "SelectionAdOrder", "fb,admob,unityad,chartboost,ironsource,applovin"},
    {1, "GpAdOrder", "fb,admob,unityad,chartboost,ironsource,applovin"},
    {2, "ExitAdOrder", "fb,unityad,chartboost,ironsource,applovin"},
    {3, "BannerAdOrder", "admob,fb,applovin,unity"},
    {4, "RewardVideoAdOrder", "admob,fb,unityad,chartboost,ironsource,applovin"},
    {5, "NativeAdOrderLoading", "fb,admob"},
    {6, "NativeAdOrder", "fb,admob"},
    {7, "NativeAdOrderPanal", "fb,admob"},
    {8, "SplashAdOrder", "startapp,fb,admob,unityad,chartboost,ironsource,applovin"},
}};

constexpr bool indexedByList() {
    for (std::size_t i = 0; i < kNetworkOrders.size(); ++i)
        if (kNetworkOrders[i].mp_id != static_cast<int>(i)) return false;
    return true;
}
static_assert(indexedByList(), "kNetworkOrders[i] is the order of list i");

// AdIDs.AdDelayValue at a cold start and after a global document without "adDelay".
inline constexpr const char* kAdDelay = "1";
// AdIDs.NativeTitle and AdIDs.NativeBodyText after a document without them.
inline constexpr const char* kNativeTitle = "New Game Available";
inline constexpr const char* kNativeBodyText = "Do you want to download a new version ?";
// The click-rate percentages after a document without them: no re-draw.
inline constexpr const char* kClickRateMissing = "-1";

// Sets every order list to its default order, as a document without any order attribute does.
void applyNetworkOrders();

}  // namespace KzvAdSdk::StoreDefaults
