// The class-wide state restore walks the registry: a class that registers a static field or a
// class-wide state entry gets it restored with no reset function of its own.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/class_state.h"
#include "platform/core/register.h"
#include "platform/core/world.h"

namespace fw::test {

// A test-only component whose class-wide state is registered and never reset by hand.
class ClassStateProbe : public Component {
  public:
    static inline int count = 3;
    static inline std::string label = "start";
    static inline Ref<ClassStateProbe> instance;
    static inline std::vector<int> cache = {1, 2};
    static inline std::function<int()> hook;
    static inline int released = 0;        // Calls of the reset hook.
    static inline int countAtRelease = 0;  // What the hook saw of `count`.
    static inline bool holding = false;    // What the hook releases.

    static void Release() {
        ++released;
        countAtRelease = count;
        holding = false;
    }
};

FW_REGISTER(ClassStateProbe, "ClassStateProbe") {
    r.staticField("count", &ClassStateProbe::count);
    r.staticField("label", &ClassStateProbe::label);
    r.staticField("instance", &ClassStateProbe::instance);
    r.classState("cache", &ClassStateProbe::cache);
    r.classState("hook", &ClassStateProbe::hook);
    r.classStateReset({"holding"}, &ClassStateProbe::Release);
}

class ClassStateTest : public ::testing::Test {
  protected:
    ClassStateTest() { restoreClassState(); }
    ~ClassStateTest() override { restoreClassState(); }

    // Changes every piece of the probe's class-wide state.
    static void scribble() {
        ClassStateProbe::count = 99;
        ClassStateProbe::label = "changed";
        ClassStateProbe::cache = {7};
        ClassStateProbe::hook = [] { return 5; };
        ClassStateProbe::holding = true;
    }
};

TEST_F(ClassStateTest, RestoresEveryRegisteredValueWithoutAResetOfItsOwn) {
    ASSERT_TRUE(classStateSnapshotTaken());
    scribble();
    restoreClassState();
    EXPECT_EQ(ClassStateProbe::count, 3);
    EXPECT_EQ(ClassStateProbe::label, "start");
    EXPECT_EQ(ClassStateProbe::cache, (std::vector<int>{1, 2}));
    EXPECT_FALSE(ClassStateProbe::hook);
    EXPECT_FALSE(ClassStateProbe::holding);
}

TEST_F(ClassStateTest, EveryRestoreStartsFromTheStartOfProcessValues) {
    // A later snapshot request and an earlier restore leave the saved state as it was.
    scribble();
    snapshotClassState();
    restoreClassState();
    ClassStateProbe::count = 42;
    restoreClassState();
    EXPECT_EQ(ClassStateProbe::count, 3);
    EXPECT_EQ(ClassStateProbe::label, "start");
}

TEST_F(ClassStateTest, ResetHooksRunOnEveryRestoreBeforeTheValuesReturn) {
    int before = ClassStateProbe::released;
    scribble();
    restoreClassState();
    restoreClassState();
    EXPECT_EQ(ClassStateProbe::released, before + 2);
    // The first of the two hooks saw the changed value: it runs before the copies go back.
    ClassStateProbe::count = 11;
    restoreClassState();
    EXPECT_EQ(ClassStateProbe::countAtRelease, 11);
    EXPECT_EQ(ClassStateProbe::count, 3);
}

TEST_F(ClassStateTest, AClassWideHandleIsEmptiedWithTheWorldItPointedInto) {
    {
        World world;
        GameObject& o = world.createObject("probe");
        ClassStateProbe::instance = &o.addComponent<ClassStateProbe>();
        ASSERT_TRUE(ClassStateProbe::instance);
        restoreClassState();
        EXPECT_FALSE(ClassStateProbe::instance);
    }
}

TEST(ClassStateRegistry, EveryStaticFieldCanBeSavedAndRestored) {
    // Fields registered through the builder carry their saver; none is left out of the snapshot.
    for (const TypeInfo* type : Registry::get().all()) {
        for (const StaticFieldInfo& f : type->statics)
            EXPECT_TRUE(f.save) << type->name << "." << f.name;
        for (const ClassStateInfo& c : type->classState)
            EXPECT_TRUE(c.save || c.reset) << type->name << "." << c.members.front();
    }
}

}  // namespace fw::test
