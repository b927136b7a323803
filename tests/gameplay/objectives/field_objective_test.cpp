/*
 * Checks when the field stage of each objective script is fulfilled, by setting crop progress and
 * reading the script's Objectives flags. A maker creates the script and takes it as far as its
 * field stage, so one test body can serve scripts whose field stage has a different index or needs
 * a mounted plough first. The parameter table then places progress on either side of each script's
 * limit. The remaining tests work real tiles to complete L7's first stage, and set the awaited
 * implement through the type registry as scene data would.
 */
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "gameplay/objectives/default_script.h"
#include "gameplay/objectives/l1_script.h"
#include "gameplay/objectives/l7_script.h"
#include "gameplay/objectives/tractor_tutorial_script.h"
#include "gameplay/objectives/tutorial_script.h"
#include "platform/core/registry.h"
#include "tests/gameplay/objectives/objective_fixture.h"

namespace objectives_test {
namespace {

// A script whose earlier stages are out of the way, and the index of its field stage.
struct Made {
    // A pointer to the common base lets the test read Objectives without knowing the concrete
    // script type.
    Level_Script* script;
    std::size_t fieldStage;
};
using Maker = std::function<Made(ObjectiveTest&, bool wheat, bool corn)>;

template <class T>
Maker plain(std::size_t fieldStage) {
    // The stage index is captured by value because the returned function runs long after plain()
    // has returned.
    return [fieldStage](ObjectiveTest& t, bool w, bool c) {
        T& s = t.script<T>([&](T& x) {
            x.checkWheat = w;
            x.checkCorn = c;
        });
        return Made{&s, fieldStage};
    };
}

// L1 and Tractor_Tutorial first want the plough on the tractor.
template <class T>
Maker afterMount() {
    return [](ObjectiveTest& t, bool w, bool c) {
        T& s = t.script<T>([&](T& x) {
            x._machineType = MachineType::Plowing_Machine;
            x.checkWheat = w;
            x.checkCorn = c;
        });
        // The plough is mounted directly, without driving up to it, and one frame lets the script
        // notice. The stage before the field is then complete, which makes the field stage index
        // 1.
        t.machinery(0).SwitchMachines(MachineType::Plowing_Machine);
        t.world.frame();
        // A non-fatal check is needed here, since GoogleTest's ASSERT macros only work in
        // functions that return void and this one returns a Made.
        EXPECT_TRUE(s.Objectives[0]) << "mount stage";
        return Made{&s, 1};
    };
}

struct ThresholdCase {
    const char* name;
    Maker make;
    bool wheat, corn;       // Watched.
    float wheatAt, cornAt;  // Progress in percent.
    bool holds;
};
void PrintTo(const ThresholdCase& c, std::ostream* os) {
    *os << c.name;
}

class FieldThresholdTest : public ObjectiveTest,
                           public ::testing::WithParamInterface<ThresholdCase> {};

// Progress is written straight into the fields after settle(), so limits can be tried to a tenth
// of a percent without working tiles. Both values are set before the next frame, so the script
// never sees one without the other.
TEST_P(FieldThresholdTest, FieldStageHoldsExactlyWhenEveryWatchedFieldReachesItsThreshold) {
    const ThresholdCase& c = GetParam();
    buildScene(false, 4);
    const Made m = c.make(*this, c.wheat, c.corn);
    settle();
    wheat->CurrentProgress = c.wheatAt;
    corn->CurrentProgress = c.cornAt;
    world.frame();
    world.frame();
    EXPECT_EQ(m.script->Objectives[m.fieldStage], c.holds);
}

// The limits differ by script. Default_Script accepts wheat at 71.2 and refuses 71.1, the two
// tutorials refuse 97.5 and accept 100, and L7 wants 100 for wheat but takes corn at 71.2. With
// nothing watched the stage stays open even at 100 and 100, so "every watched field" is not met by
// an empty set.
INSTANTIATE_TEST_SUITE_P(
    Scripts, FieldThresholdTest,
    ::testing::Values(
        ThresholdCase{"DefaultWheatAt71_2", plain<Default_Script>(0), true, false, 71.2f, 0, true},
        ThresholdCase{"DefaultWheatBelow", plain<Default_Script>(0), true, false, 71.1f, 100,
                      false},
        ThresholdCase{"DefaultBothCornShort", plain<Default_Script>(0), true, true, 100, 70, false},
        ThresholdCase{"DefaultBoth", plain<Default_Script>(0), true, true, 72.5f, 72.5f, true},
        ThresholdCase{"DefaultCornOnly", plain<Default_Script>(0), false, true, 0, 72.5f, true},
        ThresholdCase{"DefaultNothingWatched", plain<Default_Script>(0), false, false, 100, 100,
                      false},
        ThresholdCase{"L1Wheat", afterMount<L1_Script>(), true, false, 72.5f, 0, true},
        ThresholdCase{"L1WheatShort", afterMount<L1_Script>(), true, false, 70, 100, false},
        ThresholdCase{"L1BothCornShort", afterMount<L1_Script>(), true, true, 100, 70, false},
        ThresholdCase{"L1CornOnly", afterMount<L1_Script>(), false, true, 0, 71.2f, true},
        ThresholdCase{"TractorTutorialWheatShort", afterMount<Tractor_Tutorial_Script>(), true,
                      false, 97.5f, 0, false},
        ThresholdCase{"TractorTutorialWheat", afterMount<Tractor_Tutorial_Script>(), true, false,
                      100, 0, true},
        ThresholdCase{"TractorTutorialCornOnly", afterMount<Tractor_Tutorial_Script>(), false, true,
                      0, 100, true},
        ThresholdCase{"TutorialWheatShort", plain<Tutorial_Script>(4), true, false, 97.5f, 0,
                      false},
        ThresholdCase{"TutorialBoth", plain<Tutorial_Script>(4), true, true, 100, 100, true},
        ThresholdCase{"TutorialCornShort", plain<Tutorial_Script>(4), true, true, 100, 97.5f,
                      false},
        ThresholdCase{"L7WheatNeedsAll", plain<L7_Script>(0), true, true, 97.5f, 100, false},
        ThresholdCase{"L7Both", plain<L7_Script>(0), true, true, 100, 71.2f, true},
        ThresholdCase{"L7CornOnly", plain<L7_Script>(0), false, true, 0, 71.2f, true},
        ThresholdCase{"L7CornShort", plain<L7_Script>(0), true, true, 100, 70, false}),
    [](const ::testing::TestParamInfo<ThresholdCase>& i) { return std::string(i.param.name); });

TEST_F(ObjectiveTest, L7WaitsForTheWholeWheatFieldHoweverLongTheCornFieldHasBeenDone) {
    buildScene(true);
    auto& s = script<L7_Script>([](L7_Script& l) {
        l.checkWheat = true;
        l.checkCorn = true;
        l.Objectives_Text = {"wheat", "corn", "hitch", "deliver"};
    });
    settle();
    // Corn is finished first and wheat stops one tile short, at 39 of 40 or 97.5 percent. That
    // would satisfy the lower corn limit, so the stage staying open shows that wheat is held to
    // the full field.
    work(*corn, 40);
    work(*wheat, 39);
    run(10);
    EXPECT_FALSE(s.Objectives[0]);
    EXPECT_EQ(money(), 0);
    EXPECT_EQ(banner(0), "wheat");
    // The last tile completes the stage and pays 100 once. The corn has long been done, yet stage
    // 1 is still open after this frame, so finished corn does not carry the script past its next
    // stage.
    work(*wheat, 1);
    world.frame();
    EXPECT_TRUE(s.Objectives[0]);
    EXPECT_FALSE(s.Objectives[1]);
    EXPECT_EQ(money(), 100);
}

// The scripts that wait for an implement on the tractor take which one from the scene.
TEST(ObjectiveRegistration, TheImplementToWaitForIsASceneField) {
    for (const char* type : {"L1_Script", "Tractor_Tutorial_Script"}) {
        const fw::TypeInfo* t = fw::Registry::get().find(type);
        ASSERT_NE(t, nullptr) << type;
        const fw::FieldInfo* f = t->field("_machineType");
        ASSERT_NE(f, nullptr) << type;
        auto script = t->create();
        ASSERT_TRUE(f->set(*script, fw::Value("Seeding_Machine"))) << type;
        EXPECT_EQ(fw::toDisplay(f->get(*script)), "Seeding_Machine") << type;
    }
}

}  // namespace
}  // namespace objectives_test
