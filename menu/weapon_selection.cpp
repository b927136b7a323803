/*
 * Eases four stat bars towards the stats of the selected vehicle and steps an item cursor. The
 * frame update reads Level_Manager::vehicle as the row of the stats table, while the two cursor
 * methods rotate `points` by one place and write the new index to Level_Manager::weapons.
 */
#include "menu/weapon_selection.h"

#include "gameplay/level/level_manager.h"
#include "platform/base/math.h"
#include "platform/core/register.h"
#include "platform/core/ui/slider.h"
#include "platform/core/world.h"

// The registered names are strings of their own, so renaming a member does not rename its entry
// here.
FW_REGISTER(WeaponSelection, "WeaponSelection") {
    r.field("weapons", &WeaponSelection::weapons);
    r.field("points", &WeaponSelection::points);
    r.field("details", &WeaponSelection::details);
    r.field("weaponDetails", &WeaponSelection::weaponDetails);
    r.field("currentIndex", &WeaponSelection::currentIndex);
    r.op("NextCharacter", &WeaponSelection::NextCharacter);
    r.op("PrevCharacter", &WeaponSelection::PrevCharacter);
}

void WeaponDetails::describe(fw::RecordBuilder<WeaponDetails>& b) {
    b.field("name", &WeaponDetails::name);
    b.field("specialisedName", &WeaponDetails::specialisedName);
    b.field("Hp", &WeaponDetails::Hp);
    b.field("Armor", &WeaponDetails::Armor);
    b.field("Speed", &WeaponDetails::Speed);
    b.field("Turn", &WeaponDetails::Turn);
}

void WeaponSelection::onUpdate() {
    currentIndex = Level_Manager::vehicle;
    // The negative test precedes the cast, which would turn -1 into a huge index. Without a
    // matching row the bars stay as they are.
    if (currentIndex < 0 || static_cast<std::size_t>(currentIndex) >= weaponDetails.size()) return;
    const WeaponDetails& stats = weaponDetails[static_cast<std::size_t>(currentIndex)];
    const float targets[4] = {stats.Hp, stats.Armor, stats.Speed, stats.Turn};
    float t = 2 * static_cast<float>(world().time().deltaTime);
    // A bar at 0 with target 60 moves to 2 in a frame of 1/60 s, as t is about 0.033. The clamp
    // stops frames longer than half a second from overshooting.
    for (std::size_t i = 0; i < details.size() && i < 4; ++i)
        if (fw::Slider* bar = details[i].get())
            bar->setValue(fw::lerpf(bar->value(), targets[i], fw::clamp01(t)));
}

void WeaponSelection::NextCharacter() {
    if (!points.empty()) {
        fw::ObjectRef last = points.back();
        // Runs from the end so that each slot is copied before it is overwritten: A B C becomes C
        // A B.
        for (std::size_t i = points.size() - 1; i > 0; --i) {
            world().log().info(std::to_string(i) + "  " + std::to_string(i - 1));
            points[i] = points[i - 1];
        }
        points[0] = last;
    }
    int count = static_cast<int>(weapons.size());
    // With four items, index 3 wraps to 0; the count test avoids a remainder by zero.
    if (count > 0) currentIndex = (currentIndex + 1) % count;
    Level_Manager::weapons = currentIndex;
}

void WeaponSelection::PrevCharacter() {
    if (!points.empty()) {
        fw::ObjectRef first = points.front();
        // Runs forwards for the same reason: A B C becomes B C A.
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            world().log().info(std::to_string(i) + "  " + std::to_string(i + 1));
            points[i] = points[i + 1];
        }
        points.back() = first;
    }
    int count = static_cast<int>(weapons.size());
    currentIndex -= 1;
    // With four items, index 0 drops to -1 and comes back as 3.
    if (currentIndex < 0) currentIndex += count;
    Level_Manager::weapons = currentIndex;
}
