#include "presentation/hud/mission_description.h"

#include <cstdio>

#include "platform/core/register.h"

FW_REGISTER(MissionDescription, "MissionDescription") {
    r.field("ObjectiveTextFields", &MissionDescription::ObjectiveTextFields);
    r.field("reward", &MissionDescription::reward);
    r.staticField("Objective_Text", &MissionDescription::Objective_Text);
    r.staticField("rewards", &MissionDescription::rewards);
}

std::string MissionDescription::formatReward(std::int32_t coins) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d", static_cast<int>(coins));
    return buf;
}

void MissionDescription::onUpdate() {
    if (!currentLevel) return;
    const std::int32_t level = currentLevel();
    if (level < 0) return;
    const auto i = static_cast<std::size_t>(level);
    if (i < Objective_Text.size())
        if (fw::Text* t = ObjectiveTextFields.get()) t->text = Objective_Text[i];
    if (i < rewards.size())
        if (fw::Text* t = reward.get()) t->text = formatReward(rewards[i]);
}
