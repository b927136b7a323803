/*
 * Finds or creates the loading overlay and sends interstitial requests through it. Instance
 * supplies the overlay, CallAdWarning shows it and starts the request, and LoadIT hides it again.
 */
#include "ads/callpoints/ad_load_warning.h"

#include "ads/callpoints/ad_calling.h"
#include "ads/callpoints/ad_type_names.h"
#include "platform/core/register.h"
#include "platform/core/world.h"

namespace {
AdLoadWarning* liveOverlay() {
    AdLoadWarning* overlay = AdLoadWarning::_instance.get();
    // An overlay already being removed may still be reachable through the handle; treating it as
    // gone makes Instance create a new copy.
    if (overlay && overlay->gameObject().removing()) return nullptr;
    return overlay;
}
}  // namespace

FW_REGISTER(AdLoadWarning, "AdLoadWarning") {
    r.field("LoadType", &AdLoadWarning::LoadType);
    r.op("CallAdWarning", &AdLoadWarning::CallAdWarning);
    r.op("LoadIT", &AdLoadWarning::LoadIT);
    r.staticField("_instance", &AdLoadWarning::_instance);
    r.staticOp("Instance", &AdLoadWarning::Instance);
}

fw::Ref<AdLoadWarning> AdLoadWarning::Instance() {
    if (liveOverlay()) return _instance;
    fw::World& world = fw::World::current();
    world.log().info("Null");
    // Cleared first, so a template that does not load yields an empty handle and not the overlay
    // that is being removed.
    _instance.reset();
    fw::GameObject* original = world.templateAsset("AdLoading");
    if (!original) return _instance;
    fw::GameObject& copy = world.instantiate(*original);
    _instance = copy.getComponent<AdLoadWarning>();
    return _instance;
}

void AdLoadWarning::CallAdWarning(AdsMainManagerController::AdType _type) {
    world().log().info("Activing");
    LoadType = _type;
    gameObject().setActive(true);
    AdCalling::showAd(LoadType);
}

void AdLoadWarning::LoadIT() {
    gameObject().setActive(false);
}
