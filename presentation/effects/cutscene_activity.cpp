/*
 * Drives the animator through cross-fades and bool parameters. Creation looks up the animator and
 * may start the first fade, and later enables may fade again if atOnEnable is set. Every operation
 * resolves the anim reference first and does nothing when there is no animator.
 */
#include "presentation/effects/cutscene_activity.h"

#include <algorithm>

#include "platform/core/register.h"

FW_REGISTER(CutsceneActivity, "CutsceneActivity") {
    r.field("Animation_Name", &CutsceneActivity::Animation_Name);
    r.field("atStart", &CutsceneActivity::atStart);
    r.field("atOnEnable", &CutsceneActivity::atOnEnable);
    r.field("anim", &CutsceneActivity::anim);
    r.op("CrossFadeLayers", &CutsceneActivity::CrossFadeLayers);
    r.op("SetBool", &CutsceneActivity::SetBool);
    r.op("ResetBool", &CutsceneActivity::ResetBool);
    r.op("StopAnimation", &CutsceneActivity::StopAnimation);
    r.op("PlayAnimation", &CutsceneActivity::PlayAnimation);
}

void CutsceneActivity::onCreate() {
    anim = getComponent<fw::Animator>();
    // Set after the lookup, so an enable that arrives before creation has run starts no fade. With
    // both atStart and atOnEnable on, it also keeps such an early enable from adding a second one.
    created_ = true;
    if (atStart) CrossFadeLayers();
}

void CutsceneActivity::onEnable() {
    if (created_ && atOnEnable) CrossFadeLayers();
}

void CutsceneActivity::CrossFadeLayers() {
    fw::Animator* a = anim.get();
    if (!a) return;
    // Taking the smaller count keeps both indexes in range: with 3 layers and 2 names, layers 0
    // and 1 fade and layer 2 is left alone.
    const int layers = std::min(a->layerCount(), static_cast<int>(Animation_Name.size()));
    for (int i = 0; i < layers; ++i)
        a->CrossFade(Animation_Name[static_cast<std::size_t>(i)], 0.1f, i);
}

void CutsceneActivity::SetBool(const std::string& _name) {
    if (fw::Animator* a = anim.get()) a->SetBool(_name, true);
}

void CutsceneActivity::ResetBool(const std::string& _name) {
    if (fw::Animator* a = anim.get()) a->SetBool(_name, false);
}

void CutsceneActivity::StopAnimation() {
    if (fw::Animator* a = anim.get()) a->Rebind();
}

void CutsceneActivity::PlayAnimation(const std::string& animationName) {
    fw::Animator* a = anim.get();
    if (!a) return;
    const fw::AnimatorStateInfo current = a->GetCurrentAnimatorStateInfo(0);
    if (!animationName.empty()) {
        if (current.isName(animationName)) a->CrossFade(animationName, 0.1f, 0);
        // A named call ends here whether it matched or not, so the fade of all layers is kept for
        // the empty name.
        return;
    }
    if (!Animation_Name.empty() && current.isName(Animation_Name.front())) CrossFadeLayers();
}
