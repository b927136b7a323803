// Scene files: what they build, and that each kind of error builds nothing.

#include <gmock/gmock.h>

#include <algorithm>
#include <vector>

#include "platform/core/scene_file.h"
#include "tests/platform/core/core_fixture.h"

namespace fw::test {
namespace {

// Root's fields refer to Root/Child, which comes later in the text, so a reference does not depend
// on the order in which objects are written. An inactive object and a disabled component can be
// referred to as well.
TEST_F(CoreTest, SceneFileBuildsObjectsComponentsFieldsAndReferences) {
    World& w = world();
    const char* text = R"({"objects": [
      {"name": "Root", "tag": "Player", "layer": 3, "position": [1, 2, 3],
       "components": [{"type": "Probe", "fields": {
          "label": "root", "counter": 4,
          "other": {"ref": "Root/Child"},
          "peer": {"ref": "Root/Child", "component": "Probe"},
          "list": [{"ref": "Root"}, null]}}],
       "children": [
         {"name": "Child", "active": false, "components": [{"type": "Probe", "enabled": false}]},
         {"grid": {"rows": 2, "columns": 3, "spacing": [2, 4], "name": "Tile_{row}_{col}"},
          "object": {"components": [{"type": "Quiet", "fields": {"value": 1}}]}}
       ]}]})";
    BuiltObjects built;
    std::string error;
    // A failed build would leave no root to look at, so the test stops here and prints the
    // loader's own message.
    ASSERT_TRUE(buildSceneText(w, text, "inline.json", built, error)) << error;
    ASSERT_EQ(built.roots.size(), 1u);
    GameObject& root = *built.roots[0];
    EXPECT_EQ(root.tag(), "Player");
    EXPECT_EQ(root.layer(), 3);
    EXPECT_EQ(root.transform().localPosition(), (Vec3{1, 2, 3}));
    auto* p = root.getComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->counter, 4);
    GameObject* child = root.find("Child");
    ASSERT_NE(child, nullptr);
    EXPECT_FALSE(child->activeSelf());
    EXPECT_FALSE(child->getComponent<Probe>()->enabled());
    EXPECT_EQ(p->other.get(), child);
    EXPECT_EQ(p->peer.get(), child->getComponent<Probe>());
    // The null in the text keeps its place as an empty element, so the list has two entries and
    // not one.
    ASSERT_EQ(p->list.size(), 2u);
    EXPECT_EQ(p->list[0].get(), &root);
    GameObject* tile = root.find("Tile_1_2");
    ASSERT_NE(tile, nullptr);
    // Spacing is [2, 4], the first number along x per column and the second along z per row.
    // Tile_1_2 has row 1 and column 2, so x is 2 * 2 = 4, z is 1 * 4 = 4 and y stays 0.
    EXPECT_EQ(tile->transform().localPosition(), (Vec3{4, 0, 4}));
    // The grid adds its tiles straight to Root, without an object of its own: Child and 2 * 3
    // tiles make 7.
    EXPECT_EQ(root.transform().childCount(), 7u);
    EXPECT_TRUE(journal().empty()) << "built objects are not created until placed";
    // The tree was built but never placed in a scene, so the test gets rid of it itself.
    w.discard(root);
}

