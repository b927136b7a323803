/*
 * Checks material properties, the materials a renderer holds, and the loading of cameras, lights,
 * meshes and sprites from scene text. A material answers for names that were not set with a
 * default and keeps floats, colours and vectors in separate sets. Renderers hold their materials
 * by value, so changing one object's material leaves the others alone. The scene test builds four
 * objects from JSON, reads the typed fields back from the components, and then checks that wrong
 * names are refused and not skipped.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/render/camera.h"
#include "platform/core/render/light.h"
#include "platform/core/render/material.h"
#include "platform/core/render/mesh_filter.h"
#include "platform/core/render/renderer.h"
#include "platform/core/scene_file.h"
#include "platform/core/world.h"
#include "tests/platform/core/ui_test_scene.h"

namespace fw {
namespace {

TEST(MaterialTest, PropertiesReadTheirDefaultsUntilSet) {
    Material m;
    EXPECT_EQ(m.GetColor("_Color"), (Color{1, 1, 1, 1}));
    EXPECT_TRUE(m.HasProperty("_Color"));
    EXPECT_TRUE(m.HasProperty("_MainTex"));
    // Reading an unset name does not fail: it gives zero or clear black. HasProperty is the way to
    // tell an unset property from one set to zero.
    EXPECT_FALSE(m.HasProperty("_RimColor"));
    EXPECT_EQ(m.GetFloat("_SliceAmount"), 0);
    EXPECT_EQ(m.GetColor("_RimColor"), (Color{0, 0, 0, 0}));
    EXPECT_EQ(m.GetVector("Hitpoint"), (Vec4{}));

    m.SetColor("_Color", {1, 0, 0, 1});
    m.SetColor("_RimColor", {0.9f, 0.9f, 0.9f, 1});
    m.SetFloat("_SliceAmount", 0.02f);
    m.SetFloat("_SliceAmount", 0.04f);
    m.SetVector("Hitpoint", {1, 2, 3, 0});
    // "_Color" is the color member under another name, so setting one through SetColor changes
    // what the other reads.
    EXPECT_EQ(m.color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(m.GetColor("_RimColor"), (Color{0.9f, 0.9f, 0.9f, 1}));
    EXPECT_FLOAT_EQ(m.GetFloat("_SliceAmount"), 0.04f);
    // Setting the same name twice replaces the value in place, so the list does not grow when a
    // property is animated over many frames.
    EXPECT_EQ(m.floats.size(), 1u);
    EXPECT_EQ(m.GetVector("Hitpoint"), (Vec4{1, 2, 3, 0}));
    EXPECT_TRUE(m.HasProperty("Hitpoint"));
    // Kinds are kept apart: a float of the same name is not a colour.
    EXPECT_EQ(m.GetFloat("_RimColor"), 0);

    Material copy;
    copy.name = "Dissolve";
    copy.CopyPropertiesFrom(m);
    // The properties are copied but the name is not, so the target keeps its own identity.
    EXPECT_EQ(copy.name, "Dissolve");
    EXPECT_FLOAT_EQ(copy.GetFloat("_SliceAmount"), 0.04f);
}

TEST(MaterialTest, RendererMaterialsAreValuesOfTheirOwn) {
    World world;
    auto& a = world.createObject("A").addComponent<MeshRenderer>();
    auto& b = world.createObject("B").addComponent<MeshRenderer>();
    EXPECT_TRUE(a.materials.empty());
    // The renderer starts with an empty list, and asking for its material to change it creates the
    // first entry.
    a.material().SetFloat("_Glow", 1);
    EXPECT_EQ(a.materials.size(), 1u);
    // Despite the name, assigning the shared material gives b a copy. Setting b's glow to 2
    // afterwards leaves a's at 1.
    b.setSharedMaterial(a.sharedMaterial());
    b.material().SetFloat("_Glow", 2);
    EXPECT_FLOAT_EQ(a.material().GetFloat("_Glow"), 1);
    EXPECT_FLOAT_EQ(b.material().GetFloat("_Glow"), 2);
    EXPECT_TRUE(a.isVisible());
    a.setEnabled(false);
    EXPECT_FALSE(a.isVisible());
}

TEST(RenderSceneTest, RenderKindsLoadFromASceneFile) {
    World world;
    // Enum fields are written by name, and colours either as a hex string or as a list of numbers.
    // Both forms appear here so that both are tested.
    const std::string text = R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "fields": {
            "fieldOfView": 40, "orthographic": true, "orthographicSize": 3, "clearFlags": "SolidColor",
            "backgroundColor": "#336699", "cullingMask": 5,
            "rect": {"x": 0, "y": 0, "width": 0.5, "height": 1}}}]},
        {"name": "Sun", "components": [{"type": "Light", "fields": {
            "type": "Spot", "intensity": 2, "spotAngle": 45, "shadows": "Soft"}}]},
        {"name": "Tile", "components": [
            {"type": "MeshFilter", "fields": {"mesh": "Quad"}},
            {"type": "MeshRenderer", "fields": {"shadowCastingMode": "TwoSided",
                "receiveShadows": false, "materials": [{"name": "plowedLand",
                "shader": "Sprites/Default", "color": [0.5, 0.4, 0.3, 1], "mainTexture": "soil",
                "floats": [{"name": "_SliceAmount", "value": 0.5}],
                "colors": [{"name": "_RimColor", "value": "#FF0000"}],
                "vectors": [{"name": "Hitpoint", "value": [1, 2, 3]}]}]}}]},
        {"name": "Icon", "components": [{"type": "SpriteRenderer", "fields": {
            "sprite": "icon", "flipX": true, "sortingOrder": 4, "color": [1, 1, 1, 0.5]}}]}]})";
    auto roots = test::loadSceneText(world, text);
    // The roots come back in file order, and the index lookups below depend on it: 1 is the light,
    // 2 the tile and 3 the icon.
    ASSERT_EQ(roots.size(), 4u);
    // Found through the tag in the file, so this also checks that the loader applied the tag.
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(cam->orthographic);
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::SolidColor);
    EXPECT_EQ(cam->cullingMask, 5);
    EXPECT_EQ(cam->rect, (Rect{0, 0, 0.5f, 1}));
    // The blue part of "#336699" is hex 99, which is 153, and 153 / 255 = 0.6.
    EXPECT_NEAR(cam->backgroundColor.b, 0.6f, 1e-3f);

    auto* light = roots[1]->getComponent<Light>();
    EXPECT_EQ(light->type, LightType::Spot);
    EXPECT_EQ(light->shadows, LightShadows::Soft);
    EXPECT_FLOAT_EQ(light->spotAngle, 45);

    EXPECT_EQ(roots[2]->getComponent<MeshFilter>()->mesh, "Quad");
    // Asks for the base class, although the file names a MeshRenderer, so the lookup has to accept
    // a derived type.
    auto* renderer = roots[2]->getComponent<Renderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->shadowCastingMode, ShadowCastingMode::TwoSided);
    const Material& m = renderer->sharedMaterial();
    EXPECT_EQ(m.shader, "Sprites/Default");
    EXPECT_EQ(m.mainTextureName, "soil");
    EXPECT_FLOAT_EQ(m.GetFloat("_SliceAmount"), 0.5f);
    EXPECT_EQ(m.GetColor("_RimColor"), (Color{1, 0, 0, 1}));
    // The file gives three numbers for this vector, and the missing fourth reads as 0.
    EXPECT_EQ(m.GetVector("Hitpoint"), (Vec4{1, 2, 3, 0}));
    // The field reads back in the form it was written.
    const FieldInfo* f = renderer->typeInfo().field("materials");
    ASSERT_NE(f, nullptr);
    // A search for the name is enough: it shows that the nested material list survives being
    // turned back into a value, without fixing the exact layout of the text.
    EXPECT_NE(toDisplay(f->get(*renderer)).find("plowedLand"), std::string::npos);

    auto* sprite = roots[3]->getComponent<SpriteRenderer>();
    EXPECT_TRUE(sprite->flipX);
    EXPECT_EQ(sprite->sortingOrder, 4);
    EXPECT_EQ(sprite->sprite, "icon");

    BuiltObjects bad;
    std::string error;
    // An enum name that does not exist makes the build fail. It does not fall back to the default
    // light type.
    EXPECT_FALSE(
        buildSceneText(world, R"({"components": [{"type": "Light", "fields": {"type": "Laser"}}]})",
                       "bad", bad, error));
    // An unknown key inside a nested material is refused as well, so a misspelled property shows
    // up at load and is not silently dropped.
    EXPECT_FALSE(buildSceneText(world, R"({"components": [{"type": "MeshRenderer", "fields":
        {"materials": [{"name": "x", "glossiness": 1}]}}]})",
                                "bad", bad, error));
}

}  // namespace
}  // namespace fw
