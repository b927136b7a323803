/*
 * Watches which sounds come from changes in the scene, and how a vehicle's speed shapes its engine
 * hum. The first fixture builds the whole scene before the sounds component, runs one frame so
 * that this state becomes the baseline, and then lets tests change one thing, step frames and
 * compare the clips started since the last look. The second fixture sets up a lone vehicle whose
 * source is checked for pitch and volume after a frame. Steps are counted in frames, so the tests
 * also work with the game clock stopped.
 */
#include "presentation/views/action_sounds.h"

#include <string>
#include <vector>

#include "gameplay/fields/field_manager.h"
#include "gameplay/machinery/farming_machinery.h"
#include "platform/core/audio/audio_source.h"
#include "platform/core/ui/text.h"
#include "platform/prefs/preferences.h"
#include "platform/vehicle/vehicle_controller.h"
#include "presentation/audio/engine_sound.h"
#include "presentation/hud/vhud_controller.h"
#include "tests/presentation/presentation_fixture.h"

namespace fw::test {
namespace {

using Names = std::vector<std::string>;

class ActionSoundsTest : public PresentationTest {
  protected:
    ActionSoundsTest() {
        // The scene's state before the sounds start watching it.
        GameObject& tractor = inactiveObject("Tractor");
        // Control is what marks the driven vehicle: the tractor has it, the harvester does not,
        // and only the tractor's implement may sound.
        tractor.addComponent<VehicleController>().canControl = true;
        machine = &tractor.addComponent<FarmingMachinery>();
        tractor.setActive(true);
        GameObject& other = inactiveObject("Harvester");
        other.addComponent<VehicleController>().canControl = false;
        idle = &other.addComponent<FarmingMachinery>();
        other.setActive(true);
        field = &world().createObject("Field").addComponent<Field_Manager>();
        complete = &world().createObject("CompletePanel");
        // The panels begin hidden, so that activating one later is a change which the sounds can
        // notice.
        complete->setActive(false);
        failed = &world().createObject("FailedPanel");
        failed->setActive(false);
        GameObject& bannerText = world().createObject("BannerText");
        banner = &bannerText.addComponent<Text>();
        GameObject& hud = inactiveObject("HUD");
        // The single banner has a text but neither image nor animator; the typing test writes to
        // that text directly.
        hud.addComponent<vHUDController>().banners = {Message{{}, banner, {}, false}};
        hud.setActive(true);

        GameObject& audioObject = inactiveObject("Audio");
        source = &audioObject.addComponent<AudioSource>();
        source->playOnAwake = false;
        auto& audio = audioObject.addComponent<AudioManager>();
        // Each clip has the same name as its sound, so played() can report sounds by reading
        // clips.
        for (const char* n : {"Mount", "Lower", "Raise", "Work", "TaskComplete", "Typing",
                              "LevelComplete", "LevelFailed", "Coins"})
            audio.gameSounds.push_back({n, n});
        audioObject.setActive(true);
        GameObject& o = inactiveObject("ActionSounds");
        sounds = &o.addComponent<ActionSounds>();
        sounds->audio = &audio;
        sounds->completePanel = complete;
        sounds->failedPanel = failed;
        o.setActive(true);
        // The first frame takes in the scene as it stands, and played() then drops whatever has
        // sounded so far, so each test starts from an empty list.
        world().frame();
        played();
    }
    // The named sounds played since the last call, by clip.
    Names played() {
        // Reading moves the seen counter up to the number of shots started, so a sound is reported
        // once. A shot the source can no longer give is skipped but still counted.
        Names out;
        for (; seen < source->oneShotsStarted(); ++seen)
            if (const AudioSource::StartedShot* s = source->startedShot(seen))
                out.push_back(s->clip);
        return out;
    }
    // Returns the sounds of these frames together with any that were not collected before them.
    Names frames(int n) {
        for (int i = 0; i < n; ++i) world().frame();
        return played();
    }