// Every tile gets its own components with every field set, and a reference in the shared object
// means the same target in each tile, a tile included.
TEST_F(CoreTest, GridTilesEachGetTheirFieldsAndReferences) {
    World& w = world();
    // The grid's name pattern replaces the name "ignored" of the shared object, while that
    // object's position, layer and components are given to each tile. The index runs along the
    // rows, row * 4 + column, so the last of the 12 tiles has 2 * 4 + 3 = 11. The peer reference
    // names that last tile, which the earlier tiles must reach before it in order.
    const char* text = R"({"objects": [
      {"name": "Target"},
      {"name": "Field", "children": [
        {"grid": {"rows": 3, "columns": 4, "spacing": [1.5, 2], "origin": [10, 1, 20],
                  "name": "T_{row}_{col}_{index}"},
         "object": {"name": "ignored", "position": [0.5, 0, 0.25], "layer": 4, "components": [
           {"type": "Probe", "enabled": false, "fields": {
              "counter": 7, "label": "tile", "other": {"ref": "Target"},
              "peer": {"ref": "Field/T_2_3_11", "component": "Probe"},
              "list": [{"ref": "Field/T_0_0_0"}]}},
           {"type": "Quiet"}]}}]}]})";
    BuiltObjects built;
    std::string error;
    ASSERT_TRUE(buildSceneText(w, text, "grid.json", built, error)) << error;
    ASSERT_EQ(built.roots.size(), 2u);
    GameObject& target = *built.roots[0];
    GameObject& field = *built.roots[1];
    ASSERT_EQ(field.transform().childCount(), 12u);
    GameObject* first = field.find("T_0_0_0");
    GameObject* last = field.find("T_2_3_11");
    // Both tiles are compared with and used inside the loop, so the test must not go on with a
    // null.
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    std::vector<Probe*> probes;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
            std::string name = "T_" + std::to_string(r) + "_" + std::to_string(c) + "_" +
                               std::to_string(r * 4 + c);
            // The checks below are the same for all 12 tiles, and this adds the tile's name to a
            // failure.
            SCOPED_TRACE(name);
            GameObject* tile = field.find(name);
            ASSERT_NE(tile, nullptr);
            // A tile's place is the grid's origin, plus the shared object's own position, plus the
            // steps. For T_2_3_11 that is x = 10 + 0.5 + 3 * 1.5 = 15, y = 1 and z = 20 + 0.25 + 2
            // * 2 = 24.25. These values are all exact in a float, so rounding does not disturb the
            // comparison.
            EXPECT_EQ(tile->transform().localPosition(),
                      (Vec3{10 + 0.5f + c * 1.5f, 1, 20 + 0.25f + r * 2.f}));
            EXPECT_EQ(tile->layer(), 4);
            auto* p = tile->getComponent<Probe>();
            ASSERT_NE(p, nullptr);
            EXPECT_NE(tile->getComponent<Quiet>(), nullptr);
            EXPECT_FALSE(p->enabled());
            EXPECT_EQ(p->counter, 7);
            EXPECT_EQ(p->label, "tile");
            EXPECT_EQ(p->other.get(), &target);
            // This holds for the last tile too, whose peer is its own Probe. The list element
            // likewise makes the first tile refer to itself.
            EXPECT_EQ(p->peer.get(), last->getComponent<Probe>());
            ASSERT_EQ(p->list.size(), 1u);
            EXPECT_EQ(p->list[0].get(), first);
            probes.push_back(p);
        }
    // std::unique only finds equal neighbours, so the pointers have to be sorted first. If it
    // returns the end, no two tiles share a Probe.
    std::sort(probes.begin(), probes.end());
    EXPECT_EQ(std::unique(probes.begin(), probes.end()), probes.end()) << "one Probe per tile";
    // The build returned two separate roots, and discarding one does not take the other with it.
    w.discard(target);
    w.discard(field);
}

// The first member becomes part of the test's name, so it must be unique and made of letters,
// digits and underscores. The message has to match to the last character, including the path of
// the object at fault.
struct BadFile {
    const char* what;
    const char* text;
    const char* message;
};

class SceneFileErrors : public CoreTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(SceneFileErrors, OneMessageAndNothingBuilt) {
    World& w = world();
    // Several rows fail only after some objects could already have been made, such as a bad
    // component on a nested child. Comparing the count with this one shows that they are gone
    // again.
    std::size_t before = w.objectCount();
    BuiltObjects built;
    std::string error;
    EXPECT_FALSE(buildSceneText(w, GetParam().text, "bad.json", built, error));
    EXPECT_EQ(error, GetParam().message);
    EXPECT_TRUE(built.roots.empty());
    EXPECT_EQ(w.objectCount(), before);
    // Compared with zero and not with an earlier count, since this test adds no component of its
    // own before the build.
    EXPECT_EQ(w.componentCount(), 0u);
}

