#pragma once
// The menu camera's flight to a vehicle's display position, shared by the menu controller and
// the vehicle selection.

#include "platform/base/math.h"

namespace fw {
class Transform;
}

// Linear interpolation of rotations (normalised), with `t` clamped to 0..1.
fw::Quat LerpRotation(fw::Quat from, fw::Quat to, float t);

// Moves `camera` towards `target` by at most `maxStep` and turns it towards the rotation that
// looks from the camera to `target` (returned) by the factor `turn`.
fw::Quat FlyCameraTowards(fw::Transform& camera, fw::Vec3 target, float maxStep, float turn);
