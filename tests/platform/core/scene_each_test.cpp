// Copies of an object or a field value per entry of a content list ("each"), a list's length
// ("count"), and the errors they can make.

#include <gmock/gmock.h>

#include "platform/core/scene_file.h"
#include "tests/platform/core/core_fixture.h"

namespace fw::test {
namespace {

// Every test starts with two shapes of list: table.json keeps its array under the key "levels", so
// users must name it with "list", and plain.json is an array at the top. The table's entries hold
// a text, a whole number, a fraction, a list and a nested object, so that each kind of value can
// be put into a copy. The files a.json and b.json are objects to include, and a.json also serves
// as a file that is not a list.
class SceneEachTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        std::filesystem::create_directories(dir_ / "content" / "levels");
        write("levels/table.json", R"({"levels": [
            {"file": "levels/a.json", "label": "first", "time": 60, "pos": [1, 2, 3],
             "deep": {"name": "inner A"}},
            {"file": "levels/b.json", "label": "second", "time": 90.5, "pos": [4, 5, 6],
             "deep": {"name": "inner B"}}]})");
        write("levels/a.json", R"({"name": "FromA"})");
        write("levels/b.json", R"({"name": "FromB", "children": [{"name": "Child"}]})");
        write("levels/plain.json", R"([{"label": "A"}, {"label": "B"}, {"label": "C"}])");
    }
    // The fixed name "scene.json" is what each expected error message begins with.
    bool build(const std::string& text, BuiltObjects& built, std::string& error) {
        return buildSceneText(world(), text, "scene.json", built, error);
    }
};

// Two "each" blocks over the same two entries give Root 2 + 2 = 4 children. A placeholder that is
// the whole text takes on the entry's own type, so "{lv.pos}" becomes a list and "{lv.index}" an
// int. Inside a longer text the value is written out as characters.
TEST_F(SceneEachTest, OneObjectPerEntryWithItsMembersAndIndex) {
    BuiltObjects built;
    std::string error;
    ASSERT_TRUE(build(R"({"objects": [{"name": "Root", "children": [
        {"each": "levels/table.json", "list": "levels", "as": "lv",
         "object": {"include": "{lv.file}", "name": "Level_{lv.index}", "position": "{lv.pos}",
                    "active": false}},
        {"each": "levels/table.json", "list": "levels", "as": "lv",
         "object": {"name": "Card{lv.number}", "components": [{"type": "Probe",
             "fields": {"label": "{lv.label} of {lv.time}s: {lv.deep.name}",
                        "counter": "{lv.index}",
                        "other": {"ref": "Root/Level_{lv.index}"}}}]}}]}]})",
                      built, error))
        << error;
    GameObject& root = *built.roots.at(0);
    ASSERT_EQ(root.transform().childCount(), 4u);
    // The included file calls its object "FromA". Finding it as Level_0 shows that the name beside
    // "include" wins over the one in the file.
    GameObject* first = root.find("Level_0");
    GameObject* second = root.find("Level_1");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(first->transform().localPosition(), (Vec3{1, 2, 3}));
    EXPECT_EQ(second->transform().localPosition(), (Vec3{4, 5, 6}));
    EXPECT_NE(root.find("Level_1/Child"), nullptr);  // Level_1 is b.json's object.
    // The cards are named by number, which counts from 1, while their counter holds the index,
    // which counts from 0: Card1 has counter 0. The time 60 is written without a decimal point and
    // 90.5 keeps its fraction.
    const std::pair<const char*, const char*> cards[] = {{"Card1", "first of 60s: inner A"},
                                                         {"Card2", "second of 90.5s: inner B"}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(cards[i].first);
        GameObject* card = root.find(cards[i].first);
        ASSERT_NE(card, nullptr);
        Probe* p = card->getComponent<Probe>();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->label, cards[i].second);
        EXPECT_EQ(p->counter, i);
        // The placeholder in the reference is filled in before the path is looked up, so the card
        // of entry 0 points to Root/Level_0 and that of entry 1 to Root/Level_1.
        EXPECT_EQ(p->other.get(), i == 0 ? first : second);
    }
}

