// Every button of the game's consent, menu and gameplay scenes plays the click sound, once, and a
// click does.
// Native ads are the advertiser's views, not the game's buttons, and keep their own behaviour.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "houseads/native/native_ad_test.h"
#include "platform/core/audio/audio_source.h"
#include "platform/core/class_state.h"
#include "platform/core/scene.h"
#include "platform/core/ui/button.h"
#include "platform/core/world.h"
#include "tests/menu/menu_fixture.h"

namespace fw {
namespace {

class ButtonSoundsTest : public ::testing::Test {
  protected:
    std::filesystem::path data_ =
        std::filesystem::temp_directory_path() / ("fw_button_sounds_" + std::to_string(::getpid()));
    World world{[this] {
        WorldConfig c;
        c.contentDir = FW_CONTENT_DIR;
        c.dataDir = data_.string();
        return c;
    }()};

    // Class-wide handles of an earlier test's world must not name objects of this one.
    ButtonSoundsTest() { fw::restoreClassState(); }
    ~ButtonSoundsTest() override { std::filesystem::remove_all(data_); }

    std::vector<Button*> buttonsOf(const std::string& scene) {
        world.loadScene(scene);
        world.frame();
        world.frame();
        EXPECT_EQ(world.activeScene()->name(), scene);
        std::vector<Button*> all;
        for (GameObject* root : world.activeScene()->rootObjects())
            for (Button* b : root->getComponentsInChildren<Button>(true))
                if (!b->gameObject().getComponentInParent<NativeAdTest>()) all.push_back(b);
        return all;
    }

    // The binding plays the menu's click source ("Button" clip) or the gameplay sound list's
    // "Button" sound.
    static bool playsClick(const Binding& b) {
        if (b.op == "PlayButtonSound" && b.component == "AudioManager" && b.arg.isNone())
            return b.target.get() != nullptr;
        if (b.op == "Play" && b.component == "AudioSource")
            if (GameObject* o = b.target.get())
                if (auto* source = o->getComponent<AudioSource>()) return source->clip == "Button";
        return false;
    }
};

TEST_F(ButtonSoundsTest, EveryButtonOfTheConsentMenuAndGameplayScenesPlaysTheClick) {
    struct Case {
        const char* scene;
        std::size_t atLeast;  // Buttons the scene has, so that an empty walk cannot pass.
    };
    for (const Case& c : {Case{"Consent", 6}, Case{"MainMenu", 40}, Case{"GamePlay", 18}}) {
        std::vector<Button*> buttons = buttonsOf(c.scene);
        EXPECT_GE(buttons.size(), c.atLeast) << c.scene;
        for (Button* b : buttons) {
            if (!b->interactable && b->onClick.empty()) continue;  // A stand-in that never acts.
            bool click = false;
            int sounds = 0;  // Bindings that play any sound: one click, not two at once.
            for (const Binding& binding : b->onClick) {
                click = click || playsClick(binding);
                sounds += binding.op == "PlayButtonSound" ||
                          (binding.component == "AudioSource" && binding.op == "Play");
            }
            EXPECT_TRUE(click) << c.scene << ": " << b->gameObject().name() << " is silent";
            EXPECT_LE(sounds, 1) << c.scene << ": " << b->gameObject().name() << " plays " << sounds
                                 << " sounds at once";
        }
    }
}

TEST_F(ButtonSoundsTest, AClickOnTheMainMenuStartsTheClickSound) {
    std::vector<Button*> buttons = buttonsOf("MainMenu");
    GameObject* sound = nullptr;
    for (GameObject* root : world.activeScene()->rootObjects())
        if (root->name() == "ButtonSound") sound = root;
    ASSERT_NE(sound, nullptr);
    auto* source = sound->getComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->isPlaying());
    Button* settings = nullptr;
    for (Button* b : buttons)
        if (b->gameObject().name() == "SettingsButton") settings = b;
    ASSERT_NE(settings, nullptr);
    settings->click();
    EXPECT_TRUE(source->isPlaying());
}

}  // namespace
}  // namespace fw
