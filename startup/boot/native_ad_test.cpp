/*
 * Keeps the newest native panel reachable through a class-wide reference and lets it be closed by
 * deactivating its whole object.
 */
#include "startup/boot/native_ad_test.h"

#include "platform/core/game_object.h"
#include "platform/core/register.h"

FW_REGISTER(NativeAdTest, "NativeAdTest") {
    r.op("CloseNative", &NativeAdTest::CloseNative);
    r.staticField("NativeLoaded", &NativeAdTest::NativeLoaded);
    r.staticField("native_Start", &NativeAdTest::native_Start);
    r.staticField("native_ins", &NativeAdTest::native_ins);
    r.staticOp("ResetClassState", &NativeAdTest::ResetClassState);
}

void NativeAdTest::onCreate() {
    native_ins = this;
}

void NativeAdTest::CloseNative() {
    // NativeLoaded and native_ins are left as they were.
    gameObject().setActive(false);
}

void NativeAdTest::ResetClassState() {
    NativeLoaded = false;
    native_Start = false;
    native_ins.reset();
}
