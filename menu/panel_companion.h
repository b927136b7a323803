#pragma once
// A control that belongs to one menu panel though it sits on the canvas beside it (the Daily
// Reward and Privacy buttons): it shows and takes pointer hits only while that panel is active
// and none of the dialogs that cover the panel is. It stays interactable, so a click by code in
// the frame a dialog closes still reaches it. It fades through the CanvasGroup on its own object
// (without one it does nothing), so whoever activates the control (the welcome reward, the consent
// flow) keeps doing so.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

class PanelCompanion : public fw::Component {
  public:
    fw::ObjectRef panel;                 // Shown only while this is active in the scene.
    std::vector<fw::ObjectRef> dialogs;  // Hidden while any of these is active.

    void onEnable() override { apply(); }
    void onUpdate() override { apply(); }

    bool showing() const;  // Whether the control shows now.

  private:
    void apply();
};
