/*
 * Cuts the dissolve into equal steps and puts a patched copy of the dissolve material on each
 * renderer at every step. onStart derives the step size and the pause and gathers the renderers,
 * so it has to run before the routine uses them. DesolveTime itself is the countdown.
 */
#include "presentation/effects/dissolve_on_death.h"

#include "platform/core/register.h"

FW_REGISTER(DissolveOnDeath, "DissolveOnDeath") {
    r.field("disolveMaterial", &DissolveOnDeath::disolveMaterial);
    r.field("waitBeforeStart", &DissolveOnDeath::waitBeforeStart);
    r.field("DesolveTime", &DissolveOnDeath::DesolveTime);
    r.field("SmoothingFactor", &DissolveOnDeath::SmoothingFactor);
    r.field("bodyparts", &DissolveOnDeath::bodyparts);
    r.field("SliceVal", &DissolveOnDeath::SliceVal);
    r.field("wait", &DissolveOnDeath::wait);
    r.op("DisolveOnDeath", &DissolveOnDeath::DisolveOnDeath);
    r.routine("Dissolve", &DissolveOnDeath::Dissolve);
}

void DissolveOnDeath::onStart() {
    // With the defaults, 1 / 50 gives a slice of 0.02 and 5 / 50 a pause of 0.1 s, so about 50
    // steps raise the amount from 0.02 to about 1.
    SliceVal = 1 / SmoothingFactor;
    wait = DesolveTime / SmoothingFactor;
    bodyparts.clear();
    for (fw::Renderer* r : gameObject().getComponentsInChildren<fw::Renderer>())
        bodyparts.emplace_back(r);
}

void DissolveOnDeath::DisolveOnDeath() {
    startRoutine(Dissolve(), "Dissolve");
}

fw::Routine DissolveOnDeath::Dissolve() {
    co_await fw::wait::seconds(waitBeforeStart);
    float v = SliceVal;
    // A step of no time would never run DesolveTime down.
    while (DesolveTime > 0 && wait > 0) {
        for (const auto& part : bodyparts) {
            fw::Renderer* r = part.get();
            if (!r) continue;
            // Each renderer gets its own copy because the texture comes from the material it wears
            // now. From the second step on, that is the copy set one step before, which already
            // carries the texture.
            fw::Material m = disolveMaterial;
            const fw::Material& old = r->material();
            m.mainTexture = old.mainTexture;
            m.mainTextureName = old.mainTextureName;
            m.SetFloat("_SliceAmount", v);
            r->setMaterial(m);
        }
        co_await fw::wait::seconds(wait);
        v += SliceVal;
        DesolveTime -= wait;
    }
    gameObject().setActive(false);
}
