#pragma once
// The level table (mission text and coin reward per level index) and its display: every frame
// the two texts show the row of Level_Manager::levels, the reward with four digits at least
// ("0200"). A level index outside the table leaves the texts as they are.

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

    fw::Ref<fw::Text> ObjectiveTextFields;
    fw::Ref<fw::Text> reward;

    void onUpdate() override;
};
