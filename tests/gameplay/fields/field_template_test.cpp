/*
 * Runs the shipped wheat and corn field templates through a harvest, using messages only. Each
 * template is copied into a world, set to Riped by name, checked tile by tile, and then partly
 * worked to see the progress.
 */
#include <string>

#include "platform/core/physics_components.h"
#include "platform/core/value.h"
#include "tests/gameplay/fields/field_fixture.h"

namespace fields_test {
namespace {

struct TemplateCase {
    const char* name;
    FarmType farm;
    const char* ripeLook;
};

class FieldTemplateTest : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(FieldTemplateTest, CopiedFieldIsFortyWorkableTilesDrivenByMessages) {
    const TemplateCase c = GetParam();
    fw::World world;
    fw::GameObject* asset = world.templateAsset(c.name);
    ASSERT_NE(asset, nullptr);
    fw::GameObject& root = world.instantiate(*asset);
    Field_Manager* field = root.getComponent<Field_Manager>();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->farmType, c.farm);
    world.frame();
    // The progress expected further down depends on this number, so the test stops here if it
    // differs.
    ASSERT_FLOAT_EQ(field->totalChild, 40);

    root.sendMessage("SetStatus", fw::Value(std::string("Riped")), true);
    world.frame();
    EXPECT_EQ(field->cropStatus, CropStatus::Riped);
    for (fw::GameObject* t : root.transform().children()) {
        auto* crop = t->getComponent<Crop_Entity>();
        ASSERT_NE(crop, nullptr);
        ASSERT_NE(t->getComponent<fw::BoxCollider>(), nullptr);
        // The tile must have found its renderer by now, since the material is read through it.
        ASSERT_TRUE(crop->_meshRenderer);
        EXPECT_EQ(crop->_meshRenderer->material().name, "RipedLand");
        ASSERT_TRUE(crop->clone);
        EXPECT_EQ(crop->clone->name(), c.ripeLook);
    }

    // 29 of 40 tiles give 29 * 100 / 40 = 72.5 percent.
    for (int i = 0; i < 29; ++i)
        root.transform().children()[static_cast<std::size_t>(i)]->sendMessage("ChangeCondition");
    world.frame();
    EXPECT_FLOAT_EQ(field->CurrentProgress, 72.5f);
    auto* first = root.transform().children()[0]->getComponent<Crop_Entity>();
    // A worked tile swaps its ripe crop for stubble and loses its collider, which marks it as no
    // longer workable.
    EXPECT_EQ(first->clone->name(), "CropStubble");
    EXPECT_FALSE(first->getComponent<fw::BoxCollider>()->enabled());
}

INSTANTIATE_TEST_SUITE_P(
    Fields, FieldTemplateTest,
    ::testing::Values(TemplateCase{"WheatField", FarmType::Wheat, "CropRipeWheat"},
                      TemplateCase{"CornField", FarmType::Corn, "CropRipeCorn"}));

}  // namespace
}  // namespace fields_test
