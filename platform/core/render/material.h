#pragma once
// A material: a value (copied, not shared) naming a shader and holding its properties. The
// colour and main texture are the properties "_Color" and "_MainTex"; others are kept by name.
// Scene files author it as a record: {"name", "shader", "color", "mainTexture", "floats":
// [{"name", "value"}], "colors": [...], "vectors": [...]}.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/codec.h"
#include "platform/core/render/vec4.h"
#include "platform/image/texture.h"

namespace fw {

struct FloatProperty {
    std::string name;
    float value = 0;
    static void describe(RecordBuilder<FloatProperty>& r);
};

struct ColorProperty {
    std::string name;
    Color value{};
    static void describe(RecordBuilder<ColorProperty>& r);
};

struct VectorProperty {
    std::string name;
    Vec4 value{};
    static void describe(RecordBuilder<VectorProperty>& r);
};

struct Material {
    std::string name;
    std::string shader = "Standard";
    Color color{1, 1, 1, 1};               // "_Color".
    std::string mainTextureName;           // "_MainTex" as authored.
    std::shared_ptr<Texture> mainTexture;  // Runtime only: not authored.
    std::vector<FloatProperty> floats;
    std::vector<ColorProperty> colors;
    std::vector<VectorProperty> vectors;

    // Missing properties read as 0 (colours as transparent black), as a shader's unset ones do.
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;
    void SetColor(std::string_view property, Color value);
    Color GetColor(std::string_view property) const;
    void SetVector(std::string_view property, Vec4 value);
    Vec4 GetVector(std::string_view property) const;
    bool HasProperty(std::string_view property) const;
    void CopyPropertiesFrom(const Material& other);  // Everything but the name.

    static void describe(RecordBuilder<Material>& r);
};

}  // namespace fw
