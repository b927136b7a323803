/*
 * Keeps the lock display in step with the preferences and carries out purchases. Every update
 * reads the stored unlocks again, so a purchase shows without any notice being sent. For type 1
 * the update also leaves the selected vehicle's index, key and lock state in index_, Prefvalue and
 * check. BuyItem works from the first two, so an update must run between a change of selection and
 * the purchase.
 */
#include "menu/lock_handler.h"

#include "gameplay/level/level_manager.h"
#include "menu/ui_handler.h"
#include "platform/core/register.h"
#include "platform/core/ui/text.h"
#include "platform/core/world.h"
#include "platform/prefs/preferences.h"

FW_REGISTER(LockHandler, "LockHandler") {
    r.field("type", &LockHandler::type);
    r.field("value", &LockHandler::value);
    r.field("Locks", &LockHandler::Locks);
    r.field("LevelsText", &LockHandler::LevelsText);
    r.field("price", &LockHandler::price);
    r.field("nameText", &LockHandler::nameText);
    r.field("names", &LockHandler::names);
    r.field("Buy", &LockHandler::Buy);
    r.field("Select", &LockHandler::Select);
    r.field("NotEnoughMoney", &LockHandler::NotEnoughMoney);
    r.field("index_", &LockHandler::index_);
    r.field("check", &LockHandler::check);
    r.field("Prefvalue", &LockHandler::Prefvalue);
    r.op("BuyItem", &LockHandler::BuyItem);
}

void LockHandler::onEnable() {
    if (UI_Handler* menu = UI_Handler::Instance()) menu->Onlevel_click(Level_Manager::levels);
}

void LockHandler::onUpdate() {
    const fw::Preferences& prefs = world().prefs();
    if (type == 1) {
        // Keys count from 1 while vehicles count from 0: vehicle 0 is stored under "c1". A value
        // of 0 means locked, and BuyItem writes 1.
        std::string key = "c" + std::to_string(Level_Manager::vehicle + 1);
        bool locked = prefs.getInt(key) == 0;
        check = locked;
        if (!Locks.empty()) setActive(Locks[0], locked);
        if (fw::Text* line = price.get()) {
            std::size_t v = static_cast<std::size_t>(Level_Manager::vehicle);
            // Testing for a negative index first matters because the cast to size_t turns it into
            // a huge number. An index without a price shows 0.
            int cost = Level_Manager::vehicle >= 0 && v < value.size() ? value[v] : 0;
            line->text = locked ? "Price : $ " + std::to_string(cost) : std::string();
        }
        if (fw::Text* line = nameText.get()) {
            std::size_t v = static_cast<std::size_t>(Level_Manager::vehicle);
            line->text = Level_Manager::vehicle >= 0 && v < names.size() ? names[v] : std::string();
        }
        index_ = Level_Manager::vehicle;
        Prefvalue = key;
    } else if (type == 0) {
        int unlocked = prefs.getInt(UI_Handler::UnlockedLevels);
        // With 3 levels unlocked, locks 0 to 2 are hidden and those from 3 on are shown; the level
        // texts below do the reverse.
        for (std::size_t i = 0; i < Locks.size(); ++i)
            setActive(Locks[i], static_cast<int>(i) >= unlocked);
        for (std::size_t i = 0; i < LevelsText.size(); ++i)
            setActive(LevelsText[i], static_cast<int>(i) < unlocked);
    }
    // Select is just tested for being assigned, and Buy follows check. Types other than 1 do not
    // update check here, so it keeps its earlier value.
    if (Select && Buy) setActive(Buy, check);
}

void LockHandler::BuyItem() {
    fw::Preferences& prefs = world().prefs();
    int balance = prefs.getInt(Level_Manager::money, 0);
    std::size_t i = static_cast<std::size_t>(index_);
    int cost = index_ >= 0 && i < value.size() ? value[i] : 0;
    // An exact balance is enough: 500 coins buy an item priced 500 and leave 0.
    if (balance >= cost) {
        prefs.setInt(Level_Manager::money, balance - cost);
        prefs.setInt(Prefvalue, 1);
        // One save after both changes writes the payment and the unlock together.
        prefs.save();
        return;
    }
    // Reached when the balance is too low: type 2 hands over to the menu, type 1 shows the notice,
    // and other types do nothing.
    if (type == 2) {
        if (UI_Handler* menu = UI_Handler::Instance()) menu->OnWeaponSelect();
    } else if (type == 1) {
        setActive(NotEnoughMoney, true);
    }
}
