/*
 * Checks the screens where a player picks a level, vehicle or weapon. The current choice lives in
 * static cursors of Level_Manager, and what is owned lives in the stored preferences; LockHandler
 * turns both into markers, prices and buttons as frames run. SliderMenu works the other way,
 * settling a scrollbar on a slide and writing the level cursor. The builders wire their objects
 * while the root is inactive and run no frame, so a test sets its cursors and then runs frames
 * before it looks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gameplay/level/level_manager.h"
#include "menu/lock_handler.h"
#include "menu/slider_menu.h"
#include "menu/weapon_selection.h"
#include "platform/core/ui/button.h"
#include "platform/core/ui/slider.h"
#include "platform/core/ui/text.h"
#include "tests/menu/menu_fixture.h"

namespace fw::test {
namespace {

using SelectionTest = MenuTest;

struct VehicleLock {
    LockHandler* lock;
    GameObject* marker;
    GameObject* buy;
    GameObject* notEnough;
    Text* price;
};

// Type 1 is the vehicle mode. The value list is indexed by the vehicle cursor, so vehicle 2 costs
// 400, while the single marker serves whichever vehicle is selected.
VehicleLock vehicleLock(MenuTest& t) {
    GameObject& root = t.object("VehicleLock", nullptr, false);
    VehicleLock v;
    v.lock = &root.addComponent<LockHandler>();
    v.marker = &t.object("Marker", &root);
    v.buy = &t.object("Buy", &root);
    v.notEnough = &t.object("NotEnoughMoney", &root, false);
    v.price = &t.object("Price", &root).addComponent<Text>();
    v.lock->type = 1;
    v.lock->value = {0, 200, 400, 800};
    v.lock->Locks = {v.marker};
    v.lock->Buy = v.buy;
    v.lock->Select = &t.object("Select", &root);
    v.lock->NotEnoughMoney = v.notEnough;
    v.lock->price = v.price;
    root.setActive(true);
    return v;
}

TEST_F(SelectionTest, BuyingAVehicleSpendsItsPriceWhenTheBalanceCoversIt) {
    struct Case {
        int balance;
        int after;
        bool bought;
    };
    // The price is 400: a balance of 500 leaves 100, exactly 400 is enough and leaves 0, and 399
    // is refused with nothing taken.
    const std::vector<Case> cases = {{500, 100, true}, {400, 0, true}, {399, 399, false}};
    for (const Case& c : cases) {
        VehicleLock v = vehicleLock(*this);
        prefs().setInt("money", c.balance);
        // The ownership key counts from 1, so vehicle 2 is stored under "c3". It is cleared
        // because an earlier case may have bought it.
        prefs().deleteKey("c3");
        Level_Manager::vehicle = 2;
        world().runFrames(2);
        ASSERT_TRUE(v.marker->activeSelf());
        ASSERT_EQ(v.price->text, "Price : $ 400");
        ASSERT_TRUE(v.buy->activeSelf());

        // BuyItem changes the balance, the key and the not-enough notice at once. The marker, the
        // price text and the Buy button follow only in the next frame, which is why they are
        // checked after it.
        v.lock->BuyItem();
        EXPECT_EQ(prefs().getInt("money"), c.after) << c.balance;
        EXPECT_EQ(prefs().getInt("c3"), c.bought ? 1 : 0) << c.balance;
        EXPECT_EQ(v.notEnough->activeSelf(), !c.bought) << c.balance;
        world().frame();
        EXPECT_EQ(v.marker->activeSelf(), !c.bought) << c.balance;
        EXPECT_EQ(v.price->text, c.bought ? "" : "Price : $ 400") << c.balance;
        EXPECT_EQ(v.buy->activeSelf(), !c.bought) << c.balance;
        world().destroy(v.lock->gameObject());
        world().frame();
    }
}

// Vehicle 1 has a price of 200, but its key "c2" is set, so ownership wins over the price.
// Prefvalue and index_ show which key and cursor the handler last used.
TEST_F(SelectionTest, AnUnlockedVehicleShowsNoPriceAndNoBuyButton) {
    VehicleLock v = vehicleLock(*this);
    prefs().setInt("c2", 1);
    Level_Manager::vehicle = 1;
    world().runFrames(2);
    EXPECT_FALSE(v.marker->activeSelf());
    EXPECT_EQ(v.price->text, "");
    EXPECT_FALSE(v.buy->activeSelf());
    EXPECT_EQ(v.lock->Prefvalue, "c2");
    EXPECT_EQ(v.lock->index_, 1);
}

TEST_F(SelectionTest, TheVehicleNameFollowsTheCursorAndIsEmptyPastTheNames) {
    VehicleLock v = vehicleLock(*this);
    Text& name = object("Name", &v.lock->gameObject()).addComponent<Text>();
    v.lock->nameText = &name;
    v.lock->names = {"Tractor", "Wheat harvester", "Big tractor"};
    struct Case {
        int vehicle;
        std::string shown;
    };
    // The cursor may stand outside the names: 3 is one past the end and -1 is before the start,
    // and both must give empty text instead of an indexing error.
    for (const Case& c : std::vector<Case>{{0, "Tractor"}, {2, "Big tractor"}, {3, ""}, {-1, ""}}) {
        Level_Manager::vehicle = c.vehicle;
        world().runFrames(1);
        EXPECT_EQ(name.text, c.shown) << c.vehicle;
    }
}

// The first unlocked levels lose their marker and gain their label. With 2 unlocked, markers 0 and
// 1 are off and 2 to 4 on, while labels 0 and 1 are on. The labels are one fewer than the markers,
// so a count of 5 must not reach past their end.
TEST_F(SelectionTest, LevelMarkersAndLabelsFollowTheUnlockedCount) {
    GameObject& root = object("Levels", nullptr, false);
    auto& lock = root.addComponent<LockHandler>();
    std::vector<GameObject*> markers, labels;
    for (int i = 0; i < 5; ++i) {
        markers.push_back(&object("Lock" + std::to_string(i), &root));
        lock.Locks.push_back(markers.back());
    }
    for (int i = 0; i < 4; ++i) {  // The last level has no label.
        labels.push_back(&object("Label" + std::to_string(i), &root, false));
        lock.LevelsText.push_back(labels.back());
    }
    root.setActive(true);
    for (int unlocked : {1, 2, 5}) {
        prefs().setInt("unlockedlevel", unlocked);
        world().runFrames(2);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(markers[static_cast<std::size_t>(i)]->activeSelf(), i >= unlocked)
                << unlocked << " marker " << i;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(labels[static_cast<std::size_t>(i)]->activeSelf(), i < unlocked)
                << unlocked << " label " << i;
    }
}

// slides and blurs run in parallel: the same index means the same slide in both.
struct Carousel {
    SliderMenu* menu;
    Scrollbar* bar;
    std::vector<GameObject*> slides;
    std::vector<GameObject*> blurs;
};

// The object's name decides what kind of carousel this is: under SliderMenu::kVehicleCarousel the
// menu does not treat itself as a level panel. The name therefore has to be given at creation,
// before the menu starts.
Carousel carousel(MenuTest& t, int slides, const std::string& name = "LevelCarousel") {
    GameObject& root = t.object(name, nullptr, false);
    Carousel c;
    c.menu = &root.addComponent<SliderMenu>();
    c.bar = &t.object("Scrollbar", &root).addComponent<Scrollbar>();
    c.menu->HorizontalScrollBar = c.bar;
    c.menu->Transition_In = 0.5f;
    c.menu->Transition_Out = 0.5f;
    c.menu->Element_Scale = 1.2f;
    for (int i = 0; i < slides; ++i) {
        GameObject& slide = t.object("Slide" + std::to_string(i), &root);
        slide.addComponent<Button>();
        c.slides.push_back(&slide);
        c.blurs.push_back(&t.object("Blur" + std::to_string(i), &root));
        c.menu->LevelThumbnails.push_back(&slide);
        c.menu->LevelBlurs.push_back(c.blurs.back());
    }
    root.setActive(true);
    return c;
}

TEST_F(SelectionTest, SlideIntervalsOpenBelowAndCloseAbove) {
    const float s = 1.0f / 9;
    struct Case {
        float position;
        int slide;
    };
    // Slide n owns the positions above (n - 0.5) steps up to and including (n + 0.5) steps. With a
    // step of 1/9, 0.5 is the upper edge of slide 4 and belongs to it, and the edge at 3.5/9 =
    // 0.38889 separates 0.3888 from 0.3889. A position of 1.01 is within half a step of slide 9
    // but beyond the bar's range, so it gives -1.
    const std::vector<Case> cases = {{0, 0},    {0.5f * s, 0}, {0.5f * s + 1e-4f, 1},
                                     {0.5f, 4}, {0.3889f, 4},  {0.3888f, 3},
                                     {1, 9},    {-0.1f, -1},   {1.01f, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(SliderMenu::SlideAt(c.position, s, 10), c.slide) << c.position;
}

TEST_F(SelectionTest, TenSlideCarouselCentresSlideFourAndSettlesOnIt) {
    Carousel c = carousel(*this, 10);
    world().frame();
    EXPECT_NEAR(c.menu->ScrollSteps, 1.0f / 9, 1e-6);
    // 0.5 lies midway between slide 4 at 4/9 and slide 5 at 5/9. The shared edge goes to the lower
    // slide, so the bar settles back at about 0.4444.
    c.bar->setValue(0.5f);
    c.menu->ContentDrag();
    world().runFrames(200);
    EXPECT_EQ(Level_Manager::levels, 4);
    EXPECT_NEAR(c.bar->value(), 4.0f / 9, 1e-4);
    for (int i = 0; i < 10; ++i) {
        std::size_t u = static_cast<std::size_t>(i);
        // The centred slide takes Element_Scale, its direct neighbours 0.95 and the rest 0.8. Only
        // the centred one can be pressed, and only it has no blur.
        float want = i == 4 ? 1.2f : (std::abs(i - 4) == 1 ? 0.95f : 0.8f);
        EXPECT_NEAR(c.slides[u]->transform().localScale().x, want, 1e-3) << i;
        EXPECT_EQ(c.slides[u]->getComponent<Button>()->interactable, i == 4) << i;
        EXPECT_EQ(c.blurs[u]->activeSelf(), i != 4) << i;
    }
    EXPECT_EQ(c.menu->onTop, 4);
}

TEST_F(SelectionTest, OpeningOnLevelThreeStepsTheTargetThreeTimes) {
    // The cursor must be set before the carousel starts, because the start reads it and steps the
    // target once for each level: three steps of 1/9 give about 0.3333. Each step also logs one
    // event, hence the log mark before the build.
    Level_Manager::levels = 3;
    std::size_t from = mark();
    Carousel c = carousel(*this, 10);
    world().frame();
    EXPECT_NEAR(c.menu->k, 3.0f / 9, 1e-4);
    EXPECT_TRUE(c.menu->ButtonClicked);
    int events = 0;
    for (std::size_t i = from; i < world().log().lines().size(); ++i)
        events += world().log().lines()[i].text == "Analytics: level_started_LevelSelection_0";
    EXPECT_EQ(events, 3);
    c.menu->DesktopPlatform = true;  // No snapping: the position follows the target alone.
    world().runFrames(300);
    EXPECT_EQ(Level_Manager::levels, 3);
}

// The target k stays within 0 and 1. Five slides make a step of 1/4, so six presses of Next would
// come to 1.5 but stop at 1.
TEST_F(SelectionTest, PreviousOnTheFirstSlideKeepsTheTargetAtZero) {
    Carousel c = carousel(*this, 5);
    world().frame();
    c.menu->PreviousButton();
    EXPECT_EQ(c.menu->k, 0.0f);
    for (int i = 0; i < 6; ++i) c.menu->NextButton();
    EXPECT_EQ(c.menu->k, 1.0f);
}

TEST_F(SelectionTest, TheVehicleCarouselLaysOutItsOwnSlides) {
    Carousel c = carousel(*this, 4, SliderMenu::kVehicleCarousel);
    std::size_t from = mark();
    world().frame();
    EXPECT_FALSE(c.menu->IsLevelPanel);
    EXPECT_TRUE(logged("Is not Level", from));
    for (int i = 0; i < 4; ++i) {
        Vec3 p = c.slides[static_cast<std::size_t>(i)]->transform().localPosition();
        // The slides stand 210 apart, at x = 315, 525, 735 and 945.
        EXPECT_FLOAT_EQ(p.x, 105.0f * static_cast<float>(2 * i + 3)) << i;
        EXPECT_FLOAT_EQ(p.z, 10.0f) << i;
    }
}

TEST_F(SelectionTest, NextItemStoresTheWeaponWhileTheBarsFollowTheVehicle) {
    GameObject& root = object("Weapons", nullptr, false);
    auto& weapons = root.addComponent<WeaponSelection>();
    std::vector<GameObject*> points;
    for (int i = 0; i < 3; ++i) {
        weapons.weapons.push_back(&object("Item" + std::to_string(i), &root));
        points.push_back(&object("Point" + std::to_string(i), &root));
        weapons.points.push_back(points.back());
    }
    std::vector<Slider*> bars;
    for (int i = 0; i < 4; ++i) {
        bars.push_back(&object("Stat" + std::to_string(i), &root).addComponent<Slider>());
        bars.back()->maxValue = 100;
        weapons.details.push_back(bars.back());
    }
    weapons.weaponDetails = {
        {"a", "", 10, 10, 10, 10}, {"b", "", 20, 20, 20, 20}, {"c", "", 90, 60, 30, 15}};
    root.setActive(true);
    Level_Manager::vehicle = 2;
    world().runFrames(2);

    // The selection wraps round the three items: Next lands on 0 and Prev returns to 2. Next also
    // moves the last point to the front and shifts the others back by one, and Prev undoes that
    // rotation.
    weapons.NextCharacter();
    EXPECT_EQ(Level_Manager::weapons, 0);
    EXPECT_EQ(weapons.points[0].get(), points[2]);
    EXPECT_EQ(weapons.points[1].get(), points[0]);
    weapons.PrevCharacter();
    EXPECT_EQ(Level_Manager::weapons, 2);
    EXPECT_EQ(weapons.points[0].get(), points[0]);

    // The bars get 600 frames to come within 0.01 of row 2 of weaponDetails, one bar for each of
    // its four numbers.
    world().runFrames(600);
    const float want[4] = {90, 60, 30, 15};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(bars[i]->value(), want[i], 0.01) << i;
}

}  // namespace
}  // namespace fw::test