    FarmingMachinery* machine = nullptr;
    FarmingMachinery* idle = nullptr;
    Field_Manager* field = nullptr;
    GameObject* complete = nullptr;
    GameObject* failed = nullptr;
    Text* banner = nullptr;
    AudioSource* source = nullptr;
    ActionSounds* sounds = nullptr;
    // Index of the next shot to read, kept across calls to played().
    std::uint64_t seen = 0;
};

TEST_F(ActionSoundsTest, TheDrivenMachineSoundsItsMountsAndItsImplementGoingDownAndUp) {
    EXPECT_EQ(frames(3), Names{}) << "nothing changed, nothing sounds";
    machine->isMounted = true;
    EXPECT_EQ(frames(1), Names{"Mount"});
    machine->isReady = true;
    EXPECT_EQ(frames(1), Names{"Lower"});
    machine->isReady = false;
    machine->isMounted = false;
    // Both changes fall in the same frame and both sound, the mount first. Unmounting uses the
    // same "Mount" sound as mounting, whereas the implement has one sound for each direction.
    EXPECT_EQ(frames(1), (Names{"Mount", "Raise"}));
    idle->isReady = true;
    idle->isMounted = true;
    EXPECT_EQ(frames(2), Names{}) << "a vehicle nobody drives makes no implement sounds";
}

TEST_F(ActionSoundsTest, WorkedTilesSoundAtMostOncePerInterval) {
    sounds->workInterval = 0.1f;
    field->triggerCounter += 1;
    EXPECT_EQ(frames(1), Names{"Work"});
    field->triggerCounter += 1;
    EXPECT_EQ(frames(1), Names{}) << "within the interval";
    // Together with the frame before, seven frames or about 0.117 s, which is past the 0.1 s
    // interval. The sounds of these six frames are not checked.
    frames(6);
    // Two tiles in one frame still give a single sound.
    field->triggerCounter += 2;
    EXPECT_EQ(frames(1), Names{"Work"});
}

TEST_F(ActionSoundsTest, TheOutcomePanelsAndTheCoinsSoundWhenTheyComeEvenWithTheClockStopped) {
    // The panels and the coins must sound on a clock other than game time, which stands still
    // here.
    world().setTimeScale(0);
    complete->setActive(true);
    world().prefs().setInt("money", 500);
    EXPECT_EQ(frames(1), Names{"LevelComplete"});
    // Stops three frames short of the delay, and the next six frames run past it, so the coins may
    // be off by a few frames. A delay of 0.5 s, for example, would give 27 silent frames.
    EXPECT_EQ(frames(int(sounds->coinsDelay * 60) - 3), Names{}) << "the coins come after";
    EXPECT_EQ(frames(6), Names{"Coins"});
    EXPECT_EQ(frames(60), Names{}) << "once";
    complete->setActive(false);
    failed->setActive(true);
    EXPECT_EQ(frames(1), Names{"LevelFailed"});
    // A fall from 500 to 100 is also a change of the stored money, but only a rise may sound.
    world().prefs().setInt("money", 100);
    EXPECT_EQ(frames(60), Names{}) << "spending makes no coin sound";
}

TEST_F(ActionSoundsTest, ANewBannerLineIsTypedWithOneKeyPerLetterUpToTheLimit) {
    sounds->typingKeys = 4;
    // Three frames at 60 a second, so two keys cannot fall in neighbouring frames.
    sounds->typingInterval = 0.05f;
    banner->text = "Go";
    // Two letters give two keys, below the limit of 4; twelve frames leave time for both.
    EXPECT_EQ(frames(12), (Names{"Typing", "Typing"}));
    banner->text = "Drive to the plough";
    EXPECT_EQ(frames(1), Names{"Typing"});
    EXPECT_EQ(frames(1), Names{}) << "keys are spaced";
    // One key has already sounded, so three more make the limit of 4 however long the line is.
    // Thirty frames would have room for about ten.
    EXPECT_EQ(frames(30), (Names{"Typing", "Typing", "Typing"}));
    banner->text = "";
    EXPECT_EQ(frames(10), Names{}) << "a cleared banner types nothing";
}

TEST_F(ActionSoundsTest, NothingSoundsWithTheSoundSwitchedOff) {
    // A value of 1 means that sound is off. Mount, tile, panel and banner all change at once
    // below, so each of these triggers has to respect the setting.
    world().prefs().setInt("soundStatus", 1);
    machine->isMounted = true;
    field->triggerCounter += 1;
    complete->setActive(true);
    banner->text = "Plough the field";
    EXPECT_EQ(frames(90), Names{});
}

class EngineSoundTest : public PresentationTest {
  protected:
    EngineSoundTest() {
        GameObject& o = inactiveObject("Tractor");
        car = &o.addComponent<VehicleController>();
        // With a top speed of 10, a speed of 5 is exactly half way, and no drag keeps the set
        // speed from dropping during the frame.
        car->maxSpeed = 10;
        car->drag = 0;
        source = &o.addComponent<AudioSource>();
        source->clip = "engine";
        source->loop = true;
        engine = &o.addComponent<EngineSound>();
        o.setActive(true);
    }
    VehicleController* car = nullptr;
    AudioSource* source = nullptr;
    EngineSound* engine = nullptr;
};

TEST_F(EngineSoundTest, PitchAndVolumeRiseWithSpeedAndTheEngineIsQuietWhenNotDriven) {
    struct Case {
        bool driven;
        double timeScale;
        float speed;
        float pitch;
        float volume;
    };
    const EngineSound& e = *engine;
    const float mid = (e.idlePitch + e.topPitch) / 2, midVolume = (e.idleVolume + e.topVolume) / 2;
    // Pitch and volume go from idle to top in proportion to speed. Reversing counts by its size:
    // -4 of 10 gives 0.4 of the range. With no driver or with the clock stopped the volume is 0,
    // while the pitch still follows the speed.
    for (Case c : {Case{true, 1, 0, e.idlePitch, e.idleVolume}, Case{true, 1, 5, mid, midVolume},
                   Case{true, 1, 10, e.topPitch, e.topVolume},
                   Case{true, 1, -4, e.idlePitch + (e.topPitch - e.idlePitch) * 0.4f,
                        e.idleVolume + (e.topVolume - e.idleVolume) * 0.4f},
                   Case{false, 1, 10, e.topPitch, 0}, Case{true, 0, 5, mid, 0}}) {
        car->canControl = c.driven;
        car->setSpeed(c.speed);
        world().setTimeScale(c.timeScale);
        // Control, speed and time scale are set first, as the component turns them into pitch and
        // volume during the frame.
        world().frame();
        SCOPED_TRACE(::testing::Message() << "driven " << c.driven << ", speed " << c.speed
                                          << ", time scale " << c.timeScale);
        EXPECT_NEAR(source->pitch, c.pitch, 0.02f);
        EXPECT_NEAR(source->volume, c.volume, 0.02f);
    }
    // The last case left the volume at 0, yet the source still plays: the engine is silenced by
    // volume and not by stopping the loop.
    EXPECT_TRUE(source->isPlaying()) << "the hum loops on";
}

}  // namespace
}  // namespace fw::test
