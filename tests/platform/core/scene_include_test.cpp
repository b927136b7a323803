// Object-level includes in scene files: built in place, references across the file boundary,
// and the errors an include can make.

#include <gmock/gmock.h>

#include "platform/core/scene.h"
#include "platform/core/scene_file.h"
#include "tests/platform/core/core_fixture.h"

namespace fw::test {
namespace {

// Fixture for includes in scene text. Tests put their files below the content folder with write()
// and pass the including scene inline, so only the included files exist on disk. Include paths are
// given from the content folder, as in "levels/inner.json", even when the file that names them
// sits in levels itself.
class SceneIncludeTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The folder has to exist before a test puts a link in it, because create_symlink makes no
        // parent folders.
        std::filesystem::create_directories(dir_ / "content" / "levels");
    }
    // A chain levels/chain_0.json -> chain_1.json -> ... -> chain_<n-1>.json (a leaf object).
    void writeChain(int n) {
        // Each file except the last holds one child, the include of the next file. For n = 2,
        // chain_0 is {"name": "C0", "children": [{"include": "levels/chain_1.json"}]} and chain_1
        // is {"name": "C1"}, so the nesting depth equals n.
        for (int i = 0; i < n; ++i) {
            std::string next = i + 1 < n ? R"(, "children": [{"include": "levels/chain_)" +
                                               std::to_string(i + 1) + R"(.json"}])"
                                         : "";
            write("levels/chain_" + std::to_string(i) + ".json",
                  R"({"name": "C)" + std::to_string(i) + "\"" + next + "}");
        }
    }
    // "scene.json" is only the name that errors are reported under, which is why the expected
    // messages begin with it. On success the detached objects are in built.roots; on failure the
    // text is in error.
    bool build(const std::string& text, BuiltObjects& built, std::string& error) {
        return buildSceneText(world(), text, "scene.json", built, error);
    }
};

// Manager stands before Level_3 in the scene yet refers to it and to objects inside its file,
// while the included files refer back to Manager. This works only if references are resolved after
// the whole tree is in place. Paths start at the root of the including scene and use the
// overriding names.
TEST_F(SceneIncludeTest, BuildsInPlaceWithOverridesAndReferencesBothWays) {
    // The name, position and active flag here differ from those in the including entry, so each
    // check below shows which side won. The rotation and tag are given only here and must come
    // through unchanged.
    write("levels/level.json", R"({"objects": [{"name": "FileName", "position": [9, 9, 9],
        "rotation": [0, 45, 0], "active": true, "tag": "Level",
        "components": [{"type": "Probe", "fields": {"label": "level",
            "other": {"ref": "Root/Manager"}}}],
        "children": [
          {"name": "Goal", "components": [{"type": "Probe", "fields": {"label": "goal"}}]},
          {"grid": {"rows": 1, "columns": 2, "spacing": [2, 2]},
           "object": {"components": [{"type": "Quiet"}]}},
          {"include": "levels/inner.json", "name": "Inner"}]}]})");
    // Two includes deep, a reference still starts at Root. Its "component" key makes it point to
    // the Probe on Manager rather than to the object itself.
    write("levels/inner.json", R"({"name": "Deep", "components": [{"type": "Probe",
        "fields": {"label": "inner", "peer": {"ref": "Root/Manager", "component": "Probe"}}}]})");
    BuiltObjects built;
    std::string error;
    // The entry renames the included root to Level_3, and the references in Manager's list use
    // that name: "Root/FileName" would not exist in the built tree.
    ASSERT_TRUE(build(R"({"objects": [{"name": "Root", "children": [
        {"name": "Manager", "components": [{"type": "Probe", "fields": {"label": "manager",
            "list": [{"ref": "Root/Level_3"}, {"ref": "Root/Level_3/Goal"},
                     {"ref": "Root/Level_3/Inner"}]}}]},
        {"include": "levels/level.json", "name": "Level_3", "position": [1, 2, 3],
         "active": false}]}]})",
                      built, error))
        << error;
    ASSERT_EQ(built.roots.size(), 1u);
    GameObject& root = *built.roots[0];
    GameObject* manager = root.find("Manager");
    GameObject* level = root.find("Level_3");
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(level, nullptr);
    // The entry's position replaces the file's 9, 9, 9 completely; the two are not added.
    EXPECT_EQ(level->transform().localPosition(), (Vec3{1, 2, 3}));
    EXPECT_NEAR(level->transform().localEulerAngles().y, 45.0f, 1e-3f) << "not overridden: kept";
    EXPECT_FALSE(level->activeSelf());
    EXPECT_EQ(level->tag(), "Level");
    EXPECT_EQ(level->getComponent<Probe>()->other.get(), manager);
    EXPECT_EQ(level->transform().childCount(), 4u) << "Goal, two grid tiles, Inner";

    GameObject* goal = level->find("Goal");
    GameObject* inner = level->find("Inner");
    ASSERT_NE(goal, nullptr);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->getComponent<Probe>()->peer.get(), manager->getComponent<Probe>());
    // ElementsAre compares order and length too, so the list must keep the order written in the
    // file.
    EXPECT_THAT(manager->getComponent<Probe>()->list,
                ::testing::ElementsAre(level->ref(), goal->ref(), inner->ref()));
    EXPECT_TRUE(journal().empty()) << "included objects are detached like the rest";
    // Comes last because root, manager, level and the others point into the tree that is given up
    // here.
    world().discard(root);
}

