/*
 * Plays a gift opening as one routine spread over many frames, from shaking box to counted-up
 * reward. `isRewarding` spans the whole routine: it refuses a second Reward and keeps Close from
 * deactivating the object midway. The stored total changes once, between the count and the
 * congratulations.
 */
#include "menu/reward_ui_controller.h"

#include "platform/base/math.h"
#include "platform/core/anim/animator.h"
#include "platform/core/register.h"
#include "platform/core/ui/text.h"
#include "platform/core/world.h"
#include "platform/prefs/preferences.h"

FW_REGISTER(RewardUIController, "RewardUIController") {
    r.field("animatedGiftBox", &RewardUIController::animatedGiftBox);
    r.field("congratsText", &RewardUIController::congratsText);
    r.field("sunburst", &RewardUIController::sunburst);
    r.field("reward", &RewardUIController::reward);
    r.field("rewardText", &RewardUIController::rewardText);
    r.field("isRewarding", &RewardUIController::isRewarding);
    r.op("Reward", &RewardUIController::Reward);
    r.op("Close", &RewardUIController::Close);
}

void RewardUIController::Reward(int value) {
    if (isRewarding) return;
    startRoutine(GiftRoutine(value), "GiftRoutine");
}

void RewardUIController::Close() {
    if (!isRewarding) gameObject().setActive(false);
}

fw::Routine RewardUIController::GiftRoutine(int value) {
    isRewarding = true;
    setActive(congratsText, false);
    setActive(reward, false);
    setActive(sunburst, false);
    setActive(animatedGiftBox, true);

    // The starting scale is saved once, so each shake varies around it and the random factors do
    // not multiply up from step to step.
    fw::GameObject* box = animatedGiftBox.get();
    fw::Vec3 normal = box ? box->transform().localScale() : fw::Vec3{1, 1, 1};
    std::uniform_real_distribution<float> angle(-10.0f, 10.0f);
    std::uniform_real_distribution<float> factor(0.9f, 1.3f);
    // Counts nominal steps, not measured time: 2 / 0.07 gives 29 shakes, the last at 1.96.
    for (double shaken = 0; shaken < kShakeSeconds; shaken += kShakeStep) {
        // Fetched again after each wait, because the box may have gone while the routine was
        // suspended.
        if ((box = animatedGiftBox.get())) {
            box->transform().setLocalEulerAngles({0, 0, angle(random_)});
            box->transform().setLocalScale({normal.x * factor(random_), normal.y * factor(random_),
                                            normal.z * factor(random_)});
        }
        co_await fw::wait::seconds(kShakeStep);
    }
    for (double burst = 0; burst < kBurstSeconds; burst += world().time().deltaTime) {
        if ((box = animatedGiftBox.get())) {
            // `burst` stays below 0.15, so t stays below 0.75. Each frame blends from the scale
            // already reached, which makes the growth compound.
            float t = static_cast<float>(burst / 0.2);
            box->transform().setLocalScale(fw::lerp(box->transform().localScale(), normal * 20, t));
        }
        co_await fw::wait::frame();
    }
    setActive(animatedGiftBox, false);
    setActive(reward, true);
    // Counts up by two per frame: a value of 50 takes 25 frames and shows 2, 4 … 50.
    for (int i = 1; i <= value / 2; ++i) {
        if (fw::Text* text = rewardText.get()) text->text = std::to_string(2 * i);
        co_await fw::wait::frame();
    }
    fw::Preferences& prefs = world().prefs();
    // The total is written only here, so a routine stopped during the shake, burst or count adds
    // nothing.
    prefs.setInt(kTotalKey, prefs.getInt(kTotalKey) + value);
    co_await fw::wait::seconds(0.2);
    setActive(congratsText, true);
    setActive(sunburst, true);
    if (fw::GameObject* shown = reward.get())
        if (auto* animator = shown->getComponent<fw::Animator>()) animator->SetTrigger("Reward");
    // The flag stays set for these three seconds too, so Close has no effect until the
    // congratulations have been shown.
    co_await fw::wait::seconds(3);
    isRewarding = false;
}
