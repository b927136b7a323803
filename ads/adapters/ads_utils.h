#pragma once
// Where the banners of the current scene go: the edge of the smart, normal and Audience Network
// banners and the corner of the big (medium-rectangle) banner. One per scene setup; the AdMob
// and Audience Network adapters read the live one when they place a banner.

#include <array>
#include <span>

#include "platform/core/component.h"
#include "platform/core/handle.h"

class AdsUtils : public fw::Component {
  public:
    enum class BannerPosition { BOTTOM = 0, TOP = 1 };
    enum class BIGBannerPosition { LEFT = 0, RIGHT = 1 };
    friend std::span<const char* const> fwEnumNames(BannerPosition) {
        static constexpr std::array<const char*, 2> names = {"BOTTOM", "TOP"};
        return names;
    }
    friend std::span<const char* const> fwEnumNames(BIGBannerPosition) {
        static constexpr std::array<const char*, 2> names = {"LEFT", "RIGHT"};
        return names;
    }

    static inline fw::Ref<AdsUtils> instance;  // Set when the component starts.

    BannerPosition GameBannerPositionObj = BannerPosition::BOTTOM;
    BIGBannerPosition GameBIGBannerPositionObj = BIGBannerPosition::LEFT;

    void onStart() override;

    // The live component: `instance`, found again in the loaded scenes when it reads empty
    // (also before the component has started); null when there is none.
    static AdsUtils* live();
    // The edge and corner the live component says; BOTTOM and LEFT when there is none.
    static BannerPosition bannerPosition();
    static BIGBannerPosition bigBannerPosition();
};