// In a field the body of "each" is called "value" instead of "object", and the field gets one
// element per entry. The count needs "list" for table.json, giving 2, and none for plain.json,
// giving 3.
TEST_F(SceneEachTest, FieldValuesPerEntryAndTheCountOfAList) {
    BuiltObjects built;
    std::string error;
    ASSERT_TRUE(build(R"({"objects": [{"name": "Root", "children": [
        {"name": "A"}, {"name": "B"}, {"name": "C"},
        {"name": "Holder", "components": [{"type": "Probe", "fields": {
            "list": {"each": "levels/plain.json", "as": "e",
                     "value": {"ref": "Root/{e.label}"}},
            "counter": {"count": "levels/table.json", "list": "levels"}}}]},
        {"name": "Plain", "components": [{"type": "Probe", "fields": {
            "counter": {"count": "levels/plain.json"}}}]}]}]})",
                      built, error))
        << error;
    GameObject& root = *built.roots.at(0);
    Probe* holder = root.find("Holder")->getComponent<Probe>();
    ASSERT_EQ(holder->list.size(), 3u);
    // The elements follow the order of the entries in the file, each resolved to the sibling that
    // its label names.
    EXPECT_EQ(holder->list[0].get(), root.find("A"));
    EXPECT_EQ(holder->list[1].get(), root.find("B"));
    EXPECT_EQ(holder->list[2].get(), root.find("C"));
    EXPECT_EQ(holder->counter, 2);
    EXPECT_EQ(root.find("Plain")->getComponent<Probe>()->counter, 3);
}

// Only a closed placeholder that starts with the "as" name is replaced. For entry B the grid name
// "T_{e.label}_{col}" has its label filled in and {col} left to the grid, so column 1 is T_B_1. In
// the field text, {other} has a different name and "{e.label" has no closing brace, so both stay
// as written.
TEST_F(SceneEachTest, OtherBracesAreLeftAlone) {
    BuiltObjects built;
    std::string error;
    ASSERT_TRUE(build(R"({"objects": [{"name": "Root", "children": [
        {"each": "levels/plain.json", "as": "e", "object": {"name": "{e.label}",
         "children": [{"grid": {"rows": 1, "columns": 2, "name": "T_{e.label}_{col}"},
                       "object": {"name": "tile"}}],
         "components": [{"type": "Probe", "fields": {"label": "{other} {e.label"}}]}}]}]})",
                      built, error))
        << error;
    GameObject& root = *built.roots.at(0);
    EXPECT_NE(root.find("B/T_B_1"), nullptr);
    EXPECT_EQ(root.find("C")->getComponent<Probe>()->label, "{other} {e.label");
}

// Skipping does not renumber: with "from" at 1, entry A is left out and C still has number 3, not
// 2. Without ":text" the lone placeholder would give a number, which is what the int field counter
// wants, while label is a text field.
TEST_F(SceneEachTest, FromSkipsTheFirstEntriesAndTextKeepsANumberAText) {
    BuiltObjects built;
    std::string error;
    ASSERT_TRUE(build(R"({"objects": [{"name": "Root", "children": [
        {"each": "levels/plain.json", "as": "e", "from": 1, "object": {"name": "{e.label}",
         "components": [{"type": "Probe", "fields": {"label": "{e.number:text}",
                                                    "counter": "{e.number}"}}]}}]}]})",
                      built, error))
        << error;
    GameObject& root = *built.roots.at(0);
    ASSERT_EQ(root.transform().childCount(), 2u);
    EXPECT_EQ(root.find("A"), nullptr);
    Probe* c = root.find("C")->getComponent<Probe>();
    EXPECT_EQ(c->label, "3");
    EXPECT_EQ(c->counter, 3);
}

// The name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores. The message is compared whole, so any change of wording in the
// loader has to be made here too.
struct BadEach {
    const char* name;
    const char* scene;
    const char* message;
};

class SceneEachErrors : public SceneEachTest, public ::testing::WithParamInterface<BadEach> {};

