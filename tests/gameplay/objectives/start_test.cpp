/*
 * Checks what the level scripts do when they start: set up the fields after half a second, put
 * their first lines on the banners, highlight a tool and switch on hints. The timing tests stop
 * shortly before and after the half second, and also with play held. The table of start cases runs
 * one test body over many scripts, each case building its own script in a scene made beforehand.
 * Scripts without fields are covered too, since the set-up call they ask for finds no method.
 */
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "gameplay/objectives/default_script.h"
#include "gameplay/objectives/l10_script.h"
#include "gameplay/objectives/l1_script.h"
#include "gameplay/objectives/l2_script.h"
#include "gameplay/objectives/l7_script.h"
#include "gameplay/objectives/tractor_tutorial_script.h"
#include "gameplay/objectives/tutorial_script.h"
#include "tests/gameplay/objectives/objective_fixture.h"

namespace objectives_test {
namespace {

// The lines differ by number, so a banner's text tells which entry the script picked.
const std::vector<std::string> kLines = {"line 0", "line 1", "line 2", "line 3", "line 4"};

TEST_F(ObjectiveTest, BothFieldsTakeTheirStartingStatesHalfASecondAfterStart) {
    buildScene(false, 4);
    auto& s = script<Default_Script>([](Default_Script& d) {
        // Only corn is watched, yet both fields get a starting state, to show that the set-up does
        // not depend on the watch flags.
        d.checkCorn = true;
        d._wheatCropStatus = CropStatus::Riped;
        d._cornCropStatus = CropStatus::Waterd;
    });
    // 0.4 s stays short of the half second and the next 0.2 s goes past it, so the change must
    // fall between the two checks.
    run(0.4);
    EXPECT_EQ(wheat->cropStatus, CropStatus::Plained);
    EXPECT_EQ(corn->cropStatus, CropStatus::Plained);
    run(0.2);
    EXPECT_EQ(wheat->cropStatus, CropStatus::Riped) << "an unwatched field is set up too";
    EXPECT_EQ(corn->cropStatus, CropStatus::Waterd);
    EXPECT_FALSE(s.isInvoking("InitializeFields"));
    const auto* tile = wheat->transform().children()[0]->getComponent<Crop_Entity>();
    EXPECT_EQ(tile->_fieldManager.get(), wheat) << "the tiles were told their field";
}

TEST_F(ObjectiveTest, TheFieldSetUpStandsStillWhilePlayIsHeld) {
    buildScene(false, 4);
    script<Default_Script>([](Default_Script& d) {
        d.checkWheat = true;
        d._wheatCropStatus = CropStatus::Riped;
    });
    world.setTimeScale(0);
    // 120 frames would be well over the delay if frames counted, but at time scale 0 game time
    // stands still and the delayed call must wait with it.
    for (int i = 0; i < 120; ++i) world.frame();
    EXPECT_EQ(wheat->cropStatus, CropStatus::Plained);
    world.setTimeScale(1);
    run(0.6);
    EXPECT_EQ(wheat->cropStatus, CropStatus::Riped);
}

TEST_F(ObjectiveTest, ScriptsWithoutFieldsAskForTheSetUpAndPlayOn) {
    buildScene();
    auto& s = script<L2_Script>([&](L2_Script& l) {
        l.Activities = {vehicles[0]->ref(), destination("Goal").ref()};
    });
    // Remembers the length of the log before the delay runs out, so that the message has to come
    // from the 0.6 s that follow.
    const std::size_t mark = world.log().lines().size();
    run(0.6);
    EXPECT_TRUE(
        world.log().contains("Trying to Invoke method: L2_Script.InitializeFields "
                             "couldn't be called.",
                             mark));
    EXPECT_EQ(wheat->cropStatus, CropStatus::Plained);
    // The stage must still respond after the failed call.
    machinery(0).SwitchMachines(MachineType::Trolly);
    world.frame();
    EXPECT_TRUE(s.Objectives[0]) << "the missing set-up does not stop the stages";
}

struct StartCase {
    const char* name;
    // Runs after buildScene(), because script() hands the manager and the fields to the new
    // script.
    std::function<void(ObjectiveTest&)> make;
    std::string banner0;
    std::string banner1;
    int highlightedTool;  // Index into playerTools, or -1.
};
void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

class StartLinesTest : public ObjectiveTest, public ::testing::WithParamInterface<StartCase> {};

// T can't be deduced from the arguments and has to be named by the caller. The flags are copied
// into the returned function, which runs long after this one has returned.
template <class T>
std::function<void(ObjectiveTest&)> fields(bool w, bool c) {
    return [w, c](ObjectiveTest& t) {
        t.script<T>([&](T& s) {
            s.checkWheat = w;
            s.checkCorn = c;
            s.Objectives_Text = kLines;
        });
    };
}

TEST_P(StartLinesTest, ShowsTheFirstLinesOnTheirBanners) {
    const StartCase& c = GetParam();
    buildScene();
    c.make(*this);
    settle();
    EXPECT_EQ(banner(0), c.banner0);
    EXPECT_EQ(banner(1), c.banner1);
    // Each tool is compared, so a wrong extra highlight fails too. With 2, just the tool for
    // machine type 4 may glow, as the list starts at type 2; with -1 no index matches and all must
    // stay dark.
    for (std::size_t i = 0; i < tools.size(); ++i)
        EXPECT_EQ(highlighted(*tools[i]), static_cast<int>(i) == c.highlightedTool) << i;
}

// Watching both fields fills two banners for Default_Script and L7_Script, but the two tutorials
// still show one line. Tractor_Tutorial_Script shows its own constant instead of the text it was
// given.
INSTANTIATE_TEST_SUITE_P(
    Scripts, StartLinesTest,
    ::testing::Values(
        StartCase{"DefaultWheat", fields<Default_Script>(true, false), "line 0", "", -1},
        StartCase{"DefaultCorn", fields<Default_Script>(false, true), "line 0", "", -1},
        StartCase{"DefaultBoth", fields<Default_Script>(true, true), "line 0", "line 1", -1},
        StartCase{"L7Wheat", fields<L7_Script>(true, false), "line 0", "", -1},
        StartCase{"L7Corn", fields<L7_Script>(false, true), "line 0", "", -1},
        StartCase{"L7Both", fields<L7_Script>(true, true), "line 0", "line 1", -1},
        StartCase{"TractorTutorial", fields<Tractor_Tutorial_Script>(true, true),
                  Tractor_Tutorial_Script::kAttachLine, "", -1},
        StartCase{"Tutorial", fields<Tutorial_Script>(true, true), "line 0", "", -1},
        StartCase{"L1Plough",
                  [](ObjectiveTest& t) {
                      t.script<L1_Script>([](L1_Script& s) {
                          s._machineType = MachineType::Plowing_Machine;
                          s.checkWheat = true;
                          s.Objectives_Text = kLines;
                      });
                  },
                  "line 0", "", 2},
        StartCase{"L2",
                  [](ObjectiveTest& t) {
                      t.script<L2_Script>([](L2_Script& s) { s.Objectives_Text = kLines; });
                  },
                  "line 0", "", -1},
        StartCase{"L10SecondToLastTool",
                  [](ObjectiveTest& t) {
                      // No machine type is set here, unlike in the plough case: the script picks
                      // the tool itself.
                      t.script<L10_Script>([](L10_Script& s) { s.Objectives_Text = kLines; });
                  },
                  "line 0", "", 4}),
    [](const ::testing::TestParamInfo<StartCase>& i) { return std::string(i.param.name); });

TEST_F(ObjectiveTest, L7HintsAtStartAndCountsTheBannersItUsed) {
    buildScene();
    fw::GameObject& hint = hintObject("Hint1");
    auto& s = script<L7_Script>([&](L7_Script& l) {
        l.checkWheat = true;
        l.Objectives_Text = kLines;
        // The hint sits in slot 1, where this script looks for its start hint, and slot 0 is left
        // empty.
        l.Activities = {{}, hint.ref()};
    });
    // Checked without settle(), so the hint has to be on after the script's first frame.
    EXPECT_TRUE(hintOn(hint));
    EXPECT_EQ(s.count, 1);
}

}  // namespace
}  // namespace objectives_test
