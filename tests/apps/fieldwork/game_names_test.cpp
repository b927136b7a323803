/*
 * Checks the list of game names the autopilot relies on against the class registry. Small probe
 * classes are registered, then missingNames is given lists with known gaps and its message is
 * compared word for word. The second test goes through the real list from gameNames() and checks
 * its shape, not whether the game registers the names. A name is more than its text: its kind and,
 * for classes, its base must agree too.
 */
#include "apps/fieldwork/autopilot/game_names.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/core/register.h"

namespace fw {

// A small stand-in for the game's classes: a base, a class derived from it with a field, a
// class-wide field and an operation, and an unrelated class.
class NamesProbeBase : public Component {
  public:
    // Registered on the base only, so finding it through NamesProbe shows that the lookup follows
    // base classes.
    int inherited = 0;
};
FW_REGISTER(NamesProbeBase, "NamesProbeBase") {
    r.field("inherited", &NamesProbeBase::inherited);
}

class NamesProbe : public NamesProbeBase {
  public:
    static int count;
    bool present = false;
    void Poke() {}
};
int NamesProbe::count = 0;
FW_REGISTER(NamesProbe, "NamesProbe") {
    // Without this link the registry would not know that NamesProbe derives from NamesProbeBase,
    // and the "all there" case would fail on both the base and the inherited field.
    r.base<NamesProbeBase>();
    r.field("present", &NamesProbe::present);
    r.staticField("count", &NamesProbe::count);
    r.op("Poke", &NamesProbe::Poke);
}

// Registered but derived straight from Component, so it exists under its name and still fails the
// base check.
class NamesProbeOther : public Component {};
FW_REGISTER(NamesProbeOther, "NamesProbeOther") {}

namespace autopilot {
namespace {

using K = ExpectedName::Kind;

TEST(MissingNames, NamesEachClassFieldAndOperationTheRegistryLacks) {
    struct Case {
        const char* what;
        std::vector<ExpectedName> names;
        std::string message;  // Empty: every name is there.
    };
    // A field and a class-wide field are separate kinds: asking for `count` as a plain field
    // counts as missing, and so does `present` as a class-wide one. A missing class is reported
    // once and stands for all its members, even when the list has no entry for the class itself.
    // Several misses are joined with "; " in list order.
    const Case cases[] = {
        {"all there",
         {{K::Class, "NamesProbe", {}, "NamesProbeBase"},
          {K::Field, "NamesProbe", "present"},
          {K::Field, "NamesProbe", "inherited"},
          {K::ClassWide, "NamesProbe", "count"},
          {K::Operation, "NamesProbe", "Poke"}},
         ""},
        {"a renamed field",
         {{K::Field, "NamesProbe", "presnt"}},
         "the autopilot reads NamesProbe.presnt, which this build does not register"},
        {"a field that is class-wide",
         {{K::Field, "NamesProbe", "count"}},
         "the autopilot reads NamesProbe.count, which this build does not register"},
        {"a class-wide field that is not",
         {{K::ClassWide, "NamesProbe", "present"}},
         "the autopilot reads the class-wide NamesProbe.present, which this build does not "
         "register"},
        {"a missing operation",
         {{K::Operation, "NamesProbe", "Prod"}},
         "the autopilot taps buttons bound to NamesProbe.Prod, which this build does not "
         "register"},
        {"a missing class, named once",
         {{K::Class, "NamesGone", {}},
          {K::Field, "NamesGone", "present"},
          {K::Operation, "NamesGone", "Poke"}},
         "the autopilot reads class NamesGone, which this build does not register"},
        {"a field of a missing class",
         {{K::Field, "NamesGone", "present"}},
         "the autopilot reads class NamesGone, which this build does not register"},
        {"the wrong base",
         {{K::Class, "NamesProbeOther", {}, "NamesProbeBase"}},
         "the autopilot reads NamesProbeOther as a NamesProbeBase, which it does not derive "
         "from in this build"},
        {"every miss, in order",
         {{K::Field, "NamesProbe", "gone"},
          {K::Field, "NamesProbe", "present"},
          {K::ClassWide, "NamesProbe", "total"}},
         "the autopilot reads NamesProbe.gone, which this build does not register; the "
         "autopilot reads the class-wide NamesProbe.total, which this build does not register"},
    };
    for (const Case& c : cases) EXPECT_EQ(missingNames(c.names), c.message) << c.what;
}

// Every enumerator has its entry: a name, and the game's tables list each once.
TEST(GameNames, EveryEntryIsNamedOnce) {
    std::set<std::string> seen;
    for (const ExpectedName& n : gameNames()) {
        EXPECT_FALSE(n.type.empty());
        // The kind is part of the key, so a duplicate means the same kind, class and member
        // together.
        std::string key =
            std::to_string(int(n.kind)) + " " + std::string(n.type) + "." + std::string(n.member);
        EXPECT_TRUE(seen.insert(key).second) << key;
        // Class entries leave the member empty, and the other kinds must fill it in.
        EXPECT_EQ(n.kind == K::Class, n.member.empty()) << key;
    }
    // The loop would not notice two entries that had swapped places, as it checks only shape and
    // uniqueness. These samples tie enumerators to their exact names.
    EXPECT_EQ(nameOf(GameField::PlayerTools), "playerTools");
    EXPECT_EQ(nameOf(GameStatic::Levels), "levels");
    EXPECT_EQ(ownerOf(GameStatic::Money), "Level_Manager");
    EXPECT_EQ(nameOf(GameOp::ConfirmObjective), "OK_run");
    EXPECT_EQ(nameOf(GameClass::HudController), "vHUDController");
}

}  // namespace
}  // namespace autopilot
}  // namespace fw
