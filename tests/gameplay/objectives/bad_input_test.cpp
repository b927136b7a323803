/*
 * Checks how objective scripts report scenes that are set up wrongly, using the error log as the
 * only evidence. Each case builds a sound scene, breaks or leaves out some piece of it, adds the
 * script and compares the script's error lines with an exact list. The scene then runs on and the
 * list is compared again, so a script that repeats its complaint while playing fails. Two further
 * tests cover the path at the head of a line and a complete level that has to stay silent.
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
#include "gameplay/objectives/tutorial_script.h"
#include "tests/gameplay/objectives/objective_fixture.h"

namespace objectives_test {
namespace {

// What the error lines of scripts of `type` report, after "TYPE 'PATH': ".
std::vector<std::string> faults(fw::World& world, const std::string& type) {
    std::vector<std::string> out;
    for (const fw::LogLine& l : world.log().lines()) {
        // rfind with position 0 is a starts-with test. Including the space and the quote in the
        // prefix keeps a type from matching a longer one that begins with the same letters.
        if (l.level != fw::LogLevel::Error || l.text.rfind(type + " '", 0) != 0) continue;
        // The first "': " ends the path, and the three characters are skipped. "Default_Script
        // 'Untitled/Level_3/Script': _cornField: missing (checkCorn is set)" becomes "_cornField:
        // missing (checkCorn is set)".
        const std::size_t at = l.text.find("': ");
        if (at != std::string::npos) out.push_back(l.text.substr(at + 3));
    }
    return out;
}

// `make` both damages the scene and adds the script, because some cases have to change the manager
// before the script exists. `expected` lists the messages without type and path, in the order they
// are logged.
struct ScriptFaultCase {
    const char* name;
    const char* type;
    std::function<void(ObjectiveTest&)> make;
    std::vector<std::string> expected;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it, a
// failure would show the raw bytes of the struct.
void PrintTo(const ScriptFaultCase& c, std::ostream* os) {
    *os << c.name;
}

class ScriptFaultTest : public ObjectiveTest,
                        public ::testing::WithParamInterface<ScriptFaultCase> {};

TEST_P(ScriptFaultTest, EachMissingPieceIsReportedOnceAtStartAndPlayGoesOn) {
    const ScriptFaultCase& c = GetParam();
    buildScene(false, 4);
    c.make(*this);
    // The first comparison comes straight after `make`, before run(2), so the faults must already
    // be in the log by then and not appear later during play.
    EXPECT_EQ(faults(world, c.type), c.expected);
    run(2);
    EXPECT_EQ(faults(world, c.type), c.expected) << "reported once";
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptFaultTest,
    ::testing::Values(
        ScriptFaultCase{"WatchedFieldMissing",
                        "Default_Script",
                        [](ObjectiveTest& t) {
                            t.script<Default_Script>([](Default_Script& s) {
                                s.checkWheat = true;
                                // Both fields are removed but only wheat is watched, and only
                                // wheat is reported: a missing field that no check needs is not a
                                // fault.
                                s._wheatField.reset();
                                s._cornField.reset();
                                s.Objectives_Text = {"harvest"};
                            });
                        },
                        {"_wheatField: missing (checkWheat is set)"}},
        ScriptFaultCase{
            "NothingWatchedNoLines",
            "Default_Script",
            [](ObjectiveTest& t) { t.script<Default_Script>([](Default_Script&) {}); },
            {"checkWheat, checkCorn: neither field is watched", "Objectives_Text[0]: missing"}},
        ScriptFaultCase{"NoLevelManager",
                        "L2_Script",
                        [](ObjectiveTest& t) {
                            // The manager has to be gone before the script looks for one, so a
                            // frame passes after the destroy. The fixture's pointer is then
                            // cleared because it would refer to a destroyed object.
                            t.world.destroy(t.manager->gameObject());
                            t.world.frame();
                            t.manager = nullptr;
                            t.script<L2_Script>([&](L2_Script& s) {
                                // The script's own reference is emptied too, leaving neither an
                                // assigned manager nor one to find in the scene. Text and
                                // activities are filled in so that this is the only fault.
                                s.parent.reset();
                                s.Objectives_Text = {"hitch"};
                                s.Activities = {t.vehicles[0]->ref(), t.destination("Goal").ref()};
                            });
                        },
                        {"parent: missing and no Level_Manager in the scene"}},
        ScriptFaultCase{"L2ActivitiesWrong",
                        "L2_Script",
                        [](ObjectiveTest& t) {
                            t.script<L2_Script>([&](L2_Script& s) {
                                s.Objectives_Text = {"hitch"};
                                // One entry covers two kinds of fault. Entry 0 exists but lacks
                                // the component, while entry 1 lies past the end of the list and
                                // is reported as missing.
                                s.Activities = {t.inactive("NotATractor").ref()};
                            });
                        },
                        {"Activities[0]: no FarmingMachinery",
                         "Activities[1]: missing (needs a DetectTriggerTag)"}},
        ScriptFaultCase{
            "L1NotAnImplement",
            "L1_Script",
            [](ObjectiveTest& t) {
                // Three faults are reported in one go, so the first does not hide the others. With
                // wheat and corn both watched a third text is needed, one for fetching and one for
                // each field, hence the complaint about index 2.
                t.script<L1_Script>([](L1_Script& s) {
                    s._machineType = MachineType::Harvestor_Corn;
                    s.checkWheat = true;
                    s.checkCorn = true;
                    s.Objectives_Text = {"fetch", "wheat"};
                });
            },
            {"Objectives_Text[2]: missing", "_machineType: Harvestor_Corn is not an implement",
             "Activities[0]: missing"}},
        ScriptFaultCase{"L1ToolMissing",
                        "L1_Script",
                        [](ObjectiveTest& t) {
                            // Slot 3 is the one L1_Script needs for the plaining machine. Only
                            // that slot is emptied, so the message has to give the index that
                            // belongs to the chosen machine type.
                            t.manager->playerTools[3].reset();
                            t.script<L1_Script>([](L1_Script& s) {
                                s._machineType = MachineType::Plaining_Machine;
                                s.checkWheat = true;
                                s.Objectives_Text = {"fetch", "level"};
                            });
                        },
                        {"parent.playerTools[3]: missing"}},
        ScriptFaultCase{"L10FewTools",
                        "L10_Script",
                        [](ObjectiveTest& t) {
                            // Here the list itself is too short, so the message speaks of the
                            // number of entries and not of a single index.
                            t.manager->playerTools.resize(1);
                            t.script<L10_Script>([&](L10_Script& s) {
                                s.Objectives_Text = {"a", "b", "c"};
                                s.Activities = {t.vehicles[0]->ref(), t.destination("One").ref(),
                                                t.destination("Two").ref(), t.inactive("X").ref()};
                            });
                        },
                        {"parent.playerTools: fewer than 2 entries"}},
        ScriptFaultCase{"TutorialVehicleMissing",
                        "Tutorial_Script",
                        [](ObjectiveTest& t) {
                            // Cutting the list to one vehicle makes index 1 lie past the end,
                            // which has to be reported as missing and not read.
                            t.manager->playerVehicles.resize(1);
                            fw::GameObject& gate = t.hintObject("Gate");
                            t.script<Tutorial_Script>([&](Tutorial_Script& s) {
                                s.checkWheat = true;
                                s.Objectives_Text = {"a", "b", "c", "d", "e"};
                                // The same gate fills entries 0 and 3. An object used twice is
                                // accepted, so the vehicle remains the only fault.
                                s.Activities = {gate.ref(), t.hintObject("H1").ref(),
                                                t.hintObject("H2").ref(), gate.ref(),
                                                t.destination("Goal").ref()};
                            });
                        },
                        {"parent.playerVehicles[1]: missing (needs a VehicleController)"}}),
    [](const ::testing::TestParamInfo<ScriptFaultCase>& i) { return std::string(i.param.name); });

TEST_F(ObjectiveTest, AFaultLineNamesTheScriptsSceneAndPath) {
    buildScene(false, 4);
    fw::GameObject& level = world.createObject("Level_3");
    fw::GameObject& o = world.createObject("Script", &level);
    // The object stays inactive while the component is added and filled in, so the script does not
    // start with half its fields set. It is built by hand because the test needs a known parent
    // and name for the path.
    o.setActive(false);
    auto& s = o.addComponent<Default_Script>();
    s.parent = manager;
    s.checkCorn = true;
    s.Objectives_Text = {"corn"};
    o.setActive(true);
    world.frame();
    EXPECT_TRUE(world.log().contains(
        "Default_Script 'Untitled/Level_3/Script': _cornField: missing (checkCorn is set)"));
}

TEST_F(ObjectiveTest, AFullyAuthoredLevelReportsNothing) {
    buildScene(false, 4);
    fw::GameObject& first = destination("Market");
    fw::GameObject& second = destination("Farm");
    script<L7_Script>([&](L7_Script& l) {
        l.checkWheat = true;
        l.checkCorn = true;
        l.Objectives_Text = {"a", "b", "c", "d"};
        // Entry 0 is left empty on purpose: L7_Script reports nothing for it, so an empty slot is
        // not a fault in every position.
        l.Activities = {{},
                        hintObject("H1").ref(),
                        hintObject("H2").ref(),
                        vehicles[0]->ref(),
                        hintObject("H4").ref(),
                        first.ref(),
                        second.ref(),
                        inactive("Buyers").ref()};
    });
    EXPECT_EQ(faults(world, "L7_Script"), std::vector<std::string>{});
}

}  // namespace
}  // namespace objectives_test
