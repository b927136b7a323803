/*
 * Exercises small scene components one by one: a probe that passes its hit point to the ground
 * material, a sprite flipbook, a board that turns with the player camera, a timed removal and two
 * scene requests. Each test builds just the objects it needs, steps the world and reads back
 * fields, transforms, materials or the log. Components that must find their data on starting are
 * set up on an inactive object, which is then activated. The camera and scene loader hooks are
 * static and capture locals of a test, so they rely on the fixture restoring class state between
 * tests.
 */
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/physics_components.h"
#include "platform/core/render/camera.h"
#include "platform/core/render/renderer.h"
#include "platform/core/ui/image.h"
#include "presentation/effects/change_texture.h"
#include "presentation/effects/ftbl_dead_time.h"
#include "presentation/effects/hulk.h"
#include "presentation/effects/image_processing.h"
#include "presentation/effects/look_at_camera.h"
#include "tests/presentation/presentation_fixture.h"

namespace fw::test {
namespace {

using SmallComponentsTest = PresentationTest;

// Compares with a tolerance, as directions worked out from Euler angles carry rounding errors.
void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

// A ground slab 1 unit thick with its top at y = 0.5, and a probe above it.
ChangeTexture& groundAndProbe(World& w, Vec3 probeAt, Vec3 probeEuler = {}) {
    GameObject& ground = w.createObject("Ground");
    ground.addComponent<BoxCollider>().size = {20, 1, 20};
    Material m;
    m.name = "Ground";
    ground.addComponent<MeshRenderer>().setMaterial(m);
    w.frame();  // The slab enters the physics world.
    GameObject& probe = w.createObject("Wheel");
    probe.transform().setPosition(probeAt);
    probe.transform().setEulerAngles(probeEuler);
    // Added after the slab's frame, so the probe's own first frame can already hit the ground.
    return probe.addComponent<ChangeTexture>();
}

TEST_F(SmallComponentsTest, ChangeTextureTakesTheMaterialFirstThenFeedsTheHitPoint) {
    ChangeTexture& c = groundAndProbe(world(), {2, 3, -1});
    auto* ground = world().findByName("Ground")->getComponent<MeshRenderer>();
    // Taken before the first hit, so the log search further down covers just the lines written
    // from here on.
    const std::size_t before = lineCount();
    world().frame();
    EXPECT_EQ(c._material.get(), ground);
    EXPECT_EQ(lineCount(), before) << "the first hit only takes the material";
    EXPECT_FALSE(ground->material().HasProperty("Hitpoint"));
    world().frame();
    // The probe at (2, 3, -1) looks straight down and meets the slab's top at y = 0.5, hence (2,
    // 0.5, -1). The vector in the material has 0 as its fourth component.
    EXPECT_TRUE(world().log().contains("(2.0, 0.5, -1.0)", before));
    EXPECT_EQ(ground->material().GetVector("Hitpoint"), (Vec4{2, 0.5f, -1, 0}));
}

TEST_F(SmallComponentsTest, ChangeTextureMissesBeyondTenUnitsOrWhenTurnedOver) {
    struct Case {
        Vec3 at;
        Vec3 euler;
    };
    // From y = 11 the top of the slab is 10.5 units away, just out of reach. From y = 3 it is 2.5
    // units away, but a half turn about x points the probe upwards.
    for (Case k : {Case{{0, 11, 0}, {}}, Case{{0, 3, 0}, {180, 0, 0}}}) {
        SCOPED_TRACE(k.at.y);
        ChangeTexture& c = groundAndProbe(world(), k.at, k.euler);
        world().runFrames(2);
        EXPECT_FALSE(c._material.get());
        // Both objects go before the next case; otherwise findByName("Ground") could return the
        // old slab and the new probe could hit it.
        world().destroy(*world().findByName("Ground"));
        world().destroy(c.gameObject());
        world().frame();
    }
}

TEST_F(SmallComponentsTest, ImageProcessingWrapsAfterTheLastSprite) {
    GameObject& o = inactiveObject("Flipbook");
    auto& image = o.addComponent<Image>();
    auto& flip = o.addComponent<image_Processing>();
    flip.animaionSprites = {"f0", "f1", "f2", "f3"};
    o.setActive(true);
    // Activation alone already shows the first sprite, and the first frame shows it again. The
    // index moves on after showing, so frame 4 shows "f3" and frame 5 wraps to "f0".
    EXPECT_EQ(image.sprite, "f0");
    std::vector<std::string> shown;
    for (int i = 0; i < 6; ++i) {
        world().frame();
        shown.push_back(image.sprite);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"f0", "f1", "f2", "f3", "f0", "f1"}));
}

