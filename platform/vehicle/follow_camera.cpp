/*
 * Places the camera once per late update: first it advances its own heading, then it derives the
 * wanted position from that heading, eases toward it and finally aims at the target. The heading
 * state is shared with desiredPosition and headingLag, so both reflect the latest update.
 */
#include "platform/vehicle/follow_camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/register.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace fw {

namespace {

// The signed difference a − b folded into (−180, 180].
float angleDelta(float a, float b) {
    // fmod leaves a value between −360 and 360, so one correction is enough: 10 − 350 = −340
    // becomes 20, the short way round.
    float d = std::fmod(a - b, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

constexpr float kDegrees = 57.29577951f;

}  // namespace

float FollowCamera::followedYaw() const {
    const GameObject* followed = target.get();
    if (!followed) return 0;
    const Vec3 f = followed->transform().forward();
    // A target pointing straight up or down has no heading on the plane, so the camera keeps its
    // own.
    if (f.x == 0 && f.z == 0) return yaw_;
    return std::atan2(f.x, f.z) * kDegrees;
}

float FollowCamera::headingLag() const {
    return headingDamping > 0 && hasYaw_ ? angleDelta(followedYaw(), yaw_) : 0;
}

void FollowCamera::onLateUpdate() {
    const GameObject* followed = target.get();
    if (!followed) return;
    Transform& t = transform();
    if (headingDamping > 0) {
        const float goal = followedYaw();
        // Without this a new target would inherit the old heading and the camera would swing round
        // to it.
        if (!hasYaw_ || followed_ != followed->id()) {
            yaw_ = goal;
            hasYaw_ = true;
            followed_ = followed->id();
        }
        const float dt = static_cast<float>(world().time().deltaTime);
        // Shrinks the remaining lag exponentially, so two steps of dt leave the same lag as one of
        // 2 × dt toward a fixed goal.
        float lag = angleDelta(goal, yaw_) * std::exp(-headingDamping * dt);
        if (maxHeadingLag > 0) lag = std::clamp(lag, -maxHeadingLag, maxHeadingLag);
        yaw_ = goal - lag;
    }
    // Must follow the heading update, because desiredPosition reads yaw_.
    Vec3 place = desiredPosition();
    if (damping > 0) {
        const float dt = static_cast<float>(world().time().deltaTime);
        place = lerp(t.position(), place, 1.f - std::exp(-damping * dt));
    }
    t.setPosition(place);
    // Aims from the eased place, not the wanted one; a zero vector gives no direction, so the
    // rotation then stays.
    const Vec3 look = followed->transform().position() - place;
    if (look.length() > 0) t.setRotation(Quat::lookRotation(look));
}

void FollowCamera::setTarget(ObjectRef followed) {
    target = followed;
}

Vec3 FollowCamera::desiredPosition() const {
    const GameObject* followed = target.get();
    if (!followed) return transform().position();
    const Transform& t = followed->transform();
    const Vec3 f = t.forward();
    Vec3 back = Vec3{f.x, 0, f.z}.normalized();
    if (headingDamping > 0 && hasYaw_)
        back = {std::sin(yaw_ / kDegrees), 0, std::cos(yaw_ / kDegrees)};
    if (back.length() == 0) back = {0, 0, 1};
    return t.position() - back * distance + Vec3{0, height, 0};
}

FW_REGISTER(FollowCamera, "FollowCamera") {
    r.field("target", &FollowCamera::target);
    r.field("distance", &FollowCamera::distance);
    r.field("height", &FollowCamera::height);
    r.field("damping", &FollowCamera::damping);
    r.field("headingDamping", &FollowCamera::headingDamping);
    r.field("maxHeadingLag", &FollowCamera::maxHeadingLag);
    r.op("setTarget", &FollowCamera::setTarget);
}

}  // namespace fw
