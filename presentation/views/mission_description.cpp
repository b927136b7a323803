/*
 * Copies mission texts and rewards out of a level table into two class-wide lists and puts the
 * current level's row on screen. Both lists are built from the same entries in the same order, so
 * one index reads matching values from both.
 */
#include "presentation/views/mission_description.h"

#include "gameplay/level/level_manager.h"
#include "gameplay/level/level_table.h"
#include "platform/base/four_digits.h"
#include "platform/core/register.h"

FW_REGISTER(MissionDescription, "MissionDescription") {
    r.field("ObjectiveTextFields", &MissionDescription::ObjectiveTextFields);
    r.field("reward", &MissionDescription::reward);
    r.staticField("Objective_Text", &MissionDescription::Objective_Text);
    r.staticField("rewards", &MissionDescription::rewards);
}

namespace {

std::vector<std::string> textsOf(const LevelTable& table) {
    std::vector<std::string> out;
    for (const LevelEntry& e : table.entries()) out.push_back(e.missionText);
    return out;
}

std::vector<std::int32_t> rewardsOf(const LevelTable& table) {
    std::vector<std::int32_t> out;
    for (const LevelEntry& e : table.entries()) out.push_back(e.reward);
    return out;
}

}  // namespace

// Runs during static initialisation, so LevelTable::bundled() must work before main starts.
std::vector<std::string> MissionDescription::Objective_Text = textsOf(LevelTable::bundled());
std::vector<std::int32_t> MissionDescription::rewards = rewardsOf(LevelTable::bundled());

void MissionDescription::onCreate() {
    const LevelTable& table = LevelTable::active();
    Objective_Text = textsOf(table);
    rewards = rewardsOf(table);
}

// The lists are bounds-checked separately: with three rows, level 2 shows the last one and level 3
// changes nothing. The negative test comes first because casting -1 would give a huge index.
void MissionDescription::onUpdate() {
    const std::int32_t level = Level_Manager::levels;
    if (level < 0) return;
    const auto i = static_cast<std::size_t>(level);
    if (i < Objective_Text.size())
        if (fw::Text* t = ObjectiveTextFields.get()) t->text = Objective_Text[i];
    if (i < rewards.size())
        if (fw::Text* t = reward.get()) t->text = fw::fourDigits(rewards[i]);
}