TEST_P(SceneEachErrors, OneMessageAndNothingBuilt) {
    World& w = world();
    // Counted before the build, so that objects made before the error was found and not taken back
    // would show up as a difference.
    std::size_t before = w.objectCount();
    BuiltObjects built;
    std::string error;
    EXPECT_FALSE(build(GetParam().scene, built, error));
    EXPECT_EQ(error, GetParam().message);
    EXPECT_TRUE(built.roots.empty());
    EXPECT_EQ(w.objectCount(), before);
}

// Both entries of table.json lack "reward", yet the message speaks of entry 0 alone, because the
// build stops at its first error. The list pos is refused only inside the longer text "at
// {lv.pos}"; alone it is a valid position. Some rows use an empty object as the body, so that
// nothing but the list or its keys can be at fault. The "value" row shows that a copy in a field
// reports its error with the filled-in path, Nowhere/A.
INSTANTIATE_TEST_SUITE_P(
    Table, SceneEachErrors,
    ::testing::Values(
        BadEach{"missing_member",
                R"({"objects": [{"each": "levels/table.json", "list": "levels", "as": "lv",
                    "object": {"name": "{lv.reward}"}}]})",
                "scene.json: each 'levels/table.json': entry 0 has no 'reward'"},
        BadEach{"missing_nested_member",
                R"({"objects": [{"each": "levels/table.json", "list": "levels", "as": "lv",
                    "object": {"name": "{lv.deep.colour}"}}]})",
                "scene.json: each 'levels/table.json': entry 0 has no 'deep.colour'"},
        BadEach{"list_in_a_longer_text",
                R"({"objects": [{"each": "levels/table.json", "list": "levels", "as": "lv",
                    "object": {"name": "at {lv.pos}"}}]})",
                "scene.json: each 'levels/table.json': entry 0: 'pos' is not a text or a number"},
        BadEach{"no_such_list",
                R"({"objects": [{"each": "levels/table.json", "list": "stages", "as": "lv",
                    "object": {}}]})",
                "scene.json: each 'levels/table.json' has no list 'stages'"},
        BadEach{"not_a_list",
                R"({"objects": [{"each": "levels/a.json", "as": "lv", "object": {}}]})",
                "scene.json: each 'levels/a.json': not a list"},
        BadEach{"missing_file",
                R"({"objects": [{"each": "levels/ghost.json", "as": "lv", "object": {}}]})",
                "scene.json: each 'levels/ghost.json' cannot be read"},
        BadEach{"outside_the_content",
                R"({"objects": [{"each": "../table.json", "as": "lv", "object": {}}]})",
                "scene.json: each '../table.json' is not a path inside the content folder"},
        BadEach{"without_as", R"({"objects": [{"each": "levels/plain.json", "object": {}}]})",
                "scene.json: each 'levels/plain.json': \"as\" names the entry in the copies' "
                "texts"},
        BadEach{"without_a_body", R"({"objects": [{"each": "levels/plain.json", "as": "e"}]})",
                "scene.json: each 'levels/plain.json': \"object\" is missing"},
        BadEach{"unknown_key",
                R"({"objects": [{"each": "levels/plain.json", "as": "e", "object": {},
                    "value": 1}]})",
                "scene.json: each 'levels/plain.json': unknown key 'value'"},
        BadEach{"value_in_a_field",
                R"({"objects": [{"name": "H", "components": [{"type": "Probe", "fields": {
                    "list": {"each": "levels/plain.json", "as": "e",
                             "value": {"ref": "Nowhere/{e.label}"}}}}]}]})",
                "scene.json: object 'H': component Probe: field 'list': reference 'Nowhere/A' "
                "resolves to nothing"},
        BadEach{"from_not_an_index",
                R"({"objects": [{"each": "levels/plain.json", "as": "e", "from": -1,
                    "object": {}}]})",
                "scene.json: each 'levels/plain.json': from is not an entry index"},
        BadEach{"count_of_no_list",
                R"({"objects": [{"name": "H", "components": [{"type": "Probe", "fields": {
                    "counter": {"count": "levels/a.json"}}}]}]})",
                "scene.json: object 'H': component Probe: field 'counter': count "
                "'levels/a.json': not a list"}),
    [](const ::testing::TestParamInfo<BadEach>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fw::test
