/*
 * Supplies the shared scene, clock helpers and log queries for the level tests. A test calls
 * build(), changes fields through the pointers kept here, adds the outcome screen with
 * buildChanger() if it needs one, and then calls start(), which activates the manager. After that
 * it advances time with runGame(), runUntil() or runReal() and looks at the objects or the log.
 * Calling start() earlier would make the manager initialise before the test's changes are in
 * place.
 */
#pragma once
// A gameplay scene built in code: a level manager with vehicles, a camera rig, ten level
// environments with their suns, the six implements, HUD and damage canvas, both banners, the
// fader, two arrows and an audio manager; optionally the outcome controller with its panels.
// Class-wide state goes back to its start values around each test.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/links/gameplay_ad_link.h"
#include "gameplay/guidance/directional_arrow.h"
#include "gameplay/level/level_manager.h"
#include "gameplay/outcome/level_changer.h"
#include "platform/core/audio/audio_clips.h"
#include "platform/core/audio/audio_listener.h"
#include "platform/core/audio/audio_source.h"
#include "platform/core/class_state.h"
#include "platform/core/game_object.h"
#include "platform/core/render/camera.h"
#include "platform/core/render/light.h"
#include "platform/core/ui/slider.h"
#include "platform/core/ui/text.h"
#include "platform/core/world.h"
#include "platform/prefs/preferences.h"
#include "platform/vehicle/follow_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "presentation/audio/audio_manager.h"
#include "presentation/hud/hitpoint_text.h"
#include "presentation/hud/image_fader.h"
#include "presentation/hud/objective_banner.h"

namespace level_test {

// The ad-loading overlays the outcome asked for, in order, recorded in place of the ad layer.
inline std::vector<GameplayAdLink::Warning>& adWarnings() {
    // The static in an inline function is one object for the whole program, so the recorder and
    // the tests share the same list whichever source file they are in.
    static std::vector<GameplayAdLink::Warning> warnings;
    return warnings;
}

// The class-wide state back at its start, with the outcome's ad warnings recorded.
inline void resetClassState() {
    // The restore comes first so that it cannot undo the recorder installed below.
    fw::restoreClassState();
    adWarnings().clear();
    // The lambda captures nothing and fetches the list on each call, so it stays valid when the
    // fixture that installed it is gone.
    GameplayAdLink::callAdWarning = [](GameplayAdLink::Warning w) { adWarnings().push_back(w); };
}

// A stepped clock of `step` seconds a frame.
inline fw::WorldConfig steppedBy(double step) {
    fw::WorldConfig config;
    // The clock moves by a fixed step per frame whatever the machine's speed, which lets tests
    // name the exact frame of an event.
    config.clock = std::make_unique<fw::SteppedClock>(step);
    return config;
}

class LevelTest : public ::testing::Test {
  protected:
    // The world is a member and so is constructed before this body resets the class-wide state.
    explicit LevelTest(fw::WorldConfig config = {}) : world(std::move(config)) {
        resetClassState();
    }
    // This runs while the world still exists; members are destroyed afterwards. Anything their
    // teardown changes is reset by the next test's constructor.
    ~LevelTest() override { resetClassState(); }

    fw::World world;
    // The raw pointers here and below do not own their objects and must not be used after the
    // world is gone. They are null, and the lists empty, until build() or buildChanger() fills
    // them.
    fw::GameObject* root = nullptr;  // The manager's object, inactive until start().
    Level_Manager* manager = nullptr;
    Level_Changer* changer = nullptr;
    // The position in envs and suns is the level number, and the position in vehicles is the index
    // that CycleVehicles takes.
    std::vector<fw::GameObject*> vehicles, envs, suns, tools, panels, failures;
    fw::GameObject* rig = nullptr;
    fw::Camera* camera = nullptr;
    fw::GameObject* hud = nullptr;
    fw::GameObject* canvas = nullptr;
    fw::GameObject* hitpointTemplate = nullptr;
    fw::GameObject* objBanner = nullptr;
    fw::GameObject* tutorialBanner = nullptr;
    fw::Text* objText = nullptr;
    fw::Text* tutorialText = nullptr;
    // This is the source on the audio manager's own object, so its one-shot count shows the sounds
    // the manager played.
    fw::AudioSource* sfx = nullptr;
    AudioManager* audio = nullptr;
    std::vector<DirectionalArrow*> arrows;
    fw::GameObject* mask = nullptr;
    fw::Text* timeText = nullptr;
    fw::Text* scoreText = nullptr;
    fw::Text* coinsText = nullptr;
    fw::Text* objectiveText = nullptr;
    fw::GameObject* nextButton = nullptr;
    fw::GameObject* loadingImage = nullptr;

