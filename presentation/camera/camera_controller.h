#pragma once
// Camera rig with three modes: fixed (copies a pose), smooth follow (chases behind the target,
// turning towards its direction of travel) and mouse orbit (pointer turns, scroll wheel zooms).
// It steps in the late update so it sees the target's final position of the frame.

#include <span>
#include <string>

#include "platform/base/math.h"
#include "platform/core/codec.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/transform.h"

namespace fw {
class Input;
}

struct CameraOrbitSettings {
    float distance = 10;
    float horizontalSpeed = 5;
    float verticalSpeed = 2.5f;
    float distanceSpeed = 10;
    float minVerticalAngle = -20;
    float maxVerticalAngle = 80;
    float minDistance = 5;
    float maxDistance = 50;
    float orbitDamping = 4;
    float distanceDamping = 4;

    static void describe(fw::RecordBuilder<CameraOrbitSettings>& b);
};

struct CameraSmoothFollowSettings {
    float distance = 10;
    float height = 5;
    float viewHeightRatio = 0.5f;
    float heightDamping = 2;
    float rotationDamping = 3;
    bool followVelocity = true;
    float velocityDamping = 5;

    static void describe(fw::RecordBuilder<CameraSmoothFollowSettings>& b);
};

class CameraController : public fw::Component {
  public:
    enum class Mode : int { Fixed = 0, SmoothFollow = 1, MouseOrbit = 2 };
    friend std::span<const char* const> fwEnumNames(Mode);

    Mode mode = Mode::SmoothFollow;
    fw::ObjectRef target;               // Followed or orbited through its transform.
    fw::ObjectRef targetFixedPosition;  // Unset: the fixed mode uses `target`.
    std::string changeCameraKey = "c";
    CameraOrbitSettings orbitSettings;
    CameraSmoothFollowSettings smoothFollowSettings;

    void onEnable() override;
    void onLateUpdate() override;

    // Cycles to the next mode and steps it at once.
    void ChangeCamera();
    // Restarts the smoothed velocity and heading from the target.
    void ResetCamera();
    // Puts the orbit camera straight behind the target, looking at it.
    void ResetCamToForward();
    // Takes the orbit distance from the settings and yaw and pitch from the camera.
    void InitializeMouseOrbit();
    // Last position, velocity and heading from the target's current pose.
    void ResetSmoothFollow();
    void DoFixedCamera();
    void DoSmoothFollow();
    void DoMouseOrbit();

    float orbitYaw() const { return m_orbitX; }
    float orbitPitch() const { return m_orbitY; }
    float orbitDistance() const { return m_orbitDistance; }
    float smoothTargetAngle() const { return m_smoothTargetAngle; }

  private:
    void stepMode(bool advance);
    fw::Vec2 lookAxes(const fw::Input& in);

    fw::Transform* m_transform = nullptr;
    Mode m_prevMode = Mode::SmoothFollow;
    fw::Vec3 m_smoothLastPos{};
    fw::Vec3 m_smoothVelocity{};
    float m_smoothTargetAngle = 0;
    float m_orbitX = 0;
    float m_orbitY = 0;
    float m_orbitDistance = 0;
    bool m_dragOnWorld = false;  // The left button's press did not land on the UI.
};
