#pragma once
// A camera-facing billboard: each frame the object turns to look along the gameplay camera's
// forward direction, with the camera's up. The camera comes from the level manager's
// `playerCamera` through the class-wide `playerCameraSource` hook, which the level manager
// sets; while it is unset (no level manager yet) an authored m_Camera is kept as it is.

#include <functional>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/render/camera.h"

class LookAtCamera : public fw::Component {
  public:
    fw::Ref<fw::Camera> m_Camera;

    // The level manager's player camera, or null; empty while no level manager provides it.
    static inline std::function<fw::Camera*()> playerCameraSource;

    void onStart() override;
    void onUpdate() override;

  private:
    void takeCamera();
};
