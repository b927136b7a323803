/*
 * Lists a HUD slot's four members for the record builder by name.
 */
#include "presentation/hud/message.h"

void Message::describe(fw::RecordBuilder<Message>& r) {
    r.field("img", &Message::img);
    r.field("msg", &Message::msg);
    r.field("anim", &Message::anim);
    r.field("used", &Message::used);
}