    fw::GameObject& object(const std::string& name, fw::GameObject* parent = nullptr,
                           bool active = true) {
        fw::GameObject& o = world.createObject(name, parent);
        // The activity is set before the object is returned, so components added to an inactive
        // object wait for its activation and can be set up first.
        o.setActive(active);
        return o;
    }

    static fw::Text* textOn(fw::GameObject& o) { return &o.addComponent<fw::Text>(); }

    // The scene with `vehicleCount` vehicles; the manager itself stays inactive (not created)
    // so a test can change its fields before start().
    void build(int vehicleCount = 3) {
        for (int i = 0; i < vehicleCount; ++i) {
            // Only the first vehicle starts active, so a test can tell whether the others were
            // left alone or switched.
            fw::GameObject& v = object("Vehicle_" + std::to_string(i), nullptr, i == 0);
            v.addComponent<fw::VehicleController>();
            vehicles.push_back(&v);
        }
        rig = &object("CameraRig");
        rig->addComponent<fw::FollowCamera>();
        // The camera sits on a child of the rig while the follow camera sits on the rig itself, so
        // finding either from the other's object takes a search through the hierarchy.
        fw::GameObject& cam = object("Camera", rig);
        camera = &cam.addComponent<fw::Camera>();
        for (int i = 0; i < Level_Manager::Total_Levels; ++i) {
            // Even environments start on and odd ones off. Whichever level is chosen, some
            // environments have to change for exactly one to remain on.
            envs.push_back(&object("Env_" + std::to_string(i), nullptr, i % 2 == 0));
            fw::GameObject& sun = object("Sun_" + std::to_string(i), nullptr, true);
            sun.addComponent<fw::Light>();
            suns.push_back(&sun);
        }
        for (int i = 0; i < 6; ++i) tools.push_back(&object("Tool_" + std::to_string(i)));
        hud = &object("HUD");
        canvas = &object("Canvas");
        objBanner = &object("ObjBanner", nullptr, false);
        objBanner->addComponent<ObjectiveBanner>();
        objText = textOn(object("Text", objBanner));
        tutorialBanner = &object("TutorialBanner", nullptr, false);
        tutorialText = textOn(object("Text", tutorialBanner));
        fw::GameObject& sound = object("Audio");
        sfx = &sound.addComponent<fw::AudioSource>();
        // The source must not start by itself, or the sounds counted by the tests would not all
        // come from the manager.
        sfx->playOnAwake = false;
        audio = &sound.addComponent<AudioManager>();
        // The first string is the name the sound is asked for by, the second the clip it plays.
        // Tests set clip lengths under the second, such as "typing".
        audio->gameSounds = {{"Typing", "typing"}, {"TaskComplete", "done"}};
        audio->backgroundMusic = "music";
        for (int i = 0; i < 2; ++i)
            arrows.push_back(&object("Arrow_" + std::to_string(i), nullptr, false)
                                  .addComponent<DirectionalArrow>());

        hitpointTemplate = &object("Hitpoint", nullptr, false);
        // The tilt differs from the default rotation, so a test can tell whether the template's
        // angles were kept or replaced.
        hitpointTemplate->transform().setEulerAngles({0, 0, 30});
        auto& number = hitpointTemplate->addComponent<Hitpoint_Text>();
        number.hitpointText = textOn(*hitpointTemplate);

        // The manager's object is created inactive and stays so until start(), which leaves time
        // to fill the fields below.
        root = &object("LevelManager", nullptr, false);
        manager = &root->addComponent<Level_Manager>();
        for (fw::GameObject* v : vehicles) manager->playerVehicles.push_back(v->ref());
        manager->playerCamera = rig->ref();
        // The order matters: entry 0 is the HUD that the banner sequence hides and shows, and
        // entry 1 is the canvas that receives the damage number copy.
        manager->playerUI = {hud->ref(), canvas->ref()};
        for (fw::GameObject* t : tools) manager->playerTools.push_back(t->ref());
        for (int i = 0; i < Level_Manager::Total_Levels; ++i) {
            Level_Objects level;
            level.EnvObject = envs[static_cast<std::size_t>(i)]->ref();
            // Each level gets its own time, for example 67 for level 7, so reading the wrong entry
            // shows up as a wrong number.
            level.levelTime = 60.0f + static_cast<float>(i);
            const float c = static_cast<float>(i) / 10.0f;
            // Each colour uses its own channel, with 0.7 for level 7, so both a wrong level and a
            // swapped colour can be told apart.
            level.light_setting.SkyColor = {c, 0, 0, 1};
            level.light_setting.EquatorColor = {0, c, 0, 1};
            level.light_setting.GroundColor = {0, 0, c, 1};
            level.light_setting.DirectionalLight = suns[static_cast<std::size_t>(i)]->ref();
            manager->env_Objects.push_back(level);
        }
        manager->hitpoint_Canvas = hitpointTemplate->ref();
        manager->ObjBanner = {objBanner->ref(), objText};
        manager->TutorialBanner = {tutorialBanner->ref(), tutorialText};
        manager->audio = audio;
        // The arrows are inactive here and have no target; a test has to supply one before they
        // can point anywhere.
        for (DirectionalArrow* a : arrows) manager->directionalArrow.push_back(a);
    }

