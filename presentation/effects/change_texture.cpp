/*
 * Each frame with a hit goes one of two ways: with no renderer bound it only tries to bind one,
 * and with one bound it logs the point and writes it to the material. A miss leaves hitInfo and
 * the shader vector at their last values.
 */
#include "presentation/effects/change_texture.h"

#include <cstdio>

#include "platform/core/physics_bridge.h"
#include "platform/core/register.h"
#include "platform/core/world.h"

FW_REGISTER(ChangeTexture, "ChangeTexture") {
    r.field("_material", &ChangeTexture::_material);
}

void ChangeTexture::onUpdate() {
    const auto hit =
        world().physicsBridge().raycast(transform().position(), -transform().up(), kRayLength);
    if (!hit) return;
    hitInfo = *hit;
    fw::Renderer* target = _material.get();
    if (!target) {
        if (fw::Collider* c = hitInfo.collider.get())
            if (auto* mesh = c->gameObject().getComponent<fw::MeshRenderer>()) _material = mesh;
        // The vector is first written on the next hit after binding.
        return;
    }
    // snprintf cuts the line to 95 characters plus the terminator, so huge coordinates cannot
    // overrun the buffer.
    char line[96];
    std::snprintf(line, sizeof line, "(%.1f, %.1f, %.1f)", static_cast<double>(hitInfo.point.x),
                  static_cast<double>(hitInfo.point.y), static_cast<double>(hitInfo.point.z));
    world().log().info(line);
    target->material().SetVector("Hitpoint",
                                 {hitInfo.point.x, hitInfo.point.y, hitInfo.point.z, 0});
}
