// The HUD's mission texts over the level manager's current level, which gameplay installs as
// their level source.

#include <string>
#include <vector>

#include "gameplay/level/level_manager.h"
#include "platform/core/ui/text.h"
#include "presentation/views/mission_description.h"
#include "tests/presentation/presentation_fixture.h"

namespace fw::test {
namespace {

// The base fixture restores the class-wide state (the level index among it) around each test.
using MissionDisplayTest = PresentationTest;

// The reward text is padded with zeros to four digits, so a reward of 200 reads 0200.
TEST_F(MissionDisplayTest, MissionDisplayShowsTheRowOfTheCurrentLevel) {
    GameObject& o = inactiveObject("Mission");
    auto& objective = world().createObject("Objective", &o).addComponent<Text>();
    auto& reward = world().createObject("Reward", &o).addComponent<Text>();
    auto& m = o.addComponent<MissionDescription>();
    m.ObjectiveTextFields = &objective;
    m.reward = &reward;
    o.setActive(true);
    struct Case {
        int level;
        std::string objective;
        std::string reward;
    };
    // Level -1, which no table can index, shows the same texts as levels 9 and 10. Level 2 comes
    // after it to check that the display returns to an ordinary row.
    const std::vector<Case> cases = {
        {0, "Clear the field using the Leveller", "0200"},
        {5, "Harvest the wheat farm using the Wheat Harvester", "0600"},
        {9, "Harvest the corn field and sell some animals in the city", "0900"},
        {10, "Harvest the corn field and sell some animals in the city", "0900"},
        {-1, "Harvest the corn field and sell some animals in the city", "0900"},
        {2, "It's time to seed the fields", "0400"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The level is class-wide state, so setting it is enough: the same component must pick up
        // the new row within one frame, without being activated again.
        Level_Manager::levels = c.level;
        world().frame();
        EXPECT_EQ(objective.text, c.objective);
        EXPECT_EQ(reward.text, c.reward);
    }
}

// Both tables are indexed by level, so a new level needs a row in each. The size checks are
// ASSERTs, so a mismatch ends the test before rows 7 and 8 are read.
TEST_F(MissionDisplayTest, LevelTableHasARowForEveryLevel) {
    ASSERT_EQ(MissionDescription::Objective_Text.size(),
              static_cast<std::size_t>(Level_Manager::Total_Levels));
    ASSERT_EQ(MissionDescription::rewards.size(),
              static_cast<std::size_t>(Level_Manager::Total_Levels));
    EXPECT_EQ(MissionDescription::Objective_Text[7], "Clear the corn field");
    EXPECT_EQ(MissionDescription::rewards[8], 800);
}

}  // namespace
}  // namespace fw::test
