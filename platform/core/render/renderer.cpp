/*
 * Registers the renderer components and implements access to their first material and to the
 * sprite. The derived renderers pull in Renderer's fields through base, so a field added there
 * reaches them all.
 */
#include "platform/core/render/renderer.h"

#include <array>

#include "platform/core/register.h"

namespace fw {

std::span<const char* const> fwEnumNames(ShadowCastingMode) {
    static constexpr std::array<const char*, 4> names{"Off", "On", "TwoSided", "ShadowsOnly"};
    return names;
}

FW_REGISTER(Renderer, "Renderer") {
    r.field("materials", &Renderer::materials);
    r.field("shadowCastingMode", &Renderer::shadowCastingMode);
    r.field("receiveShadows", &Renderer::receiveShadows);
    r.field("sortingOrder", &Renderer::sortingOrder);
}

FW_REGISTER(MeshRenderer, "MeshRenderer") {
    r.base<Renderer>();
}

FW_REGISTER(SkinnedMeshRenderer, "SkinnedMeshRenderer") {
    r.base<Renderer>();
    r.field("mesh", &SkinnedMeshRenderer::mesh);
}

FW_REGISTER(SpriteRenderer, "SpriteRenderer") {
    r.base<Renderer>();
    r.field("sprite", &SpriteRenderer::sprite);
    r.field("color", &SpriteRenderer::color);
    r.field("flipX", &SpriteRenderer::flipX);
    r.field("flipY", &SpriteRenderer::flipY);
}

// The reference points into the materials vector, so adding or removing materials can leave it
// dangling.
Material& Renderer::material() {
    if (materials.empty()) materials.emplace_back();
    return materials.front();
}

void Renderer::setMaterial(const Material& m) {
    if (materials.empty())
        materials.push_back(m);
    else
        materials.front() = m;
}

// The runtime sprite is replaced even by null, while an empty name leaves the authored name as it
// was.
void SpriteRenderer::setSprite(std::shared_ptr<const Sprite> s, std::string name) {
    spriteData = std::move(s);
    if (!name.empty()) sprite = std::move(name);
}

}  // namespace fw
