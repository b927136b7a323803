#pragma once
// The close button of the placeholder house-ad scenes (the GIF scene and the full-screen scene)
// until the house ads themselves take their place: closing raises the controller's `crossbtn`
// and unloads the scene the component lives in. In a run nobody answers, it closes by itself
// after `closeAfterRealSeconds` of real time (0: only when asked), so no house ad stays up.

#include "platform/core/component.h"
#include "platform/core/routine.h"

class HouseAdPlaceholderClose : public fw::Component {
  public:
    double closeAfterRealSeconds = 2.0;

    void onStart() override;  // Starts the automatic close when it has a time.
    void Close();             // Raises crossbtn and unloads this scene; once.

    fw::Routine CloseLater();

  private:
    bool closed_ = false;
};
