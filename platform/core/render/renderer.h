#pragma once
// Renderers: what a later window draws for an object. Each holds its own materials by value;
// material() and sharedMaterial() both give the first one (made on first use when there is
// none), since no material is shared between renderers here.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/render/material.h"
#include "platform/image/sprite.h"

namespace fw {

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };
std::span<const char* const> fwEnumNames(ShadowCastingMode);

class Renderer : public Component {
  public:
    std::vector<Material> materials;
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;
    int sortingOrder = 0;

    Material& material();  // The first material; a default one is added when there is none.
    Material& sharedMaterial() { return material(); }
    void setMaterial(const Material& m);  // Replaces the first material.
    void setSharedMaterial(const Material& m) { setMaterial(m); }
    // Drawn at all: enabled and active in the hierarchy.
    bool isVisible() const { return isLive(); }
};

class MeshRenderer : public Renderer {};

class SkinnedMeshRenderer : public Renderer {
  public:
    std::string mesh;  // Mesh asset name.
};

class SpriteRenderer : public Renderer {
  public:
    std::string sprite;  // Sprite asset name as authored; the runtime sprite is spriteData.
    std::shared_ptr<const Sprite> spriteData;  // Runtime only: not authored, not copied.
    Color color{1, 1, 1, 1};
    bool flipX = false;
    bool flipY = false;

    void setSprite(std::shared_ptr<const Sprite> s, std::string name = {});
};

}  // namespace fw
