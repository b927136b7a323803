#pragma once
// Four stat bars that follow a table of per-item stats, and an item cursor that turns the
// display points round and stores the item in Level_Manager's `weapons`.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace fw {
class Slider;
template <class R>
class RecordBuilder;
}  // namespace fw

struct WeaponDetails {
    std::string name;
    std::string specialisedName;
    float Hp = 0;
    float Armor = 0;
    float Speed = 0;
    float Turn = 0;

    static void describe(fw::RecordBuilder<WeaponDetails>& b);
};

class WeaponSelection : public fw::Component {
  public:
    std::vector<fw::ObjectRef> weapons;        // Its length is the number of items.
    std::vector<fw::ObjectRef> points;         // Rotated by the cursor.
    std::vector<fw::Ref<fw::Slider>> details;  // Health, armour, speed, turning.
    std::vector<WeaponDetails> weaponDetails;
    int currentIndex = 0;

    // The bars approach the stats of entry `vehicle` (Level_Manager) by 2 × frame time.
    void onUpdate() override;

    void NextCharacter();  // Last point to the front; the next item.
    void PrevCharacter();  // First point to the end; the previous item.
};