// Two numbers are chosen to look valid if they were cut to 32 bits: 4294967297 is 2^32 + 1 and
// would pass as 1 row, and 4294967301 is 2^32 + 5 and would pass as layer 5. The columns value 1e0
// equals one but is refused for the way it is written. A grid of 3 columns makes T0 to T2, so T3
// is just past the end. An error in a shared object is reported once, for the first tile, and a
// grid without a name pattern calls that tile Tile_0_0.
INSTANTIATE_TEST_SUITE_P(
    Table, SceneFileErrors,
    ::testing::Values(
        BadFile{"unknown_type",
                R"({"objects": [{"name": "A", "children": [{"name": "B",
                    "components": [{"type": "Nope"}]}]}]})",
                "bad.json: object 'A/B': unknown component type 'Nope'"},
        BadFile{"unknown_field",
                R"({"objects": [{"name": "A", "components": [{"type": "Probe",
                    "fields": {"labl": "x"}}]}]})",
                "bad.json: object 'A': component Probe: field 'labl': unknown field"},
        BadFile{"wrong_type",
                R"({"objects": [{"name": "A", "components": [{"type": "Probe",
                    "fields": {"counter": "four"}}]}]})",
                "bad.json: object 'A': component Probe: field 'counter': expected int, got "
                "\"four\""},
        BadFile{"fraction_for_int",
                R"({"objects": [{"name": "A", "components": [{"type": "Probe",
                    "fields": {"counter": 1.5}}]}]})",
                "bad.json: object 'A': component Probe: field 'counter': expected int, got 1.5"},
        BadFile{"dangling_reference",
                R"({"objects": [{"name": "A", "components": [{"type": "Probe",
                    "fields": {"other": {"ref": "A/Missing"}}}]}]})",
                "bad.json: object 'A': component Probe: field 'other': reference 'A/Missing' "
                "resolves to nothing"},
        BadFile{"reference_without_component",
                R"({"objects": [{"name": "A", "components": [{"type": "Probe",
                    "fields": {"peer": {"ref": "B"}}}]}, {"name": "B"}]})",
                "bad.json: object 'A': component Probe: field 'peer': expected component, got "
                "{\"ref\":\"B\"}"},
        BadFile{"unknown_object_key", R"({"objects": [{"name": "A", "childs": []}]})",
                "bad.json: object 'A': unknown key 'childs'"},
        BadFile{"missing_template",
                R"({"objects": [{"name": "A", "components": [{"type": "Probe",
                    "fields": {"other": {"template": "Ghost"}}}]}]})",
                "bad.json: object 'A': component Probe: field 'other': template 'Ghost' does "
                "not exist or does not load"},
        BadFile{"duplicate_key", R"({"objects": [{"name": "A", "name": "B"}]})",
                "bad.json: not valid JSON: duplicate key 'name'"},
        BadFile{"duplicate_field",
                R"({"objects": [{"name": "A", "components": [{"type": "Probe",
                    "fields": {"counter": 1, "label": "x", "counter": 2}}]}]})",
                "bad.json: not valid JSON: duplicate key 'counter'"},
        BadFile{"fractional_rows",
                R"({"objects": [{"grid": {"rows": 2.5, "columns": 2}, "object": {}}]})",
                "bad.json: grid rows is not a whole number"},
        BadFile{"fractional_columns",
                R"({"objects": [{"grid": {"rows": 2, "columns": 1e0}, "object": {}}]})",
                "bad.json: grid columns is not a whole number"},
        BadFile{"huge_rows",
                R"({"objects": [{"grid": {"rows": 4294967297, "columns": 1}, "object": {}}]})",
                "bad.json: grid rows and columns must be positive (at most a million tiles)"},
        BadFile{"layer_too_high", R"({"objects": [{"name": "A", "layer": 32}]})",
                "bad.json: object 'A': layer is not a whole number from 0 to 31"},
        BadFile{"layer_negative", R"({"objects": [{"name": "A", "layer": -1}]})",
                "bad.json: object 'A': layer is not a whole number from 0 to 31"},
        BadFile{"layer_wrapping", R"({"objects": [{"name": "A", "layer": 4294967301}]})",
                "bad.json: object 'A': layer is not a whole number from 0 to 31"},
        BadFile{"binding_to_unknown_operation",
                R"({"objects": [{"name": "A", "components": [{"type": "Button",
                    "fields": {"onClick": [{"target": {"ref": "A"}, "op": "Nope"}]}}]}]})",
                "bad.json: object 'A': component Button: field 'onClick': binding 0: binding "
                "target A has no component with operation Nope"},
        BadFile{"name_not_a_string", R"({"objects": [{"name": 5}]})",
                "bad.json: name is not a string"},
        BadFile{"grid_tile_wrong_type",
                R"({"objects": [{"name": "F", "children": [{"grid": {"rows": 2, "columns": 2},
                    "object": {"components": [{"type": "Probe",
                    "fields": {"counter": "four"}}]}}]}]})",
                "bad.json: object 'F/Tile_0_0': component Probe: field 'counter': expected int, "
                "got \"four\""},
        BadFile{"grid_tile_dangling_reference",
                R"({"objects": [{"grid": {"rows": 1, "columns": 3, "name": "T{index}"},
                    "object": {"components": [{"type": "Probe",
                    "fields": {"other": {"ref": "T3"}}}]}}]})",
                "bad.json: object 'T0': component Probe: field 'other': reference 'T3' resolves "
                "to nothing"},
        BadFile{"grid_tile_unknown_component_key",
                R"({"objects": [{"grid": {"rows": 3, "columns": 1},
                    "object": {"components": [{"type": "Probe", "enabld": false}]}}]})",
                "bad.json: object 'Tile_0_0': Probe: unknown key 'enabld'"}),
    [](const auto& info) { return std::string(info.param.what); });

