/*
 * Checks three HUD components against game time: a damage number that hides and then disappears, a
 * fader that starts animator cross-fades, and a banner that plays a sound and hides itself.
 * Objects are prepared while inactive and then shown with setActive(true), so references are in
 * place when the components start. Timed checks come in pairs, one shortly before the expected
 * moment and one shortly after, because runGame() stops at the first frame that reaches its
 * target.
 */
#include <string>
#include <vector>

#include "platform/core/anim/animator.h"
#include "platform/core/audio/audio_source.h"
#include "platform/core/ui/image.h"
#include "platform/core/ui/text.h"
#include "presentation/audio/audio_manager.h"
#include "presentation/hud/hitpoint_text.h"
#include "presentation/hud/image_fader.h"
#include "presentation/hud/objective_banner.h"
#include "tests/presentation/presentation_fixture.h"

namespace fw::test {
namespace {

using HudComponentsTest = PresentationTest;

TEST_F(HudComponentsTest, DamageNumberShowsForTwoSecondsAndIsGoneAtThree) {
    GameObject& o = inactiveObject("Hitpoint");
    auto& label = o.addComponent<Text>();
    auto& h = o.addComponent<Hitpoint_Text>();
    h.hitpointText = &label;
    o.setActive(true);
    // A reference that turns false once the object is destroyed, which lets the test tell "hidden"
    // from "gone".
    ObjectRef ref = o.ref();
    o.sendMessage("Show", Value(std::int64_t{-35}));
    EXPECT_EQ(label.text, "-35");
    // The checks fall at 1.95 s (shown), 2.05 s (hidden but still there), 2.9 s (still there) and
    // 3 s (destroyed).
    runGame(1.95);
    ASSERT_TRUE(ref);
    EXPECT_TRUE(ref->activeSelf());
    runGame(0.1);
    ASSERT_TRUE(ref);
    EXPECT_FALSE(ref->activeSelf());
    runGame(0.85);
    EXPECT_TRUE(ref);
    runGame(0.1);
    EXPECT_FALSE(ref);
}

TEST_F(HudComponentsTest, FaderEnablesItsImageAndCrossFadesLayerZero) {
    struct Case {
        void (ImageFader::*start)();
        std::string state;
    };
    const std::vector<Case> cases = {{&ImageFader::StartFadeIn, "FadeIn"},
                                     {&ImageFader::StartFadeOut, "FadeOut"},
                                     {&ImageFader::StartFadeIn_Out, "FadeInOut.FadeIn"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        GameObject& o = inactiveObject("Fade");
        auto& image = o.addComponent<Image>();
        // Switched off on purpose: starting a fade has to enable the image itself.
        image.setEnabled(false);
        auto& a = o.addComponent<Animator>();
        AnimatorLayer base;
        base.states = {{"Idle", 2}, {"FadeIn", 1}, {"FadeOut", 1}, {"FadeInOut.FadeIn", 1}};
        // The second layer has a "FadeIn" state too, so a fade started on the wrong layer would
        // find a state there and show up in the layer 1 check.
        AnimatorLayer overlay;
        overlay.name = "Overlay";
        overlay.states = {{"Idle", 1}, {"FadeIn", 1}};
        a.layers = {base, overlay};
        auto& f = o.addComponent<ImageFader>();
        f.anim = &a;
        f.img = &image;
        o.setActive(true);
        (f.*c.start)();
        EXPECT_TRUE(image.enabled());
        // The transition is already under way when the start method returns, before a frame has
        // run.
        ASSERT_TRUE(a.IsInTransition(0));
        EXPECT_EQ(a.GetNextAnimatorStateInfo(0).name, c.state);
        EXPECT_FALSE(a.IsInTransition(1));
        runGame(0.1);  // 0.1 of the current state's 2 s.
        EXPECT_TRUE(a.IsInTransition(0));
        // The cross-fade takes 0.1 x 2 s = 0.2 s, so it is still running at 0.1 s and over at 0.25
        // s.
        runGame(0.15);
        EXPECT_FALSE(a.IsInTransition(0));
        EXPECT_EQ(a.currentStateName(0), c.state);
    }
}

class ObjectiveBannerTest : public PresentationTest {
  protected:
    // A banner (inactive) with an audio manager whose "Button" sound is "click".
    ObjectiveBanner& banner(bool timerDisable, bool withAudio = true) {
        GameObject& sound = inactiveObject("Audio");
        auto& source = sound.addComponent<AudioSource>();
        source.playOnAwake = false;
        auto& audio = sound.addComponent<AudioManager>();
        audio.gameSounds = {{"Button", "click"}};
        sound.setActive(true);
        // Points at the source of the latest banner() call; a second call in the same test
        // replaces it.
        source_ = &source;
        GameObject& o = inactiveObject("Banner");
        auto& b = o.addComponent<ObjectiveBanner>();
        b.timeDelay = 2;
        b.timerDisable = timerDisable;
        if (withAudio) b.audio = &audio;
        // The banner is inactive during this frame, so its sound and its delay start only when the
        // test activates it.
        world().frame();
        return b;
    }
    AudioSource* source_ = nullptr;
};

TEST_F(ObjectiveBannerTest, EachShowPlaysTheButtonSoundAndHidesAfterTheDelay) {
    ObjectiveBanner& b = banner(true);
    GameObject& o = b.gameObject();
    // The second round proves that showing the banner again after it hid itself gives a fresh
    // sound and a fresh delay.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const std::size_t before = source_->oneShotCount();
        o.setActive(true);
        EXPECT_EQ(source_->oneShotCount(), before + 1);
        runGame(1.95);
        EXPECT_TRUE(o.activeSelf());
        runGame(0.1);
        EXPECT_FALSE(o.activeSelf());
    }
}

TEST_F(ObjectiveBannerTest, ShowingAgainRestartsTheDelay) {
    ObjectiveBanner& b = banner(true);
    GameObject& o = b.gameObject();
    o.setActive(true);
    runGame(1.5);
    // Hidden by hand after 1.5 s of the 2 s. If that first timer survived, it would hide the
    // banner 0.5 s into the second showing.
    o.setActive(false);
    o.setActive(true);
    runGame(1.5);
    // 3 s after the first showing but 1.5 s after the second, so the banner must still be up; 0.55
    // s later the new delay has run out.
    EXPECT_TRUE(o.activeSelf());
    runGame(0.55);
    EXPECT_FALSE(o.activeSelf());
}

TEST_F(ObjectiveBannerTest, ClearedTimerKeepsTheBannerAndNoAudioStaysSilent) {
    ObjectiveBanner& kept = banner(false);
    kept.gameObject().setActive(true);
    // Well over the 2 s delay, which must have no effect while timerDisable is false.
    runGame(5);
    EXPECT_TRUE(kept.gameObject().activeSelf());

    ObjectiveBanner& silent = banner(true, false);
    // An audio manager exists in the scene, but this banner was not given it, so the count must
    // stay put and showing must work without one.
    const std::size_t before = source_->oneShotCount();
    silent.gameObject().setActive(true);
    EXPECT_EQ(source_->oneShotCount(), before);
}

}  // namespace
}  // namespace fw::test