TEST_F(SmallComponentsTest, ImageProcessingWithoutSpritesLeavesTheImage) {
    GameObject& o = inactiveObject("Flipbook");
    auto& image = o.addComponent<Image>();
    image.sprite = "still";
    o.addComponent<image_Processing>();
    o.setActive(true);
    // With an empty list there is no valid index, so the frames must leave the sprite that was set
    // by hand.
    world().runFrames(2);
    EXPECT_EQ(image.sprite, "still");
}

TEST_F(SmallComponentsTest, LookAtCameraFacesAlongThePlayerCamera) {
    GameObject& cam = world().createObject("PlayerCamera");
    cam.transform().setEulerAngles({20, 135, 0});
    auto& camera = cam.addComponent<Camera>();
    GameObject& board = world().createObject("Board");
    auto& look = board.addComponent<LookAtCamera>();
    world().frame();
    EXPECT_FALSE(look.m_Camera.get()) << "no level manager camera yet";
    expectNear(board.transform().forward(), {0, 0, 1});

    // The source is set after a frame has passed without a camera, so the component must keep
    // asking until it gets one.
    LookAtCamera::playerCameraSource = [&camera] { return &camera; };
    world().frame();
    EXPECT_EQ(look.m_Camera.get(), &camera);
    expectNear(board.transform().forward(), cam.transform().forward());
    // Matching up as well as forward shows that the whole orientation is taken over, including the
    // 20 degree tilt.
    expectNear(board.transform().up(), cam.transform().up());

    // A yaw of -90 degrees turns +z into -x. The board must follow later camera turns, not just
    // the first.
    cam.transform().setEulerAngles({0, -90, 0});
    world().frame();
    expectNear(board.transform().forward(), {-1, 0, 0});
}

TEST_F(SmallComponentsTest, DeadTimeRemovesItsObjectAfterTheDelay) {
    GameObject& o = inactiveObject("Debris");
    o.addComponent<FTBL_DeadTime>().deadTime = 0.5f;
    ObjectRef ref = &o;
    // A full second while inactive, twice the delay, must not count. After activation the checks
    // at 0.45 s and 0.55 s enclose the 0.5 s.
    runGame(1.0);
    EXPECT_TRUE(ref.get()) << "the clock starts when the object is created";
    o.setActive(true);
    runGame(0.45);
    EXPECT_TRUE(ref.get());
    runGame(0.1);
    EXPECT_FALSE(ref.get());
}

TEST_F(SmallComponentsTest, HulkAsksTheSceneLoaderForTheMenuOrTheGameplayScene) {
    std::vector<std::string> asked;
    Hulk::sceneLoader = [&asked](const std::string& s) { asked.push_back(s); };
    auto& h = world().createObject("Buttons").addComponent<Hulk>();
    // Called by name, as a button would do it; the lambda records the requested scenes in order
    // and loads nothing.
    ASSERT_TRUE(h.call("ChangeLevel"));
    ASSERT_TRUE(h.call("Restart"));
    EXPECT_EQ(asked, (std::vector<std::string>{"MainMenu", "GamePlay"}));
}

}  // namespace
}  // namespace fw::test
