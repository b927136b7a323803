#pragma once
// Flies the menu camera to a vehicle display position and then hands the camera to the orbit
// controller.

#include <vector>

#include "platform/base/math.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

class CameraController;

class ShipsSelection : public fw::Component {
  public:
    fw::ObjectRef cameraTransform;
    std::vector<fw::ObjectRef> shipsPositions;
    fw::Ref<CameraController> cameraController;  // Own: found on the camera at start.
    int index_ = 0;                              // Display position in view.
    float distance = 0;                          // Last measured distance, whole units.
    fw::Quat targetRotation;

    void onStart() override;
    void onUpdate() override;

    void NextShip();  // index_ + 1, wrapping to 0 past the last position.
    void PrevShip();  // index_ − 1, wrapping to the last below 0.
};
