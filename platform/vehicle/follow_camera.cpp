#include "platform/vehicle/follow_camera.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/register.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace fw {

void FollowCamera::onLateUpdate() {
    const GameObject* followed = target.get();
    if (!followed) return;
    Transform& t = transform();
    Vec3 place = desiredPosition();
    if (damping > 0) {
        const float dt = static_cast<float>(world().time().deltaTime);
        place = lerp(t.position(), place, 1.f - std::exp(-damping * dt));
    }
    t.setPosition(place);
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
    if (back.length() == 0) back = {0, 0, 1};
    return t.position() - back * distance + Vec3{0, height, 0};
}

FW_REGISTER(FollowCamera, "FollowCamera") {
    r.field("target", &FollowCamera::target);
    r.field("distance", &FollowCamera::distance);
    r.field("height", &FollowCamera::height);
    r.field("damping", &FollowCamera::damping);
    r.op("setTarget", &FollowCamera::setTarget);
}

}  // namespace fw
