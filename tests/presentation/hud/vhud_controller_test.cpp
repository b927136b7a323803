/*
 * Drives the HUD controller through its public calls and checks banners, counters, indicators, the
 * vehicle switcher, the damage flash and opacity. The fixture's hud() wires a complete controller
 * and runs a frame; tests then change slots directly or through the calls and watch three things
 * together: a slot's text, its "Animate" bool and its used flag. Text for a free slot appears one
 * second after the call and a finished counter slides out two seconds after it, so most timed
 * checks stand just before or after those moments.
 */
#include "presentation/hud/vhud_controller.h"

#include <string>
#include <vector>

#include "platform/core/anim/animator.h"
#include "platform/core/ui/canvas_group.h"
#include "platform/core/ui/image.h"
#include "platform/core/ui/text.h"
#include "tests/presentation/presentation_fixture.h"

namespace fw::test {
namespace {

class HudTest : public PresentationTest {
  protected:
    // A slot object with a text and an animator that has the "Animate" bool.
    Message slot(const std::string& name, GameObject& parent) {
        GameObject& o = world().createObject(name, &parent);
        auto& a = o.addComponent<Animator>();
        // The bool must be declared on the animator, as both the controller and the helpers below
        // set or read it by name.
        a.parameters = {{"Animate", AnimatorParameterType::Bool}};
        AnimatorLayer layer;
        layer.states = {{"Out", 1}, {"In", 1}};
        a.layers = {layer};
        Message m;
        // The message just points at these components; the slot object in the world owns them, so
        // a copied Message still refers to the same text and animator.
        m.img = &o.addComponent<Image>();
        m.msg = &o.addComponent<Text>();
        m.anim = &a;
        return m;
    }

    // A HUD with two banners, three counters, indicators and a three-vehicle switcher; started.
    vHUDController& hud() {
        // Inactive while the lists and references are filled, so the controller starts with its
        // banners, counters and vehicle choices in place.
        GameObject& o = inactiveObject("HUD");
        auto& h = o.addComponent<vHUDController>();
        for (int i = 0; i < 2; ++i) h.banners.push_back(slot("Banner" + std::to_string(i), o));
        for (int i = 0; i < 3; ++i) h.counter.push_back(slot("Counter" + std::to_string(i), o));
        h.machineReady = &world().createObject("Ready", &o);
        h.machineMounted = &world().createObject("Mounted", &o);
        GameObject& change = world().createObject("ChangeVehicle", &o);
        change.addComponent<Image>();
        h.changeVehicle = &change;
        for (int i = 0; i < 3; ++i)
            h.vehicleSelection.push_back(&world().createObject("Pick" + std::to_string(i), &o));
        // In the same order as the three "Pick" objects: choice 2 goes with "cornHarvester".
        h.vehicleSprites = {"tractor", "wheatHarvester", "cornHarvester"};
        GameObject& flash = world().createObject("Damage", &o);
        auto& image = flash.addComponent<Image>();
        // Clear and disabled, so a visible colour in the flash test can come only from the
        // controller.
        image.color = Color{0, 0, 0, 0};
        image.setEnabled(false);
        h.damageImage = &image;
        h.hudCanvasGroup = &o.addComponent<CanvasGroup>();
        o.setActive(true);
        world().frame();
        return h;
    }

    static bool animate(const Message& m) { return m.anim->GetBool("Animate"); }
    static const std::string& text(const Message& m) { return m.msg->text; }
    // Puts a slot straight into the state of a message on show, without the one second delay. The
    // three values belong together: the controller goes by the used flag, while the tests check
    // the text and the bool.
    static void setUsed(Message& m, const std::string& line) {
        m.used = true;
        m.msg->text = line;
        m.anim->SetBool("Animate", true);
    }
};

TEST_F(HudTest, MessageOnAFreeBannerSlidesInAfterOneSecondWithoutDone) {
    vHUDController& h = hud();
    Message& b = h.banners[0];
    h.SetMessage("Plow the field", 0);
    const double start = world().time().time;
    // Checked on each frame up to 0.98 s, so that even a brief early text, "DONE" included, would
    // be caught. The 0.05 s after the loop then crosses the one second mark.
    while (world().time().time < start + 0.98) {
        EXPECT_EQ(text(b), "");
        EXPECT_FALSE(animate(b));
        EXPECT_FALSE(b.used);
        world().frame();
    }
    runGame(0.05);
    EXPECT_EQ(text(b), "Plow the field");
    EXPECT_TRUE(animate(b));
    EXPECT_TRUE(b.used);
}

TEST_F(HudTest, MessageOnAUsedBannerReadsDoneAndWithdrawsEveryUsedCounter) {
    vHUDController& h = hud();
    setUsed(h.banners[1], "Old line");
    setUsed(h.banners[0], "Other banner");
    setUsed(h.counter[0], "03/10");
    setUsed(h.counter[2], "01/02");
    h.counter[1].anim->SetBool("Animate", true);  // Sliding, but not in use: left alone.

    // The old line is closed at once: "DONE", sliding out and no longer in use. Counters 0 and 2
    // are withdrawn with it though the call names just banner 1, while the other banner keeps its
    // line.
    h.SetMessage("New line", 1);
    EXPECT_EQ(text(h.banners[1]), "DONE");
    EXPECT_FALSE(animate(h.banners[1]));
    EXPECT_FALSE(h.banners[1].used);
    for (int i : {0, 2}) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(h.counter[i].used);
        EXPECT_FALSE(animate(h.counter[i]));
    }
    EXPECT_TRUE(animate(h.counter[1]));
    EXPECT_TRUE(h.banners[0].used);
    EXPECT_EQ(text(h.banners[0]), "Other banner");

