#pragma once
// The mission text and coin reward of the current level: every frame the two texts show the row
// of Level_Manager::levels, the reward with four digits at least ("0200"). A level index outside
// the table leaves the texts as they are. The class-wide copies of the level table's texts and
// rewards (gameplay/level/level_table.h) are filled from the game's own table and again from
// the table of the content folder in play when a component is created.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/ui/text.h"

class MissionDescription : public fw::Component {
  public:
    static std::vector<std::string> Objective_Text;  // Mission text per level index.
    static std::vector<std::int32_t> rewards;        // Coin reward per level index.

    fw::Ref<fw::Text> ObjectiveTextFields;
    fw::Ref<fw::Text> reward;

    void onCreate() override;
    void onUpdate() override;
};