// The limit counts included files, not the scene text itself: chain_0 to chain_7 are eight files
// and still build. The nine_deep row below covers the first depth that fails.
TEST_F(SceneIncludeTest, IncludesNestUpToEightFiles) {
    writeChain(8);
    BuiltObjects built;
    std::string error;
    ASSERT_TRUE(build(R"({"objects": [{"include": "levels/chain_0.json"}]})", built, error))
        << error;
    GameObject* leaf = built.roots[0];
    // Starts at C0 and goes down one name per step, so seven steps end at C7.
    for (int i = 1; i < 8; ++i) leaf = leaf->find("C" + std::to_string(i));
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->path(), "C0/C1/C2/C3/C4/C5/C6/C7");
    world().discard(*built.roots[0]);
}

// One row of the error table: a scene that must be refused and the whole message it must give.
struct BadInclude {
    // Becomes the suffix of the test's name, so it has to be unique in the table and made of
    // letters, digits and underscores only, as GoogleTest requires.
    const char* what;
    const char* scene;
    const char* message;
};

// Writes every file the table needs before each row runs, so a row consists of just a scene text
// and a message and does not depend on the rows before it.
class SceneIncludeErrors : public SceneIncludeTest,
                           public ::testing::WithParamInterface<BadInclude> {
  protected:
    void SetUp() override {
        SceneIncludeTest::SetUp();
        // Nine files, one more than the limit: chain_7 holds the include of chain_8, and that is
        // the include reported.
        writeChain(9);
        // A valid file, so the unknown_key row can fail only because of the extra key in the
        // include entry.
        write("levels/good.json", R"({"name": "Good", "components": [{"type": "Probe"}]})");
        // The two files include each other. The way back is spelled "levels/./loop_a.json", so
        // comparing the paths as plain text would miss the cycle; the message still quotes the
        // spelling used in the file.
        write("levels/loop_a.json",
              R"({"name": "A", "children": [{"include": "levels/loop_b.json"}]})");
        write("levels/loop_b.json",
              R"({"name": "B", "children": [{"include": "levels/./loop_a.json"}]})");
        // The JSON and the component type are fine here; the error appears only when the reference
        // is looked up in the finished tree.
        write("levels/dangling.json", R"({"name": "Level", "children": [{"name": "Script",
            "components": [{"type": "Probe", "fields": {"other": {"ref": "Root/Nowhere"}}}]}]})");
        // Renames the root of dangling.json from Level to L, so the reported object path has to be
        // Root/Outer/L/Script.
        write("levels/outer.json", R"({"name": "Outer", "children": [
            {"include": "levels/dangling.json", "name": "L"}]})");
        write("levels/two.json", R"({"objects": [{"name": "X"}, {"name": "Y"}]})");
        // The text is nine characters long, so the parser meets the end of input at column 10, as
        // the broken_json row expects.
        write("levels/cut.json", R"({"name": )");
        write("levels/typo.json", R"({"name": "T", "components": [{"type": "Nope"}]})");
        // Links whose real paths leave the content folder, to a file and to a folder.
        std::ofstream(dir_ / "secret.json") << R"({"name": "Secret"})";
        // The files outside the content folder are valid scene objects. If a path to one of them
        // were followed, the build would succeed and the row would fail, so a read error cannot
        // pass for a refusal.
        std::filesystem::create_directories(dir_ / "outside");
        std::ofstream(dir_ / "outside" / "level.json") << R"({"name": "Outside"})";
        std::filesystem::create_symlink(dir_ / "secret.json", dir_ / "content/levels/escape.json");
        // Here only a folder in the middle of the path is a link; the level.json reached through
        // it is an ordinary file. Checking the last path element alone would not notice it.
        std::filesystem::create_symlink(dir_ / "outside", dir_ / "content/levels/away");
    }
};

