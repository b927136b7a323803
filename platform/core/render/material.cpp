/*
 * Registers materials and their property records field by field, and implements reading and
 * writing shader properties by name. Floats, colours and vectors live in separate lists that are
 * searched linearly, so one name can exist in each list independently. The setters overwrite the
 * first match or append a new entry.
 */
#include "platform/core/render/material.h"

#include <algorithm>

namespace fw {

void FloatProperty::describe(RecordBuilder<FloatProperty>& r) {
    r.field("name", &FloatProperty::name);
    r.field("value", &FloatProperty::value);
}

void ColorProperty::describe(RecordBuilder<ColorProperty>& r) {
    r.field("name", &ColorProperty::name);
    r.field("value", &ColorProperty::value);
}

void VectorProperty::describe(RecordBuilder<VectorProperty>& r) {
    r.field("name", &VectorProperty::name);
    r.field("value", &VectorProperty::value);
}

void Material::describe(RecordBuilder<Material>& r) {
    r.field("name", &Material::name);
    r.field("shader", &Material::shader);
    r.field("color", &Material::color);
    // The key "mainTexture" fills the texture's name only; the mainTexture pointer is not
    // described and has to be set at run time.
    r.field("mainTexture", &Material::mainTextureName);
    r.field("floats", &Material::floats);
    r.field("colors", &Material::colors);
    r.field("vectors", &Material::vectors);
}

namespace {

constexpr std::string_view kColor = "_Color";
constexpr std::string_view kMainTex = "_MainTex";

// The pointer refers to an element of the list, so it is valid only until the list grows or
// shrinks.
template <class P>
P* findIn(std::vector<P>& list, std::string_view name) {
    auto it = std::find_if(list.begin(), list.end(), [&](const P& p) { return p.name == name; });
    return it == list.end() ? nullptr : &*it;
}

template <class P>
const P* findIn(const std::vector<P>& list, std::string_view name) {
    auto it = std::find_if(list.begin(), list.end(), [&](const P& p) { return p.name == name; });
    return it == list.end() ? nullptr : &*it;
}

template <class P, class V>
void setIn(std::vector<P>& list, std::string_view name, V value) {
    if (P* p = findIn(list, name))
        p->value = value;
    else
        list.push_back({std::string(name), value});
}

}  // namespace

void Material::SetFloat(std::string_view property, float value) {
    setIn(floats, property, value);
}

float Material::GetFloat(std::string_view property) const {
    const FloatProperty* p = findIn(floats, property);
    return p ? p->value : 0;
}

// "_Color" goes to the color member and never into the colors list, which keeps GetColor and
// direct readers of color in agreement.
void Material::SetColor(std::string_view property, Color value) {
    if (property == kColor)
        color = value;
    else
        setIn(colors, property, value);
}

Color Material::GetColor(std::string_view property) const {
    if (property == kColor) return color;
    const ColorProperty* p = findIn(colors, property);
    return p ? p->value : Color{0, 0, 0, 0};
}

void Material::SetVector(std::string_view property, Vec4 value) {
    setIn(vectors, property, value);
}

Vec4 Material::GetVector(std::string_view property) const {
    const VectorProperty* p = findIn(vectors, property);
    return p ? p->value : Vec4{};
}

// The two built-in names count as present even when no texture is set; other names must be in one
// of the lists.
bool Material::HasProperty(std::string_view property) const {
    return property == kColor || property == kMainTex || findIn(floats, property) ||
           findIn(colors, property) || findIn(vectors, property);
}

void Material::CopyPropertiesFrom(const Material& other) {
    // The assignment below overwrites name too, so it is set aside first and put back afterwards.
    // The texture pointer is copied as a shared_ptr, so both materials then use the same Texture.
    std::string keep = std::move(name);
    *this = other;
    name = std::move(keep);
}

}  // namespace fw
