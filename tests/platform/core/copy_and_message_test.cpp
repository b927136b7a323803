// Template copies remap references inside the copy; messages reach live receivers by name.

#include <gmock/gmock.h>

#include "tests/platform/core/core_fixture.h"

namespace fw::test {
namespace {

// Covers the kinds of reference a copy must handle: to an object or component inside the copied
// tree, to an object outside it, inside a list, and empty. Inside ones must move to the copy's own
// child, the rest must stay as they are.
TEST_F(CoreTest, TemplateCopyRemapsInsideReferencesAndKeepsOutsideOnes) {
    World& w = world();
    GameObject& outside = w.createObject("Outside");
    GameObject& root = w.createObject("Root");
    GameObject& child = w.createObject("Child", &root);
    auto& rp = root.addComponent<Probe>();
    auto& cp = child.addComponent<Probe>();
    rp.other = child.ref();
    rp.peer = &cp;
    rp.list = {outside.ref(), child.ref(), ObjectRef()};
    rp.counter = 7;
    // A reference held by the nested child and leading out of the tree, to show that children's
    // fields are handled as well as the root's.
    cp.other = outside.ref();

    GameObject& copy = w.instantiate(root);
    auto* copyProbe = copy.getComponent<Probe>();
    GameObject* copyChild = copy.find("Child");
    ASSERT_NE(copyProbe, nullptr);
    ASSERT_NE(copyChild, nullptr);
    EXPECT_NE(copyChild, &child);
    EXPECT_EQ(copyProbe->other.get(), copyChild);
    EXPECT_EQ(copyProbe->peer.get(), copyChild->getComponent<Probe>());
    EXPECT_EQ(copyProbe->list[0].get(), &outside);
    EXPECT_EQ(copyProbe->list[1].get(), copyChild);
    EXPECT_FALSE(copyProbe->list[2]);
    EXPECT_EQ(copyProbe->counter, 7);
    EXPECT_EQ(copyChild->getComponent<Probe>()->other.get(), &outside);
    EXPECT_EQ(rp.other.get(), &child) << "the original is untouched";
}

TEST_F(CoreTest, CopyOfAnInactiveTemplateIsInactiveAndNotCreated) {
    World& w = world();
    GameObject& tpl = w.createObject("Tpl");
    tpl.addComponent<Probe>().label = "tpl";
    tpl.setActive(false);
    // Throws away the template's own notes, so what follows comes from the copy alone.
    drain();
    GameObject& copy = w.instantiate(tpl);
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_TRUE(drain().empty());
    copy.setActive(true);
    // Creation is put off until the first activation. By then the label has been copied, so even
    // the created note carries "tpl".
    EXPECT_THAT(drain(), ::testing::ElementsAre("tpl:created", "tpl:enabled"));
}

TEST_F(CoreTest, MessagesReachActiveReceiversAndReportAMissingOne) {
    World& w = world();
    GameObject& root = w.createObject("Root");
    GameObject& kid = w.createObject("Kid", &root);
    GameObject& off = w.createObject("Off", &root);
    auto& a = root.addComponent<Probe>();
    // A second component type on the same object that also answers Bump.
    auto& b = root.addComponent<Quiet>();
    auto& k = kid.addComponent<Probe>();
    auto& o = off.addComponent<Probe>();
    off.setActive(false);

    root.sendMessage("Bump");
    EXPECT_EQ(a.counter, 1);
    EXPECT_EQ(b.value, 1) << "every component that has the operation";
    // sendMessage stays on its own object; only broadcastMessage goes down to the children.
    EXPECT_EQ(k.counter, 0);

    root.broadcastMessage("Add", Value(5));
    // 1 from the Bump plus 5 from the broadcast.
    EXPECT_EQ(a.counter, 6);
    EXPECT_EQ(k.counter, 5);
    EXPECT_EQ(o.counter, 0) << "inactive objects get no messages";

    EXPECT_TRUE(w.log().lines().empty());
    kid.sendMessage("Nothing");
    off.sendMessage("Bump");
    kid.sendMessage("Nothing", {}, false);
    // Three sends but two lines: passing false as the last argument silences the report. The
    // object "off" does have a Probe, yet being inactive it counts as having no receiver.
    ASSERT_EQ(w.log().lines().size(), 2u);
    EXPECT_EQ(w.log().lines()[0].text, "SendMessage Nothing has no receiver!");
    EXPECT_EQ(w.log().lines()[1].text, "SendMessage Bump has no receiver!");
    EXPECT_EQ(w.log().lines()[0].level, LogLevel::Error);
}

}  // namespace
}  // namespace fw::test

namespace fw::test {
namespace {

TEST_F(CoreTest, FindByPathNameAndTagSeeOnlyWhatTheyShould) {
    World& w = world();
    GameObject& root = w.createObject("Root");
    GameObject& a = w.createObject("Tractor", &root);
    a.setTag("Player");
    GameObject& hidden = w.createObject("Hidden", &root);
    // Shares the tag with the active object, so a count of one below proves that tag searches skip
    // inactive objects. Name searches skip them too, unlike paths.
    hidden.setTag("Player");
    hidden.setActive(false);
    EXPECT_EQ(w.find("Root/Tractor"), &a);
    EXPECT_EQ(w.find("Tractor"), nullptr) << "a path starts at a root";
    EXPECT_EQ(w.find("Root/Hidden"), &hidden) << "paths find inactive objects too";
    EXPECT_EQ(w.findByName("Tractor"), &a);
    EXPECT_EQ(w.findByName("Hidden"), nullptr);
    EXPECT_EQ(w.findWithTag("Player"), &a);
    EXPECT_EQ(w.findAllWithTag("Player").size(), 1u);
}

}  // namespace
}  // namespace fw::test