// Runs once per table row. A refused scene must leave the world as it was, including when the
// fault lies several files down and objects around it may already have been built.
TEST_P(SceneIncludeErrors, OneMessageNamingTheFileAndNothingBuilt) {
    World& w = world();
    // Taken before the build and compared afterwards, so the check does not rely on a new world
    // holding no objects.
    std::size_t before = w.objectCount();
    BuiltObjects built;
    std::string error;
    EXPECT_FALSE(build(GetParam().scene, built, error));
    // Compares the whole text, so the order of the file names and the object path is fixed along
    // with the wording.
    EXPECT_EQ(error, GetParam().message);
    EXPECT_TRUE(built.roots.empty());
    EXPECT_EQ(w.objectCount(), before);
    EXPECT_EQ(w.componentCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SceneIncludeErrors,
    ::testing::Values(
        BadInclude{"parent_folder",
                   R"({"objects": [{"name": "Root", "children": [
                       {"include": "levels/../../secret.json"}]}]})",
                   "scene.json: object 'Root': include 'levels/../../secret.json' is not a path "
                   "inside the content folder"},
        BadInclude{"absolute", R"({"objects": [{"include": "/etc/hostname"}]})",
                   "scene.json: include '/etc/hostname' is not a path inside the content folder"},
        BadInclude{"empty", R"({"objects": [{"include": ""}]})",
                   "scene.json: include '' is not a path inside the content folder"},
        BadInclude{"symlink_to_a_file_outside",
                   R"({"objects": [{"include": "levels/escape.json"}]})",
                   "scene.json: include 'levels/escape.json' is not a path inside the content "
                   "folder"},
        BadInclude{"through_a_symlinked_folder",
                   R"({"objects": [{"include": "levels/away/level.json"}]})",
                   "scene.json: include 'levels/away/level.json' is not a path inside the content "
                   "folder"},
        BadInclude{"not_a_string", R"({"objects": [{"include": 3}]})",
                   "scene.json: include is not a content path"},
        BadInclude{"missing_file", R"({"objects": [{"include": "levels/ghost.json"}]})",
                   "scene.json: include 'levels/ghost.json' cannot be read"},
        BadInclude{"unknown_key",
                   R"({"objects": [{"include": "levels/good.json", "components": []}]})",
                   "scene.json: include 'levels/good.json': unknown key 'components'"},
        BadInclude{"two_roots", R"({"objects": [{"include": "levels/two.json"}]})",
                   "scene.json: include 'levels/two.json' must hold exactly one root object"},
        BadInclude{"broken_json", R"({"objects": [{"include": "levels/cut.json"}]})",
                   "scene.json: include 'levels/cut.json' is not valid JSON: "
                   "[json.exception.parse_error.101] parse error at line 1, column 10: syntax "
                   "error while parsing value - unexpected end of input; expected '[', '{', or "
                   "a literal"},
        BadInclude{"cycle", R"({"objects": [{"include": "levels/loop_a.json"}]})",
                   "scene.json: included levels/loop_a.json: included levels/loop_b.json: object "
                   "'A/B': include 'levels/./loop_a.json' includes itself"},
        BadInclude{"nine_deep", R"({"objects": [{"include": "levels/chain_0.json"}]})",
                   "scene.json: included levels/chain_0.json: included levels/chain_1.json: "
                   "included levels/chain_2.json: included levels/chain_3.json: included "
                   "levels/chain_4.json: included levels/chain_5.json: included "
                   "levels/chain_6.json: included levels/chain_7.json: object "
                   "'C0/C1/C2/C3/C4/C5/C6/C7': include 'levels/chain_8.json': includes nest "
                   "deeper than 8"},
        BadInclude{"unknown_type_inside", R"({"objects": [{"include": "levels/typo.json"}]})",
                   "scene.json: included levels/typo.json: object 'T': unknown component type "
                   "'Nope'"},
        BadInclude{"dangling_reference_inside_nested",
                   R"({"objects": [{"name": "Root", "children": [
                       {"include": "levels/outer.json"}]}]})",
                   "scene.json: included levels/outer.json: included levels/dangling.json: "
                   "object 'Root/Outer/L/Script': component Probe: field 'other': reference "
                   "'Root/Nowhere' resolves to nothing"}),
    [](const auto& info) { return std::string(info.param.what); });

