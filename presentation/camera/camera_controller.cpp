/*
 * Moves a camera in one of three ways: copying a fixed pose, trailing a target smoothly, or
 * orbiting it by pointer, touch and wheel. Each late update goes through stepMode, which switches
 * mode on a key press and then runs the step of the current mode. The follow and orbit steps ease
 * from the camera's present pose and from state kept between frames. The reset methods seed that
 * state, which is why they run on enabling and why follow is reset on a change of mode.
 */
#include "presentation/camera/camera_controller.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/register.h"
#include "platform/core/ui/event_system.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// Brings an angle into -180 to 180, so 350 becomes -10. fmod keeps the sign of its input, hence
// the check on both sides.
float signedAngle(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a > 180) a -= 360;
    if (a < -180) a += 360;
    return a;
}

// Turns the short way round. From 350 to 10 the difference of -340 becomes 20, so halfway is 360,
// not 180. The result may lie outside 0 to 360, which makes no difference to a rotation.
float lerpAngle(float a, float b, float t) {
    float d = std::fmod(b - a, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return a + d * fw::clamp01(t);
}

fw::Quat slerp(fw::Quat a, fw::Quat b, float t) {
    t = fw::clamp01(t);
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // A quaternion and its negative are the same rotation. Flipping b when the dot product is
    // negative takes the shorter of the two ways.
    if (dot < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    float wa = 1 - t, wb = t;
    // For nearly equal rotations sin(theta) approaches 0 and the division would break down, so the
    // plain linear weights stay. The result is normalised below in either case.
    if (dot < 0.9995f) {
        const float theta = std::acos(dot);
        const float s = std::sin(theta);
        wa = std::sin((1 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    fw::Quat q{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
    const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

bool overUi(fw::Vec2 screenPoint) {
    return fw::EventSystem::raycast(screenPoint) != nullptr;
}

float length(fw::Vec3 v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

}  // namespace

std::span<const char* const> fwEnumNames(CameraController::Mode) {
    static constexpr std::array<const char*, 3> names{"Fixed", "SmoothFollow", "MouseOrbit"};
    return names;
}

void CameraOrbitSettings::describe(fw::RecordBuilder<CameraOrbitSettings>& b) {
    b.field("distance", &CameraOrbitSettings::distance);
    b.field("horizontalSpeed", &CameraOrbitSettings::horizontalSpeed);
    b.field("verticalSpeed", &CameraOrbitSettings::verticalSpeed);
    b.field("distanceSpeed", &CameraOrbitSettings::distanceSpeed);
    b.field("minVerticalAngle", &CameraOrbitSettings::minVerticalAngle);
    b.field("maxVerticalAngle", &CameraOrbitSettings::maxVerticalAngle);
    b.field("minDistance", &CameraOrbitSettings::minDistance);
    b.field("maxDistance", &CameraOrbitSettings::maxDistance);
    b.field("orbitDamping", &CameraOrbitSettings::orbitDamping);
    b.field("distanceDamping", &CameraOrbitSettings::distanceDamping);
}

void CameraSmoothFollowSettings::describe(fw::RecordBuilder<CameraSmoothFollowSettings>& b) {
    b.field("distance", &CameraSmoothFollowSettings::distance);
    b.field("height", &CameraSmoothFollowSettings::height);
    b.field("viewHeightRatio", &CameraSmoothFollowSettings::viewHeightRatio);
    b.field("heightDamping", &CameraSmoothFollowSettings::heightDamping);
    b.field("rotationDamping", &CameraSmoothFollowSettings::rotationDamping);
    b.field("followVelocity", &CameraSmoothFollowSettings::followVelocity);
    b.field("velocityDamping", &CameraSmoothFollowSettings::velocityDamping);
}

FW_REGISTER(CameraController, "CameraController") {
    r.field("mode", &CameraController::mode);
    r.field("target", &CameraController::target);
    r.field("targetFixedPosition", &CameraController::targetFixedPosition);
    r.field("changeCameraKey", &CameraController::changeCameraKey);
    r.field("orbitSettings", &CameraController::orbitSettings);
    r.field("smoothFollowSettings", &CameraController::smoothFollowSettings);
    r.op("ChangeCamera", &CameraController::ChangeCamera);
    r.op("ResetCamera", &CameraController::ResetCamera);
    r.op("ResetCamToForward", &CameraController::ResetCamToForward);
    r.op("InitializeMouseOrbit", &CameraController::InitializeMouseOrbit);
    r.op("ResetSmoothFollow", &CameraController::ResetSmoothFollow);
    r.op("DoFixedCamera", &CameraController::DoFixedCamera);
    r.op("DoSmoothFollow", &CameraController::DoSmoothFollow);
    r.op("DoMouseOrbit", &CameraController::DoMouseOrbit);
}

// Takes the starting angles from the pose the camera has now, so the first orbit step does not
// turn from stale values.
void CameraController::onEnable() {
    m_transform = &transform();
    InitializeMouseOrbit();
    ResetSmoothFollow();
}

void CameraController::onLateUpdate() {
    stepMode(world().input().getKeyDown(changeCameraKey));
}

// Besides changing the mode, this runs the new mode's step at once, so the camera moves within the
// call.
void CameraController::ChangeCamera() {
    stepMode(true);
}

void CameraController::stepMode(bool advance) {
    if (advance) mode = static_cast<Mode>((static_cast<int>(mode) + 1) % 3);
    // Comparing with the previous mode also catches a change written straight to the field. The
    // follow state is seeded again because an old last position would read as a huge velocity. The
    // orbit angles are kept, so orbiting picks up where it left off.
    if (mode != m_prevMode) {
        ResetSmoothFollow();
        m_prevMode = mode;
    }
    switch (mode) {
        case Mode::Fixed:
            DoFixedCamera();
            break;
        case Mode::SmoothFollow:
            DoSmoothFollow();
            break;
        case Mode::MouseOrbit:
            DoMouseOrbit();
            break;
    }
}

void CameraController::ResetCamera() {
    ResetSmoothFollow();
}

// Puts the camera on the world's -z side of the target, whichever way the target faces.
// InitializeMouseOrbit has to come last, as it reads the angles back from the new pose.
void CameraController::ResetCamToForward() {
    fw::Transform* t = target ? &target->transform() : nullptr;
    if (!t) return;
    fw::Transform& cam = transform();
    m_orbitX = 0;
    m_orbitY = 0;
    m_orbitDistance = orbitSettings.distance;
    cam.setRotation(fw::Quat{});
    cam.setPosition(t->position() + fw::Vec3{0, 0, -m_orbitDistance});
    cam.lookAt(t->position());
    InitializeMouseOrbit();
}

void CameraController::InitializeMouseOrbit() {
    const fw::Vec3 e = transform().eulerAngles();
    m_orbitDistance = orbitSettings.distance;
    m_orbitX = e.y;
    // Pitch needs its sign because DoMouseOrbit clamps it: a slight upward tilt read as 350 would
    // otherwise be pushed to the maximum angle.
    m_orbitY = signedAngle(e.x);
}

void CameraController::ResetSmoothFollow() {
    fw::Transform* t = target ? &target->transform() : nullptr;
    if (!t) return;
    m_smoothLastPos = t->position();
    // The seed velocity points along the target's forward, so smoothing starts from its heading
    // rather than from zero.
    m_smoothVelocity = t->forward() * 2.0f;
    m_smoothTargetAngle = t->eulerAngles().y;
}

void CameraController::DoFixedCamera() {
    // The fixed position comes first and the target itself is the fallback; with neither, the
    // camera stays where it is.
    fw::Transform* pose = targetFixedPosition ? &targetFixedPosition->transform() : nullptr;
    if (!pose && target) pose = &target->transform();
    if (!pose) return;
    transform().setPosition(pose->position());
    transform().setRotation(pose->rotation());
}

void CameraController::DoSmoothFollow() {
    fw::Transform* t = target ? &target->transform() : nullptr;
    if (!t) return;
    const float dt = static_cast<float>(world().time().deltaTime);
    const CameraSmoothFollowSettings& s = smoothFollowSettings;
    const fw::Vec3 pos = t->position();
    // With no time passed the velocity counts as zero, which avoids dividing by zero.
    fw::Vec3 v = dt > 0 ? (pos - m_smoothLastPos) * (1.0f / dt) : fw::Vec3{};
    m_smoothLastPos = pos;
    v.y = 0;
    // Below 1 unit per second the last heading is held, so a target that stands or jitters does
    // not swing the camera. Height was removed just before, so falling does not count as movement.
    if (length(v) > 1) {
        // The share of the way covered per frame is damping times dt: 5 * 0.02 moves a tenth of
        // the way. The clamp keeps a long frame from overshooting.
        m_smoothVelocity = fw::lerp(m_smoothVelocity, v, fw::clamp01(s.velocityDamping * dt));
        // x comes first because yaw 0 looks along +z: a velocity of (3, 0, 3) gives 45 degrees.
        m_smoothTargetAngle = std::atan2(m_smoothVelocity.x, m_smoothVelocity.z) * 180 / kPi;
    }
    // Overrides the heading from the velocity, so the camera then trails the way the target faces.
    if (!s.followVelocity) m_smoothTargetAngle = t->eulerAngles().y;

    fw::Transform& cam = transform();
    const float yaw = lerpAngle(cam.eulerAngles().y, m_smoothTargetAngle, s.rotationDamping * dt);
    const float height =
        fw::lerpf(cam.position().y, pos.y + s.height, fw::clamp01(s.heightDamping * dt));
    const fw::Vec3 back = fw::Quat::euler({0, yaw, 0}) * fw::Vec3{0, 0, 1};
    // `back` is the direction the yaw looks in, so subtracting it puts the camera behind the
    // target. The height is replaced afterwards because it eases on its own.
    fw::Vec3 p = pos - back * s.distance;
    p.y = height;
    cam.setPosition(p);
    cam.lookAt(pos + fw::Vec3{0, s.height * s.viewHeightRatio, 0});
}

// The pointer axes as a drag on the world: pointer movement counts while the left button is
// held after a press that did not land on the UI, so moving the mouse over to a button, or a tap
// on one, leaves the camera alone. Values set for the axes themselves always count. On a touch
// screen without pointer movement, the first moving touch off the UI drags in the same units.
fw::Vec2 CameraController::lookAxes(const fw::Input& in) {
    // Decided once at the press and kept while the button is held, so a drag begun on the world
    // goes on even when it passes over the UI.
    if (in.getMouseButtonDown(0)) m_dragOnWorld = !overUi(in.pointerPosition());
    const bool dragging = in.getMouseButton(0) && m_dragOnWorld;
    auto axis = [&](const char* name) {
        return dragging || in.hasAxisOverride(name) ? in.getAxis(name) : 0.0f;
    };
    fw::Vec2 axes{axis("Mouse X"), axis("Mouse Y")};
    // Touches are consulted only when the axes give nothing, so a finger that also moves the
    // pointer is not counted twice.
    if (axes.x != 0 || axes.y != 0) return axes;
    for (const fw::Touch& t : in.touches())
        if (t.phase == fw::TouchPhase::Moved && !overUi(t.position))
            return t.delta * in.mouseAxisScale();
    return axes;
}

void CameraController::DoMouseOrbit() {
    fw::Transform* t = target ? &target->transform() : nullptr;
    if (!t) return;
    const float dt = static_cast<float>(world().time().deltaTime);
    fw::Input& in = world().input();
    CameraOrbitSettings& s = orbitSettings;
    const fw::Vec2 look = lookAxes(in);
    m_orbitX += look.x * s.horizontalSpeed;
    m_orbitY -= look.y * s.verticalSpeed;
    // The wheel changes the setting itself, so later resets start from the zoomed distance.
    // m_orbitDistance then eases towards it.
    s.distance -= in.getAxis("Mouse ScrollWheel") * s.distanceSpeed;
    // std::clamp needs the minimum to be no greater than the maximum, here and for the distance.
    m_orbitY = std::clamp(m_orbitY, s.minVerticalAngle, s.maxVerticalAngle);
    s.distance = std::clamp(s.distance, s.minDistance, s.maxDistance);
    m_orbitDistance = fw::lerpf(m_orbitDistance, s.distance, fw::clamp01(s.distanceDamping * dt));
    fw::Transform& cam = transform();
    const fw::Quat wanted = fw::Quat::euler({m_orbitY, m_orbitX, 0});
    cam.setRotation(slerp(cam.rotation(), wanted, dt * s.orbitDamping));
    // Uses the eased rotation just set, not the wanted one. The camera therefore keeps looking
    // straight at the target while it is still turning.
    cam.setPosition(t->position() + cam.rotation() * fw::Vec3{0, 0, -m_orbitDistance});
}
