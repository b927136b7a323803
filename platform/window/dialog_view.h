#pragma once
// The native dialog kit's dialog on screen, over everything else: the screen dimmed, a card
// with the title, the text and the negative and positive buttons (Android's order). A tap on a
// button answers it; a tap beside the card does nothing (the dialog is modal); Esc is the back
// key (the kit reports CLOSED).

#include "platform/base/math.h"
#include "platform/core/ui/rect.h"
#include "platform/window/painter.h"
#include "platform/window/text_cache.h"

namespace fw {
class World;
}

namespace fw::window {

struct DialogLayout {
    Rect card, title, message, noButton, yesButton;  // Target pixels, top-left origin.
};

// Where the dialog's parts go on a `width` x `height` target (landscape or portrait).
DialogLayout dialogLayout(int width, int height);

bool dialogUp(World& world);  // The world's dialog kit shows a dialog (it takes pointer and Esc).

// A tap at `point` (target pixels, top-left origin): on a button it answers the dialog.
// Returns whether a button took it.
bool tapDialog(World& world, Vec2 point, int width, int height);

// Draws the dialog on screen, if any; returns 1 when one was drawn.
int drawDialog(World& world, Painter& painter, TextCache& texts);

}  // namespace fw::window
