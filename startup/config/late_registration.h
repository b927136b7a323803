#pragma once
// A type registers once, in the file beside its fields; class-wide operations of a store class
// that are defined in another module (the transport's) join that registration through this.
// Call it from a static initialiser of that module: the operations are added whichever of the
// two initialisers runs first.
//
//   static const bool registered = (KzvAdSdk::addStaticOps(+[](fw::TypeBuilder<QuorvaneAds>& r) {
//       r.staticOp("GetProductName", &QuorvaneAds::GetProductName);
//   }), true);

#include "platform/core/registry.h"
#include "startup/config/agame_utils.h"
#include "startup/config/quorvane_ads.h"

namespace KzvAdSdk {

void addStaticOps(void (*describe)(fw::TypeBuilder<QuorvaneAds>&));
void addStaticOps(void (*describe)(fw::TypeBuilder<AGameUtils>&));

}  // namespace KzvAdSdk
