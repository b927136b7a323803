/*
 * Shows a number and then retires its own object in two timed stages. The text is optional:
 * without it the object is still hidden and removed.
 */
#include "presentation/hud/hitpoint_text.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/register.h"
#include "platform/core/world.h"

FW_REGISTER(Hitpoint_Text, "Hitpoint_Text") {
    r.field("hitpointText", &Hitpoint_Text::hitpointText);
    r.op("Show", &Hitpoint_Text::Show);
    r.op("DelayedDisabled", &Hitpoint_Text::DelayedDisabled);
}

void Hitpoint_Text::Show(std::int32_t damage) {
    if (fw::Text* t = hitpointText.get()) t->text = std::to_string(damage);
    // The delayed call goes by name, so this string has to match the registered operation.
    invoke("DelayedDisabled", kShowSeconds);
}

void Hitpoint_Text::DelayedDisabled() {
    gameObject().setActive(false);
    world().destroy(gameObject(), kRemoveSeconds);
}