    // The outcome controller with panels 0..8, three failure elements and the texts.
    void buildChanger(float levelTimeOfEveryLevel = -1) {
        // A negative argument keeps the times from build(), while zero is a real override. The
        // times are written into the manager's list, so build() has to run first, and start()
        // afterwards if activation is to see them.
        if (levelTimeOfEveryLevel >= 0)
            for (Level_Objects& l : manager->env_Objects) l.levelTime = levelTimeOfEveryLevel;
        fw::GameObject& ui = object("UI");
        for (int i = 0; i < 9; ++i)
            panels.push_back(&object("Panel_" + std::to_string(i), &ui, false));
        for (int i = 0; i < 3; ++i)
            failures.push_back(&object("Failure_" + std::to_string(i), &ui, false));
        mask = &object("Mask", &ui, false);
        timeText = textOn(object("Time", &ui));
        scoreText = textOn(object("Score", &ui));
        coinsText = textOn(object("Coins", &ui));
        // This text hangs under panel 8, so the panels must exist before this line. Since that
        // panel starts inactive, the text is not visible until the panel is opened.
        objectiveText = textOn(object("Objective", panels[8]));
        nextButton = &object("Next", &ui);
        loadingImage = &object("Loading", &ui, false);
        changer = &ui.addComponent<Level_Changer>();
        // The references are added in creation order, so an index into changer->panels names the
        // same object as that index in the fixture's own list.
        for (fw::GameObject* p : panels) changer->panels.push_back(p->ref());
        for (fw::GameObject* f : failures) changer->LevelFailedScenerios.push_back(f->ref());
        changer->mask = mask->ref();
        changer->timeText = timeText;
        changer->scoreText = scoreText;
        changer->coinsText = coinsText;
        changer->objectiveText = objectiveText;
        // There is a single entry here, so a test that needs different texts for several levels
        // has to extend the list.
        changer->objectiveTexts = {"objective"};
        changer->Next = nextButton->ref();
        changer->loadingImage = loadingImage->ref();
    }

    // Initialisation happens inside this call and no frame is run, so a test can check its results
    // straight away.
    void start() { root->setActive(true); }

    // Runs every frame that starts within the next `seconds` of game time, the frame that
    // starts exactly then included (waits that end then have resumed). Stops early when the
    // game gets paused, since game time then stands still.
    void runGame(double seconds) {
        // The tiny margin covers rounding when many steps are added up, so that a frame due
        // exactly at the end is not missed. The clock finishes one frame past the end: with 10 ms
        // frames, runGame(0.18) from 0 stops at 0.19, and the next call counts from there.
        const double end = world.time().time + seconds + 1e-9;
        while (world.time().time <= end) {
            world.frame();
            // The check follows the frame because the pause may be set during it; without it the
            // loop would never reach its end time.
            if (world.time().timeScale <= 0) break;
        }
    }
    // Runs every frame that starts at game time `t` or earlier.
    void runUntil(double t) {
        while (world.time().time <= t + 1e-9) world.frame();
    }
    // This goes by real time, so it also works while the time scale is zero.
    void runReal(double seconds) { world.runFor(seconds); }

    // The mark is the number of log lines at an earlier moment. Lines of other levels are skipped,
    // and only the text is returned, in the order logged.
    std::vector<std::string> errorsSince(std::size_t mark) const {
        std::vector<std::string> out;
        const auto& lines = world.log().lines();
        for (std::size_t i = mark; i < lines.size(); ++i)
            if (lines[i].level == fw::LogLevel::Error) out.push_back(lines[i].text);
        return out;
    }
    // The whole text has to match, and lines of every level are counted from the start of the log.
    std::size_t countLine(const std::string& text) const {
        std::size_t n = 0;
        for (const auto& l : world.log().lines())
            if (l.text == text) ++n;
        return n;
    }
    // Events sent to other services are left out, so an event reported to several of them is
    // listed once per "firebase" entry.
    std::vector<std::string> eventNames() const {
        std::vector<std::string> out;
        for (const auto& e : world.analytics().events())
            if (e.service == "firebase") out.push_back(e.name);
        return out;
    }
    // This counts each object's own switch and not its visibility: an active panel under an
    // inactive parent still counts.
    std::size_t activeCount(const std::vector<fw::GameObject*>& objects) const {
        std::size_t n = 0;
        for (fw::GameObject* o : objects)
            if (o->activeSelf()) ++n;
        return n;
    }
};

}  // namespace level_test
