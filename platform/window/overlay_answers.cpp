#include "platform/window/overlay_answers.h"

#include "platform/adnet/sandbox.h"
#include "platform/core/game_object.h"
#include "platform/core/ui/button.h"
#include "platform/core/world.h"
#include "platform/dialog/dialog_plugin.h"
#include "platform/window/ad_view.h"
#include "platform/window/dialog_view.h"

namespace fw::window {

namespace {

bool overlayUp(World& world) {
    return fullScreenAdUp(world) || dialogUp(world);
}

// The close button of the house full-screen ad while its scene is up and the button can be
// tapped. The device's back key has no other meaning there, so Esc taps it: the same close steps
// as the X, and nothing behind the ad (the pause button) gets the key.
Button* houseAdClose(World& world) {
    GameObject* canvas = world.findByName("FullScreenAdCanvas");
    GameObject* close = canvas ? canvas->find("CloseButton") : nullptr;
    Button* button = close ? close->getComponent<Button>() : nullptr;
    return button && button->isInteractable() ? button : nullptr;
}

}  // namespace

bool OverlayAnswers::takesMouse(World& world) const {
    return mousePressed_ || overlayUp(world);
}

bool OverlayAnswers::takesFingers(World& world) const {
    return fingerPressed_ || overlayUp(world);
}

void OverlayAnswers::mouse(World& world, bool down, Vec2 topLeft) {
    press(world, down, topLeft, mousePressed_);
}

void OverlayAnswers::finger(World& world, bool down, Vec2 topLeft) {
    press(world, down, topLeft, fingerPressed_);
}

bool OverlayAnswers::escape(World& world, bool down) {
    if (dialogUp(world)) {
        if (down) dialog::plugin(world).answer(dialog::Answer::Back);
        return true;
    }
    if (fullScreenAdUp(world)) {
        if (down) adnet::sandbox(world).answerShown(adnet::Answer::Close);
        return true;
    }
    if (Button* close = houseAdClose(world)) {
        if (down) close->click();
        return true;
    }
    return false;
}

void OverlayAnswers::press(World& world, bool down, Vec2 topLeft, bool& pressed) {
    if (down) {
        pressed = true;
        return;
    }
    if (!pressed) return;
    pressed = false;
    if (dialogUp(world))
        tapDialog(world, topLeft, int(target_.x), int(target_.y));
    else
        tapFullScreenAd(world, topLeft, int(target_.x), int(target_.y));
}

}  // namespace fw::window
