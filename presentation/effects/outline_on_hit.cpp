/*
 * Plays a timed rim-colour flash as a routine and finds the component through a cached lookup.
 * ShowOutLine loads the countdown and starts Glow, which holds ShowingOutline from its first step
 * to its last, so requests made meanwhile are dropped.
 */
#include "presentation/effects/outline_on_hit.h"

#include "platform/core/register.h"
#include "platform/core/world.h"

FW_REGISTER(OutlineOnHit, "OutlineOnHit") {
    r.field("bodyparts", &OutlineOnHit::bodyparts);
    r.field("waitBeforeStart", &OutlineOnHit::waitBeforeStart);
    r.field("GlowDuration", &OutlineOnHit::GlowDuration);
    r.field("GlowTime", &OutlineOnHit::GlowTime);
    r.field("ShowingOutline", &OutlineOnHit::ShowingOutline);
    r.classState("instance_", &OutlineOnHit::instance_);
    r.field("GlowVal", &OutlineOnHit::GlowVal);
    r.field("inc", &OutlineOnHit::inc);
    r.field("defaultMat", &OutlineOnHit::defaultMat);
    r.field("OutlineMaterial", &OutlineOnHit::OutlineMaterial);
    r.op("ShowOutLine", &OutlineOnHit::ShowOutLine);
    r.routine("Glow", &OutlineOnHit::Glow);
}

namespace {

constexpr const char* kRim = "_RimColor";
constexpr fw::Color kBlack{0, 0, 0, 1};

}  // namespace

OutlineOnHit* OutlineOnHit::instance() {
    // The search runs again whenever the cached reference is empty. Without a current world the
    // result is null.
    if (!instance_.get())
        if (fw::World* w = fw::World::currentOrNull())
            instance_ = w->findObjectOfType<OutlineOnHit>();
    return instance_.get();
}

void OutlineOnHit::ShowOutLine() {
    if (ShowingOutline) return;
    GlowTime = GlowDuration;
    startRoutine(Glow(), "Glow");
}

fw::Routine OutlineOnHit::Glow() {
    ShowingOutline = true;
    GlowVal = 0;
    co_await fw::wait::seconds(waitBeforeStart);
    while (GlowTime > 0) {
        const float dt = static_cast<float>(world().time().deltaTime);
        // At 60 frames per second dt is about 0.017, which gives a grey level of about 0.983.
        const float v = 1 - dt;
        for (const auto& part : bodyparts) {
            if (fw::Renderer* r = part.get()) r->sharedMaterial().SetColor(kRim, {v, v, v, 1});
            // The wait sits inside the loop, so parts light up one per frame: four parts take four
            // frames per pass, and GlowTime is tested only between passes.
            co_await fw::wait::frame();
        }
        // Without parts a pass still takes a frame, so a stopped clock cannot spin this loop.
        if (bodyparts.empty()) co_await fw::wait::frame();
        // With the default 0.01 s and a frame of 0.017 s, the first pass already brings GlowTime
        // below zero and ends the loop.
        GlowTime -= static_cast<float>(world().time().deltaTime);
    }
    co_await fw::wait::seconds(0.2);
    for (const auto& part : bodyparts)
        if (fw::Renderer* r = part.get()) r->sharedMaterial().SetColor(kRim, kBlack);
    // Cleared last, once the parts are black again, so a new flash cannot overlap this reset.
    ShowingOutline = false;
}
