/*
 * Checks the static helpers of _ClassExtensions: null and name tests, child handling, world-space
 * transform changes, a nearest-point calculation, layer masks, transparency and a print that stays
 * silent. Each test builds a few objects in the fixture's world, calls the helpers directly and
 * compares names, counts or coordinates. Destroyed children are counted only after a frame has
 * run.
 */
#include "presentation/effects/class_extensions.h"

#include <string>
#include <vector>

#include "platform/core/registry.h"
#include "tests/presentation/presentation_fixture.h"

namespace fw::test {
namespace {

using ClassExtensionsTest = PresentationTest;

// Returns the names in child order, so comparing the result checks the order as well as the
// membership.
std::vector<std::string> childNames(GameObject& o) {
    std::vector<std::string> out;
    for (GameObject* c : o.transform().children()) out.push_back(c->name());
    return out;
}

TEST_F(ClassExtensionsTest, NullAndNameChecks) {
    GameObject& o = world().createObject("Tractor");
    auto& img = o.addComponent<Image>();
    // The casts pick the overload, since a bare nullptr would fit both the object and the
    // component version.
    EXPECT_TRUE(_ClassExtensions::IsNull(static_cast<GameObject*>(nullptr)));
    EXPECT_TRUE(_ClassExtensions::IsNull(static_cast<Component*>(nullptr)));
    EXPECT_FALSE(_ClassExtensions::IsNull(&o));
    EXPECT_FALSE(_ClassExtensions::IsNull(&img));
    EXPECT_TRUE(_ClassExtensions::CompareName(o, "Tractor"));
    EXPECT_FALSE(_ClassExtensions::CompareName(o, "tractor"));
}

TEST_F(ClassExtensionsTest, DestroyChildrenRemovesOnlyDirectChildren) {
    GameObject& parent = world().createObject("Parent");
    // The baseline includes the parent itself, so a return to this number means that everything
    // below it is gone and the parent is still there.
    const std::size_t alone = world().objectCount();
    _ClassExtensions::DestroyChildren(parent);
    world().frame();
    EXPECT_EQ(world().objectCount(), alone) << "no children: nothing happens";

    for (const char* n : {"A", "B", "C"}) world().createObject(n, &parent);
    // The grandchild has to go together with "B". The object count shows this, as the parent's own
    // child list would not.
    world().createObject("Grandchild", parent.find("B"));
    _ClassExtensions::DestroyChildren(parent);
    world().frame();
    EXPECT_TRUE(childNames(parent).empty());
    EXPECT_EQ(world().objectCount(), alone);
}

TEST_F(ClassExtensionsTest, MoveChildrenKeepsTheirOrder) {
    GameObject& from = world().createObject("From");
    GameObject& to = world().createObject("To");
    world().createObject("Old", &to);
    for (const char* n : {"A", "B", "C"}) world().createObject(n, &from);
    // Each move shortens the source's child list, so a plain walk over the live list could skip
    // entries. The check expects all three, in order, after the child already there.
    _ClassExtensions::MoveChildren(from, to);
    EXPECT_TRUE(childNames(from).empty());
    EXPECT_EQ(childNames(to), (std::vector<std::string>{"Old", "A", "B", "C"}));

    GameObject& loose = world().createObject("Loose");
    _ClassExtensions::SetParent(loose, &from);
    EXPECT_EQ(loose.transform().parent(), &from.transform());
    _ClassExtensions::SetParent(loose, nullptr);
    EXPECT_EQ(loose.transform().parent(), nullptr);
}

TEST_F(ClassExtensionsTest, TransformHelpersWorkInWorldSpace) {
    GameObject& parent = world().createObject("Parent");
    // With the parent shifted and turned by 90 degrees, local and world coordinates differ, so a
    // helper that set local values by mistake would miss the expected numbers.
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    GameObject& o = world().createObject("Child", &parent);
    o.transform().setPosition({1, 2, 3});
    o.transform().setLocalEulerAngles({30, 0, 0});
    o.transform().setLocalScale({2, 2, 2});

    _ClassExtensions::SetPositionX(o.transform(), -4);
    _ClassExtensions::SetPositionY(o.transform(), 5);
    _ClassExtensions::SetPositionZ(o.transform(), 6);
    const Vec3 p = o.transform().position();
    EXPECT_NEAR(p.x, -4, 1e-4);
    EXPECT_NEAR(p.y, 5, 1e-4);
    EXPECT_NEAR(p.z, 6, 1e-4);

    // The position goes to the world origin although the parent stands at x = 10, while rotation
    // and scale are reset relative to the parent.
    _ClassExtensions::ResetTransform(o.transform());
    const Vec3 q = o.transform().position();
    EXPECT_NEAR(q.x, 0, 1e-4);
    EXPECT_NEAR(q.z, 0, 1e-4);
    EXPECT_EQ(o.transform().localRotation(), Quat{});
    EXPECT_EQ(o.transform().localScale(), (Vec3{1, 1, 1}));
}

TEST_F(ClassExtensionsTest, NearestPointOnLine) {
    struct Case {
        Vec3 direction;
        Vec3 point;
        Vec3 onLine;
        bool normalized;
        Vec3 expected;
    };
    // The point is projected onto the line through onLine. In the second case the offset along z
    // is -2 - 5 = -7, and 5 - 7 gives -2. In the third the dot product is 3 * 2 = 6, and 6 times
    // the direction gives 12, four times the true 3.
    const std::vector<Case> cases = {
        {{2, 0, 0}, {3, 4, 0}, {0, 0, 0}, false, {3, 0, 0}},
        {{0, 0, 1}, {1, 1, -2}, {5, 5, 5}, true, {5, 5, -2}},
        // An unnormalised direction taken as normalised scales the result by its squared length.
        {{2, 0, 0}, {3, 4, 0}, {0, 0, 0}, true, {12, 0, 0}},
        {{1, 1, 0}, {2, 0, 0}, {0, 0, 0}, false, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        const Vec3 r =
            _ClassExtensions::NearestPointOnLine(c.direction, c.point, c.onLine, c.normalized);
        EXPECT_NEAR(r.x, c.expected.x, 1e-5);
        EXPECT_NEAR(r.y, c.expected.y, 1e-5);
        EXPECT_NEAR(r.z, c.expected.z, 1e-5);
    }
}

TEST_F(ClassExtensionsTest, LayerCollisionMaskCoversEveryLayer) {
    GameObject& o = world().createObject("Thing");
    o.setLayer(8);
    EXPECT_EQ(_ClassExtensions::GetLayerCollisionMask(o), 0xFFFFFFFFu);
    EXPECT_EQ(_ClassExtensions::GetLayerCollisionMask(o, 3), 0xFFFFFFFFu);
    // 40 lies beyond the 32 bits of the mask, so the result is empty instead of wrapping round to
    // some other layer.
    EXPECT_EQ(_ClassExtensions::GetLayerCollisionMask(o, 40), 0u);
}

TEST_F(ClassExtensionsTest, SetTransparencyKeepsTheColour) {
    auto& img = world().createObject("Fade").addComponent<Image>();
    img.color = {0.2f, 0.4f, 0.6f, 1};
    _ClassExtensions::SetTransparency(img, 0.25f);
    // All four channels are compared, so a helper that replaced the whole colour would fail.
    EXPECT_EQ(img.color, (Color{0.2f, 0.4f, 0.6f, 0.25f}));
}

TEST_F(ClassExtensionsTest, MyPrintWritesNothing) {
    const std::size_t before = lineCount();
    _ClassExtensions::My_Print("hello");
    Value message("hello");
    const TypeInfo& type = Registry::get().of<_ClassExtensions>();
    // Guards the loop: if no operation of that name were registered, nothing would be called and
    // the line count alone would still pass.
    bool called = false;
    for (const auto& op : type.staticOps)
        if (op.name == "My_Print") {
            op.call(std::span<const Value>(&message, 1));
            called = true;
        }
    EXPECT_TRUE(called);
    EXPECT_EQ(lineCount(), before);
}

}  // namespace
}  // namespace fw::test
