/*
 * Pins down what a crop tile shows after a machine changes it and after its whole field is put in
 * a state. Each case builds a field, runs a frame so it starts, and calls SetStatus, which links
 * the tiles to the field and gives them the state's look. ChangeCondition on one tile then moves
 * that tile alone to the next look and adds to the field's triggerCounter. Results are read back
 * as the names of the placed object and of the ground material.
 */
#include <string>

#include "tests/gameplay/fields/field_fixture.h"

namespace fields_test {
namespace {

struct ChangeCase {
    CropStatus status;
    std::string placedAfter;  // "" : nothing on the tile.
    // Empty means the ground keeps the material it had before the change.
    std::string groundAfter;
};

class CropChangeTest : public FieldTest, public ::testing::WithParamInterface<ChangeCase> {};

// SetStatus repeats the status given to build because a field without OnStart links its tiles only
// then, and an unlinked tile ignores ChangeCondition.
TEST_P(CropChangeTest, TileTakesTheNextStagesLookOnceAndStopsBeingWorkable) {
    const ChangeCase c = GetParam();
    build(2, c.status);
    world.frame();
    field->SetStatus(c.status);
    world.frame();
    Crop_Entity& t = tile(0);
    // Read after SetStatus, so for Waterd this is "watered" and not the authored material.
    const std::string groundBefore = groundOf(t);

    t.ChangeCondition();
    world.frame();
    EXPECT_EQ(placedOf(t), c.placedAfter);
    // The object from the old state has to go: SowedSeeds starts with "Seedlings" on the tile and
    // ends with "Watered" alone, and Cultivated starts with "Stubble" and ends with nothing.
    EXPECT_EQ(placedCount(t), c.placedAfter.empty() ? 0u : 1u);
    EXPECT_EQ(groundOf(t), c.groundAfter.empty() ? groundBefore : c.groundAfter);
    EXPECT_TRUE(t.Interacted);
    EXPECT_FALSE(t.enabled());
    EXPECT_FALSE(t.getComponent<fw::BoxCollider>()->enabled());
    EXPECT_FLOAT_EQ(field->triggerCounter, 1);
    // Changing a tile does not advance the field's own state, which stays as SetStatus left it.
    EXPECT_EQ(field->cropStatus, c.status);
    // The Plained and Cultivated cases place nothing, so there is no object to check.
    if (t.clone) {
        EXPECT_TRUE(t.clone->activeSelf());
        EXPECT_EQ(t.clone->transform().parent(), &t.transform());
        EXPECT_EQ(t.clone->transform().position(), t.transform().position());
    }

    // A second pass, by the same or any other machine, changes nothing and counts nothing.
    t.ChangeCondition();
    world.frame();
    EXPECT_EQ(placedOf(t), c.placedAfter);
    EXPECT_FLOAT_EQ(field->triggerCounter, 1);
    // The neighbour shares the field but keeps its own flag, so it can still be worked.
    EXPECT_FALSE(tile(1).Interacted);
}

INSTANTIATE_TEST_SUITE_P(Fields, CropChangeTest,
                         ::testing::Values(ChangeCase{CropStatus::Plained, "", "plowed"},
                                           ChangeCase{CropStatus::Plowed, "Seedlings", "seeded"},
                                           ChangeCase{CropStatus::SowedSeeds, "Watered", "watered"},
                                           ChangeCase{CropStatus::Waterd, "Sprayed", ""},
                                           ChangeCase{CropStatus::Pesticide_Sprayed, "Sprayed", ""},
                                           ChangeCase{CropStatus::Riped, "Stubble", ""},
                                           ChangeCase{CropStatus::Cultivated, "", "cleared"}));

struct InitCase {
    CropStatus status;
    std::string placed;
    std::string ground;
};

class CropInitTest : public FieldTest, public ::testing::WithParamInterface<InitCase> {};

// The field starts as Plained, so in the other cases the look can only come from SetStatus.
TEST_P(CropInitTest, SetStatusGivesEveryTileTheLookOfTheState) {
    const InitCase c = GetParam();
    build(3, CropStatus::Plained);
    world.frame();
    field->SetStatus(c.status);
    world.frame();
    EXPECT_EQ(field->cropStatus, c.status);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tile(i)._fieldManager.get(), field);
        EXPECT_EQ(placedOf(tile(i)), c.placed);
        EXPECT_EQ(groundOf(tile(i)), c.ground);
        if (tile(i).clone) {
            EXPECT_TRUE(tile(i).clone->activeSelf());
        }
    }
}

