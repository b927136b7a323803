/*
 * Checks the messages between a field and its tiles, and the calls that reach both by name. A
 * field without tiles has to log an error for the message nobody receives, while a field with
 * tiles has to log none.
 */
#include <string>
#include <vector>

#include "platform/core/registry.h"
#include "platform/core/value.h"
#include "tests/gameplay/fields/field_fixture.h"

namespace fields_test {
namespace {

using FieldMessagesTest = FieldTest;

// The text must match the whole line, and lines of other levels do not count.
bool loggedError(const fw::World& w, const std::string& text) {
    for (const auto& line : w.log().lines())
        if (line.level == fw::LogLevel::Error && line.text == text) return true;
    return false;
}

TEST_F(FieldMessagesTest, FieldMessagesWithoutAnyTileReportTheMissingReceiver) {
    struct Case {
        bool onStart;
        bool setStatus;
        const char* error;
    };
    // Starting with OnStart sends SetParentRefernce, and SetStatus sends InitilizeCrop, so each
    // case provokes its own error.
    for (const Case c : {Case{true, false, "SendMessage SetParentRefernce has no receiver!"},
                         Case{false, true, "SendMessage InitilizeCrop has no receiver!"}}) {
        // A new world for each case keeps one case's errors out of the next one's log.
        fw::World w;
        fw::GameObject& root = w.createObject("EmptyField");
        Field_Manager& f = root.addComponent<Field_Manager>();
        f.OnStart = c.onStart;
        w.frame();
        if (c.setStatus) f.SetStatus(CropStatus::Plowed);
        EXPECT_TRUE(loggedError(w, c.error)) << c.error;
    }
}

TEST_F(FieldMessagesTest, FieldWithTilesSendsWithoutErrors) {
    build(2, CropStatus::Plained, FarmType::Wheat, true);
    world.frame();
    field->SetStatus(CropStatus::Riped);
    world.frame();
    for (const auto& line : world.log().lines()) EXPECT_NE(line.level, fw::LogLevel::Error);
}

TEST_F(FieldMessagesTest, OperationsAndRoutineAreReachableByName) {
    build(2, CropStatus::Plained);
    world.frame();
    // The state is passed as the enumerator's name and has to arrive as the CropStatus value.
    const fw::Value status = fw::Value(std::string("Riped"));
    ASSERT_TRUE(field->call("SetStatus", std::span(&status, 1)));
    world.frame();
    EXPECT_EQ(field->cropStatus, CropStatus::Riped);
    EXPECT_EQ(placedOf(tile(0)), "Ripe");

    ASSERT_TRUE(tile(1).call("ChangeCondition"));
    EXPECT_TRUE(tile(1).Interacted);
    // The tile's change has already counted once, so this direct call brings the counter to 2.
    ASSERT_TRUE(field->call("TaskCompletion"));
    EXPECT_FLOAT_EQ(field->triggerCounter, 2);

    const fw::TypeInfo* crop = fw::Registry::get().find("Crop_Entity");
    ASSERT_NE(crop, nullptr);
    ASSERT_NE(crop->op("Init"), nullptr);
    EXPECT_TRUE(crop->op("Init")->routine);
}

}  // namespace
}  // namespace fields_test
