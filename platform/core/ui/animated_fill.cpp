/*
 * Copies the animator's progress into the image on each update, and does nothing while either
 * component is absent.
 */
#include "platform/core/ui/animated_fill.h"

#include <cmath>

#include "platform/core/anim/animator.h"
#include "platform/core/register.h"
#include "platform/core/ui/image.h"

namespace fw {

FW_REGISTER(AnimatedFill, "AnimatedFill") {}

void AnimatedFill::onUpdate() {
    auto* anim = getComponent<Animator>();
    auto* image = getComponent<Image>();
    if (!anim || !image || anim->layerCount() == 0) return;
    AnimatorStateInfo s = anim->GetCurrentAnimatorStateInfo(0);
    float t = s.normalizedTime;
    // Dropping the whole passes turns 2.25 into 0.25; a one-pass time above 1 is clamped by
    // setFillAmount.
    if (s.loop) t -= std::floor(t);
    image->setFillAmount(t);
}

}  // namespace fw
