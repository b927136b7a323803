/*
 * Clicks the referenced button once, a set real time after the component starts, and starts no
 * wait for a delay of 0 or less.
 */
#include "houseads/house_ad_unattended_close.h"

#include "platform/core/register.h"
#include "platform/core/world.h"

void HouseAdUnattendedClose::onStart() {
    if (afterRealSeconds > 0) startRoutine(CloseLater(), "CloseLater");
}

fw::Routine HouseAdUnattendedClose::CloseLater() {
    co_await fw::wait::realSeconds(afterRealSeconds);
    // Looked up after the wait, as the button may be gone by then.
    if (fw::Button* button = closeButton.get()) button->click();
}

FW_REGISTER(HouseAdUnattendedClose, "HouseAdUnattendedClose") {
    r.staticField("afterRealSeconds", &HouseAdUnattendedClose::afterRealSeconds);
    r.field("closeButton", &HouseAdUnattendedClose::closeButton);
    r.routine("CloseLater", &HouseAdUnattendedClose::CloseLater);
}
