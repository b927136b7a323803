#pragma once
// Shows which levels (type 0) or whether the current vehicle (type 1) are locked, the coin
// price of a locked vehicle, and buys it with the coin balance. The view is recomputed every
// frame from the stored preferences, so a purchase or an unlock shows in the next frame.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace fw {
class Text;
}

class LockHandler : public fw::Component {
  public:
    int type = 0;                      // 0 level locks, 1 vehicle lock, 2 weapon lock.
    std::vector<int> value;            // Coin price per item index.
    std::vector<fw::ObjectRef> Locks;  // Per level (type 0); marker 0: the vehicle (type 1).
    std::vector<fw::ObjectRef> LevelsText;
    fw::Ref<fw::Text> price;  // "Price : $ N" of a locked vehicle.
    // Optional (type 1): the current vehicle's name from `names`, by vehicle index.
    fw::Ref<fw::Text> nameText;
    std::vector<std::string> names;
    fw::ObjectRef Buy;
    fw::ObjectRef Select;
    fw::ObjectRef NotEnoughMoney;
    int index_ = 0;         // Item index of the current vehicle.
    bool check = false;     // The current vehicle is locked.
    std::string Prefvalue;  // Preference key of the current vehicle ("c1" … "c4").

    void onEnable() override;
    void onUpdate() override;

    // Spends the price of item index_ and stores 1 under Prefvalue when the balance covers it;
    // otherwise type 2 asks the menu's weapon selection and type 1 shows NotEnoughMoney.
    void BuyItem();
};
