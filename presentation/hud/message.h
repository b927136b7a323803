#pragma once
// One HUD slot (an objective banner or a counter): its picture, its text, the animator whose
// bool "Animate" slides it in (true) and out (false), and whether the slot is showing.

#include "platform/core/anim/animator.h"
#include "platform/core/codec.h"
#include "platform/core/handle.h"
#include "platform/core/ui/image.h"
#include "platform/core/ui/text.h"

struct Message {
    fw::Ref<fw::Image> img;
    fw::Ref<fw::Text> msg;
    fw::Ref<fw::Animator> anim;
    bool used = false;

    static void describe(fw::RecordBuilder<Message>& r);
};
