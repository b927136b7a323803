#pragma once
// The level table (mission text and coin reward per level index) and its display: every frame
// the two texts show the row of the current level (Level_Manager::levels, which the level
// manager installs as `currentLevel`), the reward with four digits at least ("0200"). A level
// index outside the table, or no level source, leaves the texts as they are.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/ui/text.h"

class MissionDescription : public fw::Component {
  public:
    static inline std::vector<std::string> Objective_Text = {
        "Clear the field using the Leveller",
        "Plough the field to prepare it for seeding",
        "It's time to seed the fields",
        "Water the fields",
        "Spray pesticides",
        "Harvest the wheat farm using the Wheat Harvester",
        "Sell the grain at the city market",
        "Clear the corn field",
        "Harvest both corn and wheat crops",
        "Harvest the corn field and sell some animals in the city",
    };
    static inline std::vector<std::int32_t> rewards = {200, 300, 400, 500, 500,
                                                       600, 700, 700, 800, 900};

    // The current level index. Gameplay sits above the HUD, so it installs this at start-up.
    static inline std::int32_t (*currentLevel)() = nullptr;

    fw::Ref<fw::Text> ObjectiveTextFields;
    fw::Ref<fw::Text> reward;

    void onUpdate() override;

    static std::string formatReward(std::int32_t coins);  // At least four digits: "0200".
};