// The nesting is tried in two places, as children within children and as lists within a field's
// value, since both must be stopped by a depth limit before recursion uses up the stack.
TEST_F(CoreTest, DeepNestingIsAnErrorNotACrash) {
    World& w = world();
    std::string objects, values;
    // What is opened here is closed again by the next loop, so the text is well formed and only
    // its depth can be the reason for the error. Each level adds two layers of JSON, an object and
    // its children array.
    for (int i = 0; i < 5000; ++i) objects += R"({"name": "n", "children": [)";
    for (int i = 0; i < 5000; ++i) objects += "]}";
    for (int i = 0; i < 5000; ++i) values += "[";
    for (int i = 0; i < 5000; ++i) values += "]";
    BuiltObjects built;
    std::string error;
    EXPECT_FALSE(buildSceneText(w, R"({"objects": [)" + objects + "]}", "deep.json", built, error));
    // Only this phrase is looked for, which leaves the rest of the message free to change.
    EXPECT_NE(error.find("nest too deep"), std::string::npos) << error;
    EXPECT_FALSE(buildSceneText(
        w,
        R"({"objects": [{"components": [{"type": "Probe", "fields": {"list": )" + values + "}}]}]}",
        "deep.json", built, error));
    EXPECT_NE(error.find("nest too deep"), std::string::npos) << error;
    // Neither of the two failed builds may leave an object behind.
    EXPECT_EQ(w.objectCount(), 0u);
}

TEST_F(CoreTest, BrokenJsonNamesTheFile) {
    World& w = world();
    BuiltObjects built;
    std::string error;
    // The text stops inside the array, so the parser reaches the end while it still expects more.
    EXPECT_FALSE(buildSceneText(w, "{\"objects\": [", "cut.json", built, error));
    // Calling rfind with position 0 can match only at the very start, so this means "begins with".
    // What the parser adds after the prefix is left open.
    EXPECT_EQ(error.rfind("cut.json: not valid JSON", 0), 0u) << error;
}

TEST_F(CoreTest, TemplateAssetsLoadOnceAndCopiesAreLive) {
    // The asset is asked for by its bare name; the templates folder and the .json ending are added
    // by the lookup, so the file must lie exactly here.
    write("templates/Marker.json",
          R"({"name": "Marker", "components": [{"type": "Probe", "fields": {"label": "m"}}]})");
    World& w = world();
    GameObject* t = w.templateAsset("Marker");
    ASSERT_NE(t, nullptr);
    // The same pointer comes back, so the second request gives the loaded object again and does
    // not build another.
    EXPECT_EQ(w.templateAsset("Marker"), t);
    EXPECT_FALSE(t->activeInHierarchy());
    // Loading a template must not run the created and enabled steps of its components. Those
    // belong to the copies.
    EXPECT_TRUE(journal().empty());
    GameObject& copy = w.instantiate(*t);
    EXPECT_TRUE(copy.activeInHierarchy());
    // The lines start with "m", the label from the file, so the copy already has its field values
    // when its created step runs.
    EXPECT_THAT(drain(), ::testing::ElementsAre("m:created", "m:enabled"));
    // A name that leads out of the templates folder gives null, not an object.
    EXPECT_EQ(w.templateAsset("../etc/passwd"), nullptr);
}

}  // namespace
}  // namespace fw::test
