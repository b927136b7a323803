/*
 * Copies the camera's orientation instead of aiming at its position, so objects using the same
 * camera stay parallel. The hook's camera, if there is one, replaces an authored one at start.
 */
#include "presentation/effects/look_at_camera.h"

#include "platform/core/register.h"
#include "platform/core/transform.h"

FW_REGISTER(LookAtCamera, "LookAtCamera") {
    r.field("m_Camera", &LookAtCamera::m_Camera);
    r.classState("playerCameraSource", &LookAtCamera::playerCameraSource);
}

void LookAtCamera::takeCamera() {
    if (!playerCameraSource) return;
    if (fw::Camera* c = playerCameraSource()) m_Camera = c;
}

void LookAtCamera::onStart() {
    takeCamera();
}

void LookAtCamera::onUpdate() {
    // Asks again while the reference is empty, which covers a camera that appears late.
    if (!m_Camera.get()) takeCamera();
    fw::Camera* cam = m_Camera.get();
    if (!cam) return;
    const fw::Transform& t = cam->transform();
    transform().setRotation(fw::Quat::lookRotation(t.forward(), t.up()));
}
