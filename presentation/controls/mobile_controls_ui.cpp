/*
 * Hides touch controls and swaps the icon on the first attack button, both as operations
 * registered by name. The object references are resolved again on each call, so a control that was
 * never set or no longer exists is skipped without an error. Neither operation keeps state of its
 * own.
 */
#include "presentation/controls/mobile_controls_ui.h"

#include "platform/core/game_object.h"
#include "platform/core/register.h"
#include "platform/core/transform.h"
#include "platform/core/ui/image.h"

void MobileControlsUI::IconImages::describe(fw::RecordBuilder<IconImages>& b) {
    b.field("name", &IconImages::name);
    b.field("sprite", &IconImages::sprite);
}

FW_REGISTER(MobileControlsUI, "MobileControlsUI") {
    r.field("joystick", &MobileControlsUI::joystick);
    r.field("touchPad", &MobileControlsUI::touchPad);
    r.field("attack1", &MobileControlsUI::attack1);
    r.field("attack2", &MobileControlsUI::attack2);
    r.field("attacksIcons", &MobileControlsUI::attacksIcons);
    r.op("DisableAllControls", &MobileControlsUI::DisableAllControls);
    r.op("ChangeAttackButtonImage", &MobileControlsUI::ChangeAttackButtonImage);
}

void MobileControlsUI::DisableAllControls() {
    for (const fw::ObjectRef& o : {joystick, attack1, attack2})
        if (fw::GameObject* g = o.get()) g->setActive(false);
}

void MobileControlsUI::ChangeAttackButtonImage(std::string _name) {
    if (attacksIcons.empty()) return;
    fw::GameObject* button = attack1.get();
    // The child count is tested first because the icon is taken from child 0.
    if (!button || button->transform().childCount() == 0) return;
    fw::Image* icon = button->transform().child(0).gameObject().getComponent<fw::Image>();
    if (!icon) return;
    // Starting from the front entry makes it the fallback: with icons A and B, the name "B" picks
    // B and an unknown name picks A.
    const IconImages* chosen = &attacksIcons.front();
    for (const IconImages& entry : attacksIcons)
        if (entry.name == _name) {
            chosen = &entry;
            break;
        }
    // Clears the direct sprite data along with the name change, so data from the earlier icon does
    // not stay beside the new name.
    icon->spriteData = nullptr;
    icon->sprite = chosen->sprite;
}