    // The new line arrives after the same one second as on a free banner and takes the slot into
    // use again.
    runGame(1.02);
    EXPECT_EQ(text(h.banners[1]), "New line");
    EXPECT_TRUE(animate(h.banners[1]));
    EXPECT_TRUE(h.banners[1].used);
}

TEST_F(HudTest, ClearMessageTakesBannerZeroForNegativeIndicesAndIgnoresMissingOnes) {
    struct Case {
        int index;
        int cleared;  // -1: none.
    };
    // Negative indices fall back to banner 0; index 2 is one past the two banners and must change
    // neither.
    for (Case c : {Case{-1, 0}, Case{-7, 0}, Case{0, 0}, Case{1, 1}, Case{2, -1}}) {
        SCOPED_TRACE(c.index);
        // A new HUD for each case, since clearing alters the slots. The case goes through its own
        // controller reference, not through instance().
        vHUDController& h = hud();
        setUsed(h.banners[0], "zero");
        setUsed(h.banners[1], "one");
        h.ClearMessage(c.index);
        for (int i = 0; i < 2; ++i) {
            const bool cleared = i == c.cleared;
            EXPECT_EQ(text(h.banners[i]), cleared ? "DONE" : (i == 0 ? "zero" : "one"));
            EXPECT_EQ(h.banners[i].used, !cleared);
            EXPECT_EQ(animate(h.banners[i]), !cleared);
        }
    }
}

TEST_F(HudTest, CounterReachingItsTotalSlidesInShowsAndSlidesOutTwoSecondsAfterTheCall) {
    vHUDController& h = hud();
    Message& c = h.counter[1];
    // A hidden counter object must be switched on by the call, or its slide could not be seen.
    c.anim->gameObject().setActive(false);
    // Count 10 of 10 in slot 1. The leading 7 does not choose the slot.
    h.ShowCount(7, 10, 10, 1, true);
    EXPECT_TRUE(c.anim->gameObject().activeSelf());
    EXPECT_TRUE(animate(c));
    EXPECT_TRUE(c.used);
    EXPECT_EQ(text(c), "");
    runGame(1.02);
    EXPECT_EQ(text(c), "10/10");
    // Reaching the total frees the slot as soon as the text is shown, yet it stays slid in until
    // two seconds after the call: still in at 1.92 s, out by 2.02 s.
    EXPECT_FALSE(c.used);
    EXPECT_TRUE(animate(c));
    runGame(0.9);
    EXPECT_TRUE(animate(c));
    runGame(0.1);
    EXPECT_FALSE(animate(c));
}

TEST_F(HudTest, CounterTextHasTwoDigitsAtLeastAndAUsedSlotUpdatesAtOnce) {
    struct Case {
        int count, total;
        bool used;
        std::string text;
        bool staysIn;
    };
    // Two digits are a minimum, so 150 is not cut. A count at or above the total is finished,
    // which includes 11 of 10 and 0 of 0; such counters slide out and are no longer used.
    const std::vector<Case> cases = {
        {3, 10, false, "03/10", true},   {3, 10, true, "03/10", true},
        {12, 150, true, "12/150", true}, {11, 10, true, "11/10", false},
        {0, 0, true, "00/00", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        vHUDController& h = hud();
        Message& c = h.counter[0];
        if (k.used) setUsed(c, "old");
        h.ShowCount(0, k.count, k.total, 0, true);
        // A used slot changes at once, while a free one stays empty until its one second slide-in
        // is over.
        EXPECT_EQ(text(c), k.used ? k.text : "");
        runGame(1.02);
        EXPECT_EQ(text(c), k.text);
        // 2.04 s after the call, past the moment at which finished counters slide out.
        runGame(1.02);
        EXPECT_EQ(animate(c), k.staysIn);
        EXPECT_EQ(c.used, k.staysIn);
    }
}

TEST_F(HudTest, AnotherCountBeforeTheSlideOutKeepsTheCounterIn) {
    vHUDController& h = hud();
    Message& c = h.counter[0];
    setUsed(c, "09/10");
    h.ShowCount(0, 10, 10, 0, true);
    // The finished count has already given up the slot, although its slide-out is still to come.
    EXPECT_FALSE(c.used);
    runGame(0.5);
    h.ShowCount(0, 1, 10, 0, true);  // A new round: slides in again, so the old slide-out waits.
    // Two seconds after the first call, when its slide-out is due, and 1.5 s after the second,
    // whose text is therefore already shown.
    runGame(1.5);
    EXPECT_TRUE(c.used);
    EXPECT_TRUE(animate(c));
    EXPECT_EQ(text(c), "01/10");
}

TEST_F(HudTest, WithdrawingACounterTouchesOnlyASlotInUse) {
    vHUDController& h = hud();
    setUsed(h.counter[0], "03/10");
    h.counter[1].anim->SetBool("Animate", true);
    // A last argument of false withdraws instead of showing. Slot 0 is in use and goes, slot 1
    // merely has its bool set and stays, and slot 9 does not exist and is ignored.
    h.ShowCount(0, 0, 0, 0, false);
    h.ShowCount(0, 0, 0, 1, false);
    h.ShowCount(0, 0, 0, 9, false);
    EXPECT_FALSE(h.counter[0].used);
    EXPECT_FALSE(animate(h.counter[0]));
    EXPECT_TRUE(animate(h.counter[1]));
    // Longer than both the one second text delay and the two second slide-out, so a stray "00/00"
    // would have turned up by now.
    runGame(2.1);
    EXPECT_EQ(text(h.counter[0]), "03/10");
}

TEST_F(HudTest, IndicatorsFollowTheMachineState) {
    vHUDController& h = hud();
    // The two indicators get opposite values, and on, off, on takes both through each state, so a
    // call that switched the wrong object would fail.
    for (bool on : {true, false, true}) {
        SCOPED_TRACE(on);
        h.MachineReady(on);
        h.MachineMounted(!on);
        EXPECT_EQ(h.machineReady->activeSelf(), on);
        EXPECT_EQ(h.machineMounted->activeSelf(), !on);
    }
}

TEST_F(HudTest, VehicleSwitcherStartsOnZeroAndShowsOnlyTheChosenHighlight) {
    vHUDController& h = hud();
    // Reads the highlights afresh on each call, giving one flag per choice in list order.
    auto shown = [&] {
        std::vector<bool> out;
        for (const ObjectRef& o : h.vehicleSelection) out.push_back(o->activeSelf());
        return out;
    };
    auto sprite = [&] { return h.changeVehicle->getComponent<Image>()->sprite; };
    // Choice 0 is set by starting the controller; the test has not pressed anything yet.
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(sprite(), "tractor");
    h.VehicleSelection_Pressed(2);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(sprite(), "cornHarvester");
    h.VehicleSelection_Pressed(5);  // No such choice: no highlight, the picture stays.
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(sprite(), "cornHarvester");
}

TEST_F(HudTest, DamageFlashTakesTheColourThenFadesTowardsClear) {
    vHUDController& h = hud();
    Image& flash = *h.damageImage.get();
    h.EnableDamageSprite();
    EXPECT_TRUE(flash.enabled());
    EXPECT_TRUE(h.damaged);
    world().frame();
    // The flag lasts for one frame: that frame sets the full flash colour and clears it, and the
    // next one begins the fade.
    EXPECT_FALSE(h.damaged);
    EXPECT_EQ(flash.color, (Color{1, 0, 0, 0.1f}));
    world().frame();
    // Each frame moves the colour towards clear by 5 x deltaTime. At 60 frames a second keep is
    // about 0.917, so red falls from 1 to 0.917 and alpha from 0.1 to 0.0917.
    const float keep = 1 - 5 * static_cast<float>(world().time().deltaTime);
    EXPECT_NEAR(flash.color.r, keep, 1e-5);
    EXPECT_NEAR(flash.color.a, 0.1f * keep, 1e-6);
    // The fade shrinks by a factor and does not reach zero exactly, hence the small limits. About
    // 180 frames at 0.917 leave some 1.6e-7 of the start value.
    runGame(3);
    EXPECT_LT(flash.color.a, 1e-6);
    EXPECT_LT(flash.color.r, 1e-4);
}

TEST_F(HudTest, HudOpacityAndCinematicBorder) {
    vHUDController& h = hud();
    GameObject& border = world().createObject("Border");
    auto& a = border.addComponent<Animator>();
    a.parameters = {{"Animate", AnimatorParameterType::Bool}};
    h.cinematicsBorder = &a;
    h.Disable_Hud();
    EXPECT_FLOAT_EQ(h.hudCanvasGroup->alpha, 0);
    h.StartCinematics();
    EXPECT_TRUE(a.GetBool("Animate"));
    h.Enable_Hud();
    h.EndCinematics();
    EXPECT_FLOAT_EQ(h.hudCanvasGroup->alpha, 1);
    EXPECT_FALSE(a.GetBool("Animate"));
}

TEST_F(HudTest, InstanceIsTheSceneControllerAndIsFoundAgainAfterRemoval) {
    EXPECT_FALSE(vHUDController::instance());
    vHUDController& first = hud();
    EXPECT_EQ(vHUDController::instance().get(), &first);
    world().destroy(first.gameObject());
    // After this frame instance() must give an empty reference, not the removed controller, and
    // later find the new one.
    world().frame();
    EXPECT_FALSE(vHUDController::instance());
    vHUDController& second = hud();
    EXPECT_EQ(vHUDController::instance().get(), &second);
}

}  // namespace
}  // namespace fw::test