// These rows give the look of the state itself, while the change table gives the look after it:
// Plowed shows bare "plowed" ground here, and "Seedlings" on "seeded" ground once a tile is
// changed.
INSTANTIATE_TEST_SUITE_P(
    Fields, CropInitTest,
    ::testing::Values(InitCase{CropStatus::Plained, "", "cleared"},
                      InitCase{CropStatus::Plowed, "", "plowed"},
                      InitCase{CropStatus::SowedSeeds, "Seedlings", "seeded"},
                      InitCase{CropStatus::Waterd, "Watered", "watered"},
                      InitCase{CropStatus::Pesticide_Sprayed, "Sprayed", "sprayed"},
                      InitCase{CropStatus::Riped, "Ripe", "riped"},
                      InitCase{CropStatus::Cultivated, "Stubble", "cultivated"}));

// Every tile also has a Ground child, so counting all descendants would give at least 10 where 5
// is expected.
TEST_F(CropInitTest, FieldStartMakesHiddenUnparentedTemplateCopiesAndCountsDirectChildren) {
    build(5, CropStatus::Riped);
    world.frame();
    EXPECT_FLOAT_EQ(field->totalChild, 5);
    ASSERT_TRUE(field->ripedObject_Clone);
    EXPECT_EQ(field->ripedObject_Clone->name(), "Ripe");
    EXPECT_FALSE(field->ripedObject_Clone->activeSelf());
    EXPECT_EQ(field->ripedObject_Clone->transform().parent(), nullptr);
    EXPECT_FALSE(field->plainedObject_Clone);  // No template for bare land.
    EXPECT_EQ(field->pesticideObject_Clone->name(), "Sprayed");
    EXPECT_EQ(field->cultivatedObject_Clone->name(), "Stubble");
}

// SetStatus adds the new object without removing the old one, unlike ChangeCondition. Both "Ripe"
// and "Stubble" remain, and clone refers to the newer.
TEST_F(CropInitTest, AnObjectPlacedEarlierStaysWhenANewStateIsShown) {
    build(1, CropStatus::Riped);
    world.frame();
    field->SetStatus(CropStatus::Riped);
    world.frame();
    field->SetStatus(CropStatus::Cultivated);
    world.frame();
    EXPECT_EQ(placedOf(tile(0)), "Stubble");
    EXPECT_EQ(placedCount(tile(0)), 2u);
}

// SetStatus repaints a changed tile but does not make it workable again, so the second
// ChangeCondition leaves the counter at 1.
TEST_F(CropInitTest, AChangedTileTakesANewLookButStaysChanged) {
    build(2, CropStatus::Plowed);
    world.frame();
    field->SetStatus(CropStatus::Plowed);
    tile(0).ChangeCondition();
    field->SetStatus(CropStatus::SowedSeeds);
    world.frame();
    EXPECT_EQ(groundOf(tile(0)), "seeded");
    EXPECT_FALSE(tile(0).enabled());
    tile(0).ChangeCondition();
    EXPECT_FLOAT_EQ(field->triggerCounter, 1);
}

TEST_F(CropInitTest, OnStartFieldShowsItsSceneStateWithoutSetStatus) {
    build(3, CropStatus::Riped, FarmType::Corn, true);
    world.frame();
    world.frame();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tile(i)._fieldManager.get(), field);
        EXPECT_EQ(placedOf(tile(i)), "Ripe");
        EXPECT_EQ(groundOf(tile(i)), "riped");
    }
}

TEST_F(CropInitTest, TilesOfAFieldWithoutOnStartKeepTheirAuthoredLook) {
    build(3, CropStatus::Riped);
    world.frame();
    world.frame();
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(tile(i)._fieldManager);
        EXPECT_EQ(placedOf(tile(i)), "");
        EXPECT_EQ(groundOf(tile(i)), "authored");
    }
}

// Knowing the field is not enough to get a look: with OnStart false the tile stays empty. Each
// turn builds another field, and tile(0) follows the field pointer to the newest one.
TEST_F(CropInitTest, ATileToldItsFieldBeforeStartInitialisesOnlyWhenTheFieldStartsItself) {
    for (bool onStart : {false, true}) {
        build(1, CropStatus::SowedSeeds, FarmType::Wheat, onStart);
        Crop_Entity& t = tile(0);
        t.SetParentRefernce(field);
        world.frame();
        world.frame();
        EXPECT_EQ(placedOf(t), onStart ? "Seedlings" : "") << "OnStart " << onStart;
    }
}

// With no field to report to, the tile is not marked as used and stays enabled.
TEST_F(CropInitTest, ATileWithoutAFieldIgnoresAMachine) {
    fw::GameObject& loose = world.createObject("Loose");
    Crop_Entity& t = loose.addComponent<Crop_Entity>();
    world.frame();
    t.ChangeCondition();
    EXPECT_FALSE(t.Interacted);
    EXPECT_TRUE(t.enabled());
}

}  // namespace
}  // namespace fields_test
