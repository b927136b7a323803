/*
 * Checks how changed tiles become the field's CurrentProgress. Each ChangeCondition adds one to
 * triggerCounter, and progress is that count as a percentage of totalChild, except that on level 5
 * a field counts as complete early. The level comes through the levelIndex hook, which tests
 * replace or leave at its default.
 */
#include <utility>
#include <vector>

#include "gameplay/level/level_manager.h"

#include "tests/gameplay/fields/field_fixture.h"

namespace fields_test {
namespace {

struct ProgressCase {
    int tiles;
    int changes;
    int level;
    float expected;
};

class ProgressTest : public FieldTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(ProgressTest, CountsChangesIntoPercentWithTheLevelFiveShortcut) {
    const ProgressCase c = GetParam();
    // Replaces the hook so that no level manager is needed; the fixture restores class state
    // afterwards.
    Field_Manager::levelIndex = [level = c.level] { return level; };
    build(c.tiles, CropStatus::Plowed);
    world.frame();
    // Links the tiles to the field; without it the changes below would be ignored and the count
    // would stay at 0.
    field->SetStatus(CropStatus::Plowed);
    ASSERT_FLOAT_EQ(field->totalChild, static_cast<float>(c.tiles));
    for (int i = 0; i < c.changes; ++i) tile(i).ChangeCondition();
    EXPECT_FLOAT_EQ(field->CurrentProgress, c.expected);
    EXPECT_FLOAT_EQ(field->triggerCounter, static_cast<float>(c.changes));
}

// On level 5, 28 of 40 tiles stay at 70 but 29 of 40, or 72.5, jump to 100. The same 29 tiles on
// level 0 stay at 72.5.
INSTANTIATE_TEST_SUITE_P(
    Fields, ProgressTest,
    ::testing::Values(ProgressCase{40, 29, 0, 72.5f}, ProgressCase{40, 29, 5, 100.0f},
                      ProgressCase{40, 28, 5, 70.0f}, ProgressCase{40, 28, 4, 70.0f},
                      ProgressCase{40, 39, 0, 97.5f}, ProgressCase{40, 40, 0, 100.0f},
                      ProgressCase{4, 3, 5, 100.0f}, ProgressCase{4, 3, -1, 75.0f}));

// 29 tiles give 72.5, just past 71.2, and the other 11 bring it to 100.
TEST_F(ProgressTest, ThresholdsOfTheLevelScriptsSeeTheFieldDoneAtTheirOwnPoint) {
    build(40, CropStatus::Plowed);
    world.frame();
    field->SetStatus(CropStatus::Plowed);
    for (int i = 0; i < 29; ++i) tile(i).ChangeCondition();
    EXPECT_GT(field->CurrentProgress, 71.2f);
    EXPECT_LT(field->CurrentProgress, 100.0f);
    for (int i = 29; i < 40; ++i) tile(i).ChangeCondition();
    EXPECT_GE(field->CurrentProgress, 100.0f);
}

TEST_F(ProgressTest, EachCountIsLoggedAsTrigger) {
    build(3, CropStatus::Plowed);
    world.frame();
    field->SetStatus(CropStatus::Plowed);
    // Only lines logged after this point are searched, so output from the setup cannot match.
    const std::size_t mark = world.log().lines().size();
    tile(0).ChangeCondition();
    tile(1).ChangeCondition();
    EXPECT_TRUE(world.log().contains("trigger1", mark));
    EXPECT_TRUE(world.log().contains("trigger2", mark));
}

// The default hook reads the level manager's class-wide level: the shortcut follows it.
TEST_F(ProgressTest, TheDefaultLevelHookFollowsTheLevelManagersLevel) {
    for (auto [level, expected] : {std::pair{5, 100.0f}, std::pair{0, 75.0f}}) {
        SCOPED_TRACE(level);
        Level_Manager::levels = level;
        EXPECT_EQ(Field_Manager::registeredLevel(), level);
        // Each turn builds a new field, so its counter starts at 0 and three of four tiles give 75
        // before the shortcut.
        build(4, CropStatus::Plowed);
        world.frame();
        field->SetStatus(CropStatus::Plowed);
        for (int i = 0; i < 3; ++i) tile(i).ChangeCondition();
        EXPECT_FLOAT_EQ(field->CurrentProgress, expected);
    }
}

}  // namespace
}  // namespace fields_test
