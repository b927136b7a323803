// The HUD's guidance: the field counter and the minimap.

#include <string>

#include "gameplay/fields/field_manager.h"
#include "gameplay/guidance/directional_arrow.h"
#include "platform/core/transform.h"
#include "platform/core/ui/image.h"
#include "platform/core/ui/text.h"
#include "platform/vehicle/vehicle_controller.h"
#include "presentation/views/field_progress.h"
#include "presentation/views/minimap.h"
#include "tests/presentation/presentation_fixture.h"

namespace fw::test {
namespace {

// The text and the panel are objects of their own, so hiding the panel does not switch off the
// object that carries the counter.
class FieldProgressTest : public PresentationTest {
  protected:
    FieldProgressTest() {
        text = &world().createObject("Text").addComponent<Text>();
        panel = &world().createObject("Panel");
        GameObject& o = inactiveObject("FieldProgress");
        counter = &o.addComponent<FieldProgress>();
        counter->text = text;
        counter->panel = panel;
        o.setActive(true);
    }
    Field_Manager& field(const std::string& name, int tiles) {
        GameObject& o = inactiveObject(name);
        auto& f = o.addComponent<Field_Manager>();
        for (int i = 0; i < tiles; ++i) world().createObject("Tile", &o);
        o.setActive(true);
        // Set after activation, so the count given here stands over whatever activation put there.
        f.totalChild = float(tiles);
        return f;
    }
    // Runs a frame before reading, so a change made just before the call has reached the text. Two
    // calls in a row therefore also check that the text holds from one frame to the next.
    std::string shown() {
        world().frame();
        return text->text;
    }

    Text* text = nullptr;
    GameObject* panel = nullptr;
    FieldProgress* counter = nullptr;
};

TEST_F(FieldProgressTest, TheCounterFollowsTheFieldBeingWorked) {
    EXPECT_EQ(shown(), "");
    EXPECT_FALSE(panel->activeSelf()) << "no field, no counter";
    Field_Manager& wheat = field("Wheat", 40);
    Field_Manager& corn = field("Corn", 12);
    EXPECT_EQ(shown(), "Field 0/40") << "the first field with tiles to begin with";
    EXPECT_TRUE(panel->activeSelf());
    for (int i = 0; i < 23; ++i) wheat.TaskCompletion();
    EXPECT_EQ(shown(), "Field 23/40");
    corn.TaskCompletion();
    EXPECT_EQ(shown(), "Field 1/12") << "the field whose count moved last";
    EXPECT_EQ(shown(), "Field 1/12") << "and it stays shown";
    wheat.triggerCounter = 0;  // The level moves the wheat field on to its next state.
    EXPECT_EQ(shown(), "Field 0/40");
    wheat.triggerCounter = 45;
    EXPECT_EQ(shown(), "Field 40/40") << "never more than the field's tiles";
    // Corn kept its own count of 1 while wheat was shown, so 1/12 comes back without further work.
    wheat.gameObject().setActive(false);
    EXPECT_EQ(shown(), "Field 1/12") << "a field that goes leaves the next live one";
}

TEST(FieldProgressFormat, WorkedOverTiles) {
    struct Case {
        int worked, tiles;
        const char* text;
    };
    // The worked count is held between 0 and the tiles: 9 of 8 gives 8/8, -1 gives 0/8, and a
    // field without tiles gives 0/0 even with 3 worked.
    for (Case c : {Case{23, 40, "23/40"}, Case{0, 8, "0/8"}, Case{9, 8, "8/8"}, Case{-1, 8, "0/8"},
                   Case{3, 0, "0/0"}})
        EXPECT_EQ(FieldProgress::format(c.worked, c.tiles), c.text) << c.worked << "/" << c.tiles;
}

class MinimapTest : public PresentationTest {
  protected:
    MinimapTest() {
        GameObject& car = inactiveObject("Tractor");
        tractor = &car.addComponent<VehicleController>();
        tractor->canControl = true;
        car.setActive(true);
        GameObject& o = inactiveObject("Minimap");
        image = &o.addComponent<RawImage>();
        map = &o.addComponent<Minimap>();
        // The range reaches from the middle to an edge, so 100 pixels cover 2 x 50 m and the
        // player stands at pixel (50, 50).
        map->size = 100;
        map->range = 50;  // One pixel a metre.
        map->refreshRate = 1000;
        o.setActive(true);
        target = &world().createObject("Target");
    }
    // The frame brings the world up to date and the direct Redraw makes the picture current, so
    // the result does not wait on the refresh rate.
    Color at(Vec2 p) {
        world().frame();
        map->Redraw();
        return image->texture->getPixel(int(p.x), int(p.y));
    }
    static bool near(Color a, Color b) {
        return std::fabs(a.r - b.r) < 0.05f && std::fabs(a.g - b.g) < 0.05f &&
               std::fabs(a.b - b.b) < 0.05f;
    }
    // Makes the object a target by way of an arrow, the map's other source of targets beside its
    // markers.
    void point(GameObject& at) {
        GameObject& o = inactiveObject("Arrow");
        o.addComponent<DirectionalArrow>().target = &at;
        o.setActive(true);
    }

