// What the machinery tells others: the HUD's machine indicators, the pulse cues of the mount
// and machine buttons, the level scripts' highlight, the tractor's start flags.

#include "tests/gameplay/machinery/machinery_fixture.h"

namespace machinery_test {
namespace {

// Index into `tools`, which follows the order of kImplements. The two button indexes below follow
// the order in which buildCues adds the buttons and their arrow places.
constexpr std::size_t kPlough = 2;
constexpr std::size_t kMachineButton = 0;
constexpr std::size_t kMountButton = 1;

class CuesTest : public MachineryTest {
  protected:
    // Tools and tractor come before buildLevel, which lists both in the level manager. The tractor
    // starts at x = −30, 50 m from the tools at x = 20, so it touches none of them at first.
    void build(bool cues) {
        buildTools();
        buildTractor({-30, 0, 0});
        cues_ = &tractor->addComponent<tigger_objects>();
        buildLevel();
        if (cues) buildCues();
        world.frame();
    }
    bool readyIcon() const { return hud->machineReady->activeSelf(); }
    bool mountedIcon() const { return hud->machineMounted->activeSelf(); }
    tigger_objects* cues_ = nullptr;
};

TEST_F(CuesTest, TheDrivenTractorKeepsTheHudIndicatorsInStep) {
    build(false);
    world.frame();
    EXPECT_FALSE(readyIcon());
    EXPECT_FALSE(mountedIcon());
    machinery->SwitchMachines(MachineType::Spraying_Machine);
    world.frame();
    EXPECT_FALSE(readyIcon());
    EXPECT_TRUE(mountedIcon());
    // Mounting lights one indicator and this command the other, so the two are told apart.
    machinery->ChangeMachineStatus();
    world.frame();
    EXPECT_TRUE(readyIcon());
    EXPECT_TRUE(mountedIcon());

    // Another vehicle taking over: this one no longer drives the HUD.
    tractor->getComponent<fw::VehicleController>()->canControl = false;
    // Either change would turn an indicator off if this tractor still reported; both staying lit
    // shows that the HUD is left alone once canControl is false.
    machinery->Dismount_Machine();
    machinery->isReady = false;
    world.frame();
    EXPECT_TRUE(readyIcon());
    EXPECT_TRUE(mountedIcon());
}

TEST_F(CuesTest, TheMountButtonPulsesInsideAnImplementsVolumeAndHandsOverOnMount) {
    build(true);
    const fw::GameObject& arrow = *mine->ArrowSelf;
    parkAt(*tools[kPlough]);
    EXPECT_TRUE(world.log().contains("enter connect"));
    EXPECT_TRUE(pulsing(kMountButton));
    EXPECT_FALSE(pulsing(kMachineButton));
    EXPECT_TRUE(arrow.activeSelf());
    // The two arrow places differ in x, 200 for the mount button and 100 for the machine button,
    // so the position shows which button is pointed at.
    EXPECT_EQ(arrow.transform().position(), mine->Arrow_Pos[kMountButton]->transform().position());

    // Back at the start, outside the implement's volume: pulse and arrow must both go off without
    // a mount.
    tractor->transform().setPosition({-30, 0, 0});
    world.frame();
    EXPECT_TRUE(world.log().contains("exit"));
    EXPECT_FALSE(pulsing(kMountButton));
    EXPECT_FALSE(arrow.activeSelf());

    parkAt(*tools[kPlough]);
    pressMount();
    ASSERT_TRUE(machinery->isMounted);
    EXPECT_FALSE(pulsing(kMountButton));
    EXPECT_TRUE(pulsing(kMachineButton)) << "now lower the implement";
    EXPECT_TRUE(arrow.activeSelf());
    EXPECT_EQ(arrow.transform().position(),
              mine->Arrow_Pos[kMachineButton]->transform().position());
}

TEST_F(CuesTest, WithoutPulseCuesMountingStillWorks) {
    build(false);
    parkAt(*tools[kPlough]);
    EXPECT_TRUE(world.log().contains("enter connect"));
    pressMount();
    EXPECT_TRUE(machinery->isMounted);
    // Going through the whole log shows that the missing cues are not even reported as an error.
    for (const auto& line : world.log().lines())
        EXPECT_NE(line.level, fw::LogLevel::Error) << line.text;
}

TEST_F(CuesTest, EnableParticleHighlightsTheImplementForTheLevelScripts) {
    build(false);
    FarmingMachineryPart& trolley = tool(MachineType::Trolly);
    ASSERT_FALSE(trolley._particle->activeSelf());
    // Sent by name, the way a level script would reach it, rather than called on the part
    // directly.
    trolley.gameObject().sendMessage("EnableParticle");
    EXPECT_TRUE(trolley._particle->activeSelf());
    EXPECT_TRUE(world.log().contains("Enabled Particle"));
}

// Visits the same volume twice. After the first strtMachine the started flag survives the visit;
// after the second, the volume clears both flags.
TEST_F(CuesTest, StartFlagsFollowTheMachineButtonAndOffMachineVolumes) {
    build(false);
    fw::GameObject& off = world.createObject("Off");
    off.setTag("offMachine");
    // 30 m beyond the tractor's start, so the tractor enters it only when parked there.
    off.transform().setPosition({-60, 0, 0});
    auto& box = off.addComponent<fw::BoxCollider>();
    box.isTrigger = true;
    box.size = {4, 2, 4};
    world.frame();

    cues_->strtMachine();
    EXPECT_TRUE(cues_->checkMachine);
    EXPECT_TRUE(cues_->machineStarts);
    parkAt(off);
    EXPECT_TRUE(cues_->machineStarts) << "a started machine stays started";

    // Leaves the volume first, so that the next parkAt counts as a new entry.
    tractor->transform().setPosition({-30, 0, 0});
    world.frame();
    cues_->strtMachine();
    // Set by hand so that the last check can pass only if the volume itself clears the flag.
    cues_->machineStarts = true;
    parkAt(off);
    EXPECT_FALSE(cues_->checkMachine);
    EXPECT_FALSE(cues_->machineStarts);
}

}  // namespace
}  // namespace machinery_test