// Builds the same scene text again and again while the included file changes on disk. The repeated
// "second" covers a build from an unchanged file between the changed ones.
TEST_F(SceneIncludeTest, EachBuildReadsTheIncludedFileAsItIsNow) {
    const std::string scene = R"({"objects": [{"include": "levels/level.json"}]})";
    std::string error;
    for (const char* label : {"first", "second", "second"}) {
        write("levels/level.json", std::string(R"({"name": "Env", "components": [{"type":
            "Probe", "fields": {"label": ")") +
                                       label + R"("}}]})");
        BuiltObjects built;
        ASSERT_TRUE(build(scene, built, error)) << error;
        // The label is a std::string, so this compares characters and not pointers.
        EXPECT_EQ(built.roots[0]->getComponent<Probe>()->label, label);
        world().discard(*built.roots[0]);
    }
    // Breaks the file after good builds. Content kept from an earlier build would let this one
    // succeed.
    write("levels/level.json", R"({"name": "Env", "components": [{"type": "Nope"}]})");
    BuiltObjects built;
    EXPECT_FALSE(build(scene, built, error));
    EXPECT_EQ(error,
              "scene.json: included levels/level.json: object 'Env': unknown component "
              "type 'Nope'");
}

// Goes through the build list and the world's own loading instead of calling the scene builder
// directly, so the included object ends up active in a loaded scene.
TEST_F(SceneIncludeTest, SceneLoadedByNameBuildsItsIncludes) {
    write("levels/level.json", R"({"name": "Env", "components": [{"type": "Probe",
        "fields": {"label": "env"}}]})");
    write("Game.json", R"({"objects": [{"include": "levels/level.json", "name": "Env_0"}]})");
    buildList({"Game"});
    World& w = world();
    w.loadScene("Game");
    // loadScene only makes the request; the scene is there after the next frame.
    w.frame();
    GameObject* env = w.find("Env_0");
    ASSERT_NE(env, nullptr);
    EXPECT_TRUE(env->activeInHierarchy());
    // The entries start with the probe's label "env", not the object's name Env_0. The same frame
    // may journal further callbacks, so a superset is enough, and order is not checked.
    EXPECT_THAT(drain(), ::testing::IsSupersetOf({"env:created", "env:enabled"}));
}

// Counterpart of the two symlink rows above: what counts is where the real path ends, not whether
// a link is on the way.
TEST_F(SceneIncludeTest, ALinkThatStaysInsideTheContentFolderIsIncluded) {
    write("levels/good.json", R"({"name": "Good"})");
    // A relative link target is resolved from the folder of the link, so "good.json" means
    // content/levels/good.json.
    std::filesystem::create_symlink("good.json", dir_ / "content/levels/alias.json");
    BuiltObjects built;
    std::string error;
    ASSERT_TRUE(build(R"({"objects": [{"include": "levels/alias.json"}]})", built, error)) << error;
    ASSERT_EQ(built.roots.size(), 1u);
    EXPECT_EQ(built.roots[0]->name(), "Good");
}

// Each case is the inside of the "scenes" array, and the loop adds the surrounding object. The
// "fine" case lists index 1 before index 0 and expects A first, so the result is ordered by index
// and not by position in the file.
TEST_F(SceneIncludeTest, BuildListEntriesMustBeUniqueWholeIndices) {
    struct Case {
        const char* what;
        const char* scenes;
        const char* error;  // After "<content>/build.json: "; empty: the list reads.
    } cases[] = {
        {"fine", R"({"index": 1, "name": "B", "file": "b.json"},
                    {"index": 0, "name": "A", "file": "a.json"})",
         ""},
        {"index twice", R"({"index": 0, "name": "A", "file": "a.json"},
                           {"index": 0, "name": "B", "file": "b.json"})",
         "scene index 0 is listed twice"},
        {"name twice", R"({"index": 0, "name": "A", "file": "a.json"},
                          {"index": 1, "name": "A", "file": "b.json"})",
         "scene name 'A' is listed twice"},
        {"fractional index", R"({"index": 1.5, "name": "A", "file": "a.json"})",
         "scene index 1.5 is not a whole number from 0"},
        {"negative index", R"({"index": -1, "name": "A", "file": "a.json"})",
         "scene index -1 is not a whole number from 0"},
        {"duplicate key", R"({"index": 0, "index": 1, "name": "A", "file": "a.json"})",
         "duplicate key 'index'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write("build.json", std::string(R"({"scenes": [)") + c.scenes + "]}");
        std::string error;
        auto list = readBuildList((dir_ / "content").string(), error);
        // An empty error marks a list that must read. The checks in this branch fit the "fine"
        // case, so another readable case would also need two entries with A at index 0.
        if (*c.error == '\0') {
            ASSERT_TRUE(list) << error;
            ASSERT_EQ(list->size(), 2u);
            EXPECT_EQ((*list)[0].name, "A");
            continue;
        }
        EXPECT_FALSE(list);
        // Errors begin with the full path of build.json, which depends on the test's folder and so
        // is put together here.
        EXPECT_EQ(error, (dir_ / "content" / "build.json").string() + ": " + c.error);
    }
}

}  // namespace
}  // namespace fw::test
