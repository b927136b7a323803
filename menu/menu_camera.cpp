/*
 * Moves a camera one step per call: FlyCameraTowards shifts its position and uses LerpRotation for
 * the partial turn.
 */
#include "menu/menu_camera.h"

#include <cmath>

#include "platform/core/transform.h"

fw::Quat LerpRotation(fw::Quat from, fw::Quat to, float t) {
    t = fw::clamp01(t);
    // q and -q are the same rotation, so a negative dot flips `to`; otherwise w = 1 to w = -1
    // would blend through zero length.
    float dot = from.x * to.x + from.y * to.y + from.z * to.z + from.w * to.w;
    float sign = dot < 0 ? -1.0f : 1.0f;  // The shorter way round.
    fw::Quat q{from.x + (sign * to.x - from.x) * t, from.y + (sign * to.y - from.y) * t,
               from.z + (sign * to.z - from.z) * t, from.w + (sign * to.w - from.w) * t};
    float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (len <= 0) return to;
    return {q.x / len, q.y / len, q.z / len, q.w / len};
}

fw::Quat FlyCameraTowards(fw::Transform& camera, fw::Vec3 target, float maxStep, float turn) {
    fw::Vec3 from = camera.position();
    fw::Vec3 to = target - from;
    float d = fw::distance(from, target);
    // With maxStep 4, a camera 10 units away covers 4/10 of the way; within 4 units it lands
    // exactly.
    if (d <= maxStep || d == 0)
        camera.setPosition(target);
    else
        camera.setPosition(from + to * (maxStep / d));
    // `to` has no direction at zero distance, so the current rotation is kept.
    fw::Quat look = d > 0 ? fw::Quat::lookRotation(to) : camera.rotation();
    camera.setRotation(LerpRotation(camera.rotation(), look, turn));
    return look;
}
