/*
 * Connects a closed house ad to the boot by filling StartupChainLink's hooks. Two of them look the
 * controller or the panel up when called, so a missing one turns the call into a no-op.
 */
#include "startup/boot/house_ad_startup_chain.h"

#include "ads/callpoints/ad_calling_helper.h"
#include "houseads/fullscreen/startup_chain_link.h"
#include "houseads/native/native_ad_test.h"
#include "startup/boot/quorvanelocal.h"
#include "startup/config/quorvane_ads.h"

void installHouseAdStartupChain() {
    StartupChainLink::continueStartupChain = [] {
        Quorvanelocal* boot = Quorvanelocal::Quorvanelocal_ins.get();
        if (!boot) return;
        // Starting with both flags false and the splash allowed, the first call requests the
        // splash, the second the native panel, and a third does nothing.
        if (KzvAdSdk::QuorvaneAds::AD_DisableStartApp || Quorvanelocal::StartAppCalled) {
            if (!Quorvanelocal::fbNativeCalled) {
                Quorvanelocal::fbNativeCalled = true;
                boot->laodfbantivead();
            }
        } else {
            Quorvanelocal::StartAppCalled = true;
            boot->ShowStartFun();
        }
    };
    StartupChainLink::showWaitingNativePanel = [] {
        if (!NativeAdTest::nativeShowing || !AdCallingHelper::PanelActivate) return;
        if (NativeAdTest* panel = NativeAdTest::native_ins.get()) panel->showfbNative();
    };
    StartupChainLink::markStartAppShown = [] { Quorvanelocal::ShowstartAppFlag = "yes"; };
}
