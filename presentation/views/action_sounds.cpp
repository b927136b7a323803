/*
 * Turns changes of game state into sounds by comparing each frame's values with those last seen.
 * onStart records the starting values; onUpdate then runs one watcher per kind of event, and each
 * stores what it saw as the next baseline whether or not it played. The time-limited sounds share
 * one real-time reading per frame, and every sound goes through play, which is silent without an
 * AudioManager.
 */
#include "presentation/views/action_sounds.h"

#include <algorithm>

#include "gameplay/fields/field_manager.h"
#include "gameplay/level/level_manager.h"
#include "gameplay/machinery/farming_machinery.h"
#include "gameplay/objectives/level_script.h"
#include "platform/core/game_object.h"
#include "platform/core/register.h"
#include "platform/core/world.h"
#include "platform/prefs/preferences.h"
#include "presentation/hud/vhud_controller.h"

FW_REGISTER(ActionSounds, "ActionSounds") {
    r.field("audio", &ActionSounds::audio);
    r.field("completePanel", &ActionSounds::completePanel);
    r.field("failedPanel", &ActionSounds::failedPanel);
    r.field("workInterval", &ActionSounds::workInterval);
    r.field("coinsDelay", &ActionSounds::coinsDelay);
    r.field("typingKeys", &ActionSounds::typingKeys);
    r.field("typingInterval", &ActionSounds::typingInterval);
}

namespace {

// Summed over the fields, so watchFields has a single number to compare.
float fieldWork(fw::World& world) {
    float sum = 0;
    for (fw::Component* c : world.componentsOfType(fw::Registry::get().of<Field_Manager>()))
        sum += static_cast<const Field_Manager&>(*c).triggerCounter;
    return sum;
}

std::size_t stagesDone(const Level_Script& s) {
    std::size_t n = 0;
    for (bool done : s.Objectives) n += done ? 1 : 0;
    return n;
}

// A banner without a text yields an empty string, so each entry keeps its slot's position for the
// comparison in watchBanners.
std::vector<std::string> bannerTexts(fw::World& world) {
    std::vector<std::string> out;
    for (fw::Component* c : world.componentsOfType(fw::Registry::get().of<vHUDController>()))
        for (const Message& m : static_cast<const vHUDController&>(*c).banners)
            out.push_back(m.msg ? m.msg.get()->text : std::string());
    return out;
}

}  // namespace

// What is already so when the level starts makes no sound.
void ActionSounds::onStart() {
    for (fw::Component* c : world().componentsOfType(fw::Registry::get().of<FarmingMachinery>())) {
        const auto& m = static_cast<const FarmingMachinery&>(*c);
        machines_[m.id()] = {m.isMounted, m.isReady};
    }
    worked_ = fieldWork(world());
    completeShown_ = fw::activeInHierarchy(completePanel);
    failedShown_ = fw::activeInHierarchy(failedPanel);
    coins_ = world().prefs().getInt(Level_Manager::money, 0);
    for (fw::Component* c : world().componentsOfType(fw::Registry::get().of<Level_Script>()))
        tasksDone_[c->id()] = stagesDone(static_cast<const Level_Script&>(*c));
    bannerTexts_ = bannerTexts(world());
}

void ActionSounds::onUpdate() {
    const double now = world().time().unscaledTime;
    watchMachines();
    watchFields(now);
    watchPanels();
    watchCoins(now);
    watchTasks();
    watchBanners(now);
}

void ActionSounds::play(const char* name) {
    if (AudioManager* a = audio.get()) a->PlayButtonSound(name);
}

void ActionSounds::watchMachines() {
    for (fw::Component* c : world().componentsOfType(fw::Registry::get().of<FarmingMachinery>())) {
        const auto& m = static_cast<const FarmingMachinery&>(*c);
        // A machine first seen after the start is recorded without a sound.
        auto [it, added] = machines_.try_emplace(m.id(), Machine{m.isMounted, m.isReady});
        Machine& was = it->second;
        if (!added && m.isDriven()) {
            if (m.isMounted != was.mounted) play("Mount");
            if (m.isReady != was.ready) play(m.isReady ? "Lower" : "Raise");
        }
        // Stored for undriven machines too, so a change made before the player takes over is not
        // sounded later.
        was = {m.isMounted, m.isReady};
    }
}

void ActionSounds::watchFields(double now) {
    const float worked = fieldWork(world());
    // At the default 0.12 s, rises at 0, 0.05 and 0.13 s play at 0 and 0.13. The middle one is
    // dropped, not delayed, because worked_ moves on regardless.
    if (worked > worked_ && now - lastWork_ >= workInterval) {
        play("Work");
        lastWork_ = now;
    }
    worked_ = worked;
}

void ActionSounds::watchPanels() {
    const bool complete = fw::activeInHierarchy(completePanel);
    const bool failed = fw::activeInHierarchy(failedPanel);
    if (complete && !completeShown_) play("LevelComplete");
    if (failed && !failedShown_) play("LevelFailed");
    completeShown_ = complete;
    failedShown_ = failed;
}

void ActionSounds::watchCoins(double now) {
    const std::int64_t coins = world().prefs().getInt(Level_Manager::money, 0);
    // Each rise restarts the delay: with 0.7 s, gains at 10.0 and 10.5 s give one sound, due at
    // 11.2 s. A fall in coins only moves the baseline.
    if (coins > coins_) coinsAt_ = now + coinsDelay;
    coins_ = coins;
    if (coinsAt_ >= 0 && now >= coinsAt_) {
        play("Coins");
        coinsAt_ = -1;
    }
}

void ActionSounds::watchTasks() {
    for (fw::Component* c : world().componentsOfType(fw::Registry::get().of<Level_Script>())) {
        const std::size_t done = stagesDone(static_cast<const Level_Script&>(*c));
        auto [it, added] = tasksDone_.try_emplace(c->id(), done);
        // Several stages of one script finished within a frame give one sound.
        if (!added && done > it->second) play("TaskComplete");
        it->second = done;
    }
}

void ActionSounds::watchBanners(double now) {
    std::vector<std::string> texts = bannerTexts(world());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const bool changed = i >= bannerTexts_.size() || texts[i] != bannerTexts_[i];
        if (changed && !texts[i].empty()) {
            // A new line replaces keys left from the last one, since all banners share this
            // counter. Four characters give four keys; a long line gives typingKeys, 10 by
            // default.
            keysLeft_ = std::min<int>(typingKeys, int(texts[i].size()));
            nextKey_ = now;
        }
    }
    bannerTexts_ = std::move(texts);
    // At most one key per frame, the first in the frame the line appears.
    if (keysLeft_ > 0 && now >= nextKey_) {
        play("Typing");
        --keysLeft_;
        nextKey_ = now + typingInterval;
    }
}
