#include "ads/adapters/adapter_support.h"

#include "platform/core/registry.h"

namespace fw::adapters {

AdsMainManagerController& controller() {
    if (AdsMainManagerController* c = AdsMainManagerController::instance.get()) return *c;
    // Found by its registered name, like every call here, so the adapters link without the
    // controller's code.
    World* world = World::currentOrNull();
    const TypeInfo* type = Registry::get().find("AdsMainManagerController");
    if (!world || !type) throw std::runtime_error("no mediation controller");
    auto live = world->componentsOfType(*type);
    if (live.empty()) throw std::runtime_error("no mediation controller");
    auto* c = static_cast<AdsMainManagerController*>(live.front());
    AdsMainManagerController::instance = c;
    return *c;
}

void callController(const char* op) {
    if (!controller().call(op)) throw std::runtime_error(std::string("controller has no ") + op);
}

}  // namespace fw::adapters
