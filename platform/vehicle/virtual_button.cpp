#include "platform/vehicle/virtual_button.h"

#include "platform/core/register.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

namespace fw {

void VirtualButton::Press() {
    // Both edges are queued at once; the input layer shows each in its own frame.
    world().input().pressVirtual(buttonName);
    world().input().releaseVirtual(buttonName);
}

void VirtualButton::Hold() {
    world().input().pressVirtual(buttonName);
}

void VirtualButton::Release() {
    world().input().releaseVirtual(buttonName);
}

FW_REGISTER(VirtualButton, "VirtualButton") {
    r.field("buttonName", &VirtualButton::buttonName);
    r.op("Press", &VirtualButton::Press);
    r.op("Hold", &VirtualButton::Hold);
    r.op("Release", &VirtualButton::Release);
}

}  // namespace fw
