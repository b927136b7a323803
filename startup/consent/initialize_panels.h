#pragma once
// Loads the pictures of the privacy and withdraw panels when it is created: the privacy panel
// is shown once its picture is in.

#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"

class InitializePanels : public fw::Component {
  public:
    fw::ObjectRef PrivacyPanel;   // Has an Image: "PrivacyPanel.jpg".
    fw::ObjectRef WithdrawPanel;  // Has an Image: "WithDrawpanel.jpg".
    std::string imagePath1;
    std::string imagePath2;

    void onCreate() override;

    fw::Routine LoadPanels();  // The privacy picture, then the withdraw picture.
};
