/*
 * Copies the current level's row of two static tables into the text components once a frame, so a
 * change of level or table shows on the next update.
 */
#include "presentation/hud/mission_description.h"

#include "gameplay/level/level_manager.h"
#include "platform/base/four_digits.h"
#include "platform/core/register.h"

FW_REGISTER(MissionDescription, "MissionDescription") {
    r.field("ObjectiveTextFields", &MissionDescription::ObjectiveTextFields);
    r.field("reward", &MissionDescription::reward);
    r.staticField("Objective_Text", &MissionDescription::Objective_Text);
    r.staticField("rewards", &MissionDescription::rewards);
}

void MissionDescription::onUpdate() {
    const std::int32_t level = Level_Manager::levels;
    // Checked before the cast, which would turn -1 into a huge index.
    if (level < 0) return;
    const auto i = static_cast<std::size_t>(level);
    // The tables are checked separately, as their lengths can differ.
    if (i < Objective_Text.size())
        if (fw::Text* t = ObjectiveTextFields.get()) t->text = Objective_Text[i];
    if (i < rewards.size())
        if (fw::Text* t = reward.get()) t->text = fw::fourDigits(rewards[i]);
}