    VehicleController* tractor = nullptr;
    RawImage* image = nullptr;
    Minimap* map = nullptr;
    GameObject* target = nullptr;
};

TEST_F(MinimapTest, ThePlayerIsInTheMiddleAndTheTargetWhereItLiesAheadOrAside) {
    // Pixel y grows downwards, so a point ahead on +z lowers it: 50 - 20 = 30.
    target->transform().setPosition({0, 0, 20});
    point(*target);
    EXPECT_TRUE(near(at({50, 50}), map->playerColour)) << "the player in the middle";
    EXPECT_TRUE(near(at({50, 30}), map->targetColour)) << "20 m ahead: 20 pixels up";
    EXPECT_FALSE(near(at({70, 50}), map->targetColour));
    tractor->transform().setEulerAngles({0, 90, 0});  // Now heading +x: the target is on the left.
    EXPECT_TRUE(near(at({30, 50}), map->targetColour)) << "the map turns with the heading";
    EXPECT_TRUE(near(at({50, 50}), map->playerColour));
}

TEST_F(MinimapTest, AFarTargetSitsOnTheEdgeInItsDirection) {
    target->transform().setPosition({0, 0, 500});
    point(*target);
    auto p = map->toMap(target->transform().position());
    ASSERT_TRUE(p.has_value());
    // toMap gives the point without clamping, here 50 - 500 = -450; the drawing is what brings the
    // mark back to the edge.
    EXPECT_LT(p->y, 0) << "off the map";
    EXPECT_TRUE(near(at({50, 6}), map->targetColour)) << "at the top edge";
}

TEST_F(MinimapTest, MarkersCountWhileActiveAndFieldsShowTheirTiles) {
    map->markers = {target};
    target->transform().setPosition({-15, 0, 0});
    EXPECT_TRUE(near(at({35, 50}), map->targetColour));
    // The target stays in the markers list; its active state alone takes it off the map.
    target->setActive(false);
    EXPECT_FALSE(near(at({35, 50}), map->targetColour)) << "a hidden marker is no target";
    EXPECT_TRUE(map->targets().empty());
    GameObject& f = inactiveObject("Field");
    f.addComponent<Field_Manager>();
    // The mark comes from the tile, a child of the field: 50 + 10 = 60 across, and 50 + 10 = 60
    // down because -z is behind.
    world().createObject("Tile", &f).transform().setPosition({10, 0, -10});
    f.setActive(true);
    EXPECT_TRUE(near(at({60, 60}), map->fieldColour)) << "10 m right and behind";
}

TEST_F(MinimapTest, WithoutADrivenVehicleTheMapIsEmpty) {
    // Without a vehicle under control there is no origin to measure from, so toMap returns no
    // point at all and the arrow's target is not drawn either.
    tractor->canControl = false;
    point(*target);
    EXPECT_FALSE(map->toMap({0, 0, 0}).has_value());
    EXPECT_TRUE(near(at({50, 50}), map->background));
}

}  // namespace
}  // namespace fw::test
