// The 3D world as a player must read it, drawn offscreen on Mesa through EGL: judged by colour
// regions and shapes rather than exact pixels, so lighting tweaks do not break them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "gameplay/guidance/directional_arrow.h"
#include "platform/core/render/light.h"
#include "platform/core/transform.h"
#include "platform/window/offscreen.h"
#include "platform/window/world3d/shaded_world.h"
#include "tests/platform/window/window_fixture.h"

namespace fw {
namespace {

using test::colorDistance;
using test::meshObject;

struct Region {
    int x0, y0, x1, y1;  // Pixels, top-left origin, end exclusive.
};

// Mean colour of the pixels in `r` that are not the black background; `count` how many.
Color meanInk(const Texture& t, Region r, int* count = nullptr) {
    double s[3] = {0, 0, 0};
    int n = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            Color c = t.getPixel(x, y);
            if (c.r + c.g + c.b < 0.03f) continue;
            s[0] += c.r;
            s[1] += c.g;
            s[2] += c.b;
            ++n;
        }
    if (count) *count = n;
    if (n == 0) return {0, 0, 0, 1};
    return {float(s[0] / n), float(s[1] / n), float(s[2] / n), 1};
}

float luminance(Color c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

class ShadedWorldTest : public ::testing::Test {
  protected:
    // Draws the world shaded; the test fails when the GL path was not taken (the test
    // machine installs Mesa's EGL and software rasteriser).
    Texture draw(int w, int h, int frames = 1) {
        window::OffscreenTarget target(w, h, window::WorldLook::Shaded);
        EXPECT_TRUE(target.valid());
        for (int i = 0; i < frames; ++i) {
            world.runFrames(1);
            target.draw(world);
        }
        EXPECT_NE(target.scene().worldPath(), "software") << "no GL context";
        if (auto* shaded = target.scene().shaded()) liveParticles = shaded->particles().live();
        static int shotNo = 0;
        if (const char* d = std::getenv("FW_SHOT_DIR")) {
            auto png = target.pixels().encodePNG();
            std::ofstream(std::string(d) + "/shot" + std::to_string(shotNo++) + ".png",
                          std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        }
        return target.pixels();
    }
    Camera& lookAt(Vec3 eye, Vec3 at) {
        GameObject& o = world.createObject("Main Camera");
        o.setTag("MainCamera");
        o.transform().setPosition(eye);
        o.transform().setRotation(Quat::lookRotation(at - eye));
        auto& cam = o.addComponent<Camera>();
        cam.fieldOfView = 40;
        cam.clearFlags = CameraClearFlags::SolidColor;
        cam.backgroundColor = {0, 0, 0, 1};
        return cam;
    }

    World world;
    std::size_t liveParticles = 0;
};

TEST_F(ShadedWorldTest, TheTractorsFrontIsBrightAndItsBackDark) {
    meshObject(world, "Tractor", "Tractor", {0, 0, 0}, {0.8f, 0.1f, 0.1f, 1});
    // Sun from the side, so neither end is favoured.
    GameObject& sun = world.createObject("Sun");
    sun.transform().setEulerAngles({50, 90, 0});
    sun.addComponent<Light>();
    GameObject& cam = lookAt({0, 2, 9}, {0, 1.2f, 0}).gameObject();
    Texture front = draw(240, 180);
    cam.transform().setPosition({0, 2, -9});
    cam.transform().setRotation(Quat::lookRotation(Vec3{0, 1.2f, 0} - Vec3{0, 2, -9}));
    Texture back = draw(240, 180);
    const Region all{0, 0, 240, 180};
    int frontInk = 0, backInk = 0;
    Color f = meanInk(front, all, &frontInk), b = meanInk(back, all, &backInk);
    ASSERT_GT(frontInk, 2000) << "the tractor fills the view";
    ASSERT_GT(backInk, 2000);
    // The bonnet and lamps face forward; the cab's dark glass and the hitch face back.
    EXPECT_GT(luminance(f), luminance(b) * 1.25f)
        << "front " << luminance(f) << " back " << luminance(b);
    EXPECT_GT(colorDistance(f, b), 0.12f);
}

TEST_F(ShadedWorldTest, EachCropStateHasItsOwnColourSignature) {
    // The grounds and crops the fields use, state by state.
    struct State {
        const char* name;
        const char* texture;
        const char* crop;  // Null: bare ground.
    };
    const std::vector<State> states = {
        {"stubble", "Stubble", "Stubble"},   {"levelled", "LevelledSoil", nullptr},
        {"furrows", "Furrows", nullptr},     {"seeded", "SeededRows", "Seedlings"},
        {"watered", "WetSoil", "Shoots"},    {"sprayed", "WetSoil", "SprayedShoots"},
        {"ripe wheat", "Soil", "RipeWheat"}, {"ripe corn", "Soil", "RipeCorn"},
    };
    const int n = int(states.size());
    for (int i = 0; i < n; ++i) {
        Vec3 at{-float(n - 1) + 2.0f * float(i), 0, 0};
        GameObject& ground = meshObject(world, states[std::size_t(i)].name, "Plane", at,
                                        {0.5f, 0.4f, 0.3f, 1}, {2, 1, 2});
        ground.getComponent<MeshRenderer>()->material().mainTextureName =
            states[std::size_t(i)].texture;
        if (states[std::size_t(i)].crop)
            meshObject(world, "crop", states[std::size_t(i)].crop, at, {1, 1, 1, 1});
    }
    test::topDownCamera(world, 30, true, 2).backgroundColor = {0, 0, 0, 1};
    const int tile = 64;
    Texture shot = draw(tile * n, tile * 2);
    std::vector<Color> means;
    for (int i = 0; i < n; ++i)
        means.push_back(meanInk(shot, {i * tile + 12, 44, i * tile + tile - 12, 84}));
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            EXPECT_GT(colorDistance(means[std::size_t(i)], means[std::size_t(j)]), 0.08f)
                << states[std::size_t(i)].name << " and " << states[std::size_t(j)].name
                << " look alike";
    // And a few that must read by their colour: golden wheat, green shoots, dark wet soil.
    Color wheat = means[6], shoots = means[4], furrows = means[2], wet = means[4];
    EXPECT_GT(wheat.r, wheat.b * 2) << "golden";
    EXPECT_GT(shoots.g, shoots.r) << "green";
    EXPECT_LT(luminance(wet), luminance(means[1])) << "wet soil is darker than levelled soil";
    EXPECT_LT(luminance(furrows), luminance(means[1]));
}

TEST_F(ShadedWorldTest, ATileFlashesBrieflyWhenItsStateChanges) {
    GameObject& tile = meshObject(world, "Ground", "Plane", {0, 0, 0}, {1, 1, 1, 1}, {2, 1, 2});
    auto* renderer = tile.getComponent<MeshRenderer>();
    renderer->material().name = "PlowedLand";
    renderer->material().mainTextureName = "Furrows";
    test::topDownCamera(world, 30, true, 1.5f);
    window::OffscreenTarget target(64, 64, window::WorldLook::Shaded);
    auto brightness = [&] {
        world.runFrames(1);
        target.draw(world);
        return luminance(meanInk(target.pixels(), {16, 16, 48, 48}));
    };
    brightness();
    float before = brightness();
    Material seeded;
    seeded.name = "SeededLand";
    seeded.mainTextureName = "Furrows";  // The same look, so only the flash differs.
    renderer->setMaterial(seeded);
    float flash = brightness();
    world.runFrames(60);
    float after = brightness();
    EXPECT_GT(flash, before + 0.15f) << "the change lights the tile up";
    EXPECT_NEAR(after, before, 0.02f) << "and it fades within a second";
}

TEST_F(ShadedWorldTest, ALoweredImplementRestsOnTheGroundAndARaisedOneHangs) {
    // A plough on its own, hung half a metre up as on the tractor, seen level from the side.
    GameObject& plough = meshObject(world, "Plough", "Plough", {0, 0.5f, 0}, {0.6f, 0.3f, 0.1f, 1});
    GameObject& work =
        meshObject(world, "Work", "WorkingPart", {0, 0, 0}, {1, 1, 1, 1}, {1, 1, 1}, &plough);
    lookAt({12, 0.5f, 0}, {0, 0.5f, 0});
    auto lowestInk = [&](const Texture& t) {
        for (int y = t.height() - 1; y >= 0; --y)
            for (int x = 0; x < t.width(); ++x) {
                Color c = t.getPixel(x, y);
                if (c.r + c.g + c.b > 0.03f) return y;
            }
        return -1;
    };
    work.setActive(false);
    int raised = lowestInk(draw(200, 200));
    work.setActive(true);
    int lowered = lowestInk(draw(200, 200));
    ASSERT_GT(raised, 0);
    // Half a metre at 12 m with a 40 degree view over 200 pixels is about 11 pixels.
    EXPECT_GT(lowered, raised + 6) << "the lowered plough reaches down to the ground";
}

TEST_F(ShadedWorldTest, DustRisesBehindALoweredPloughOnly) {
    GameObject& tractor = meshObject(world, "Tractor", "Tractor", {0, 0, 0}, {0.8f, 0.1f, 0.1f, 1});
    GameObject& plough = meshObject(world, "Plough", "Plough", {0, 0.5f, -3.75f},
                                    {0.6f, 0.3f, 0.1f, 1}, {1, 1, 1}, &tractor);
    GameObject& work = world.createObject("Work", &plough);
    work.transform().setLocalPosition({0, -0.5f, 0});
    meshObject(world, "Dust", "DustCloud", {0, 0, -3.75f}, {0.7f, 0.6f, 0.4f, 0.5f}, {1, 1, 1},
               &work);
    // From the side, the tractor heading right: behind the plough is the left of the picture.
    lookAt({14, 3, -4}, {0, 1, -4});
    // The plough's back end stands at about x 85; the tractor and its exhaust right of 150.
    const Region behind{40, 60, 100, 130};
    work.setActive(false);
    int raisedInk = 0;
    meanInk(draw(240, 180, 20), behind, &raisedInk);
    std::size_t puffs = liveParticles;  // Exhaust only.
    work.setActive(true);
    int dustInk = 0;
    Color dust = meanInk(draw(240, 180, 45), behind, &dustInk);
    EXPECT_GT(liveParticles, puffs + 20) << "dust particles";
    EXPECT_GT(dustInk, raisedInk + 400) << "a cloud behind the plough";
    EXPECT_GT(dust.r, dust.b) << "earth coloured";
}

TEST_F(ShadedWorldTest, ExhaustNeverHidesTheVehicleFromTheFollowCamera) {
    // As the game's follow camera sees it: 11 m behind, 6 m up, a 60 degree view, and the
    // camera moving with the machine so the machine stays put in the picture.
    GameObject& tractor = meshObject(world, "Tractor", "Tractor", {0, 0, 0}, {0.8f, 0.1f, 0.1f, 1});
    Camera& cam = lookAt({0, 6, -11}, {0, 0, 0});
    cam.fieldOfView = 60;
    const int w = 240, h = 180;
    float z = 0;
    auto frame = [&](window::OffscreenTarget& target, float speed) {
        world.runFrames(1);
        z += speed * float(world.time().deltaTime);
        tractor.transform().setPosition({0, 0, z});
        cam.transform().setPosition({0, 6, z - 11});
        target.draw(world);
        return target.pixels();
    };
    for (float speed : {6.0f, 2.0f, 0.0f}) {
        SCOPED_TRACE("speed " + std::to_string(speed));
        // A target of its own, so no puffs carry over from the last speed.
        window::OffscreenTarget target(w, h, window::WorldLook::Shaded);
        ASSERT_TRUE(target.valid());
        // The first frame shows the machine before any puff is out.
        Texture clear = frame(target, 0);
        for (int i = 0; i < 90; ++i) frame(target, speed);
        Texture driving = frame(target, speed);
        ASSERT_GT(target.scene().shaded()->particles().live(), 0u) << "the exhaust is running";
        int body = 0, hidden = 0, smoke = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Color a = clear.getPixel(x, y), b = driving.getPixel(x, y);
                bool inked = a.r + a.g + a.b >= 0.03f;
                body += inked;
                if (inked && colorDistance(a, b) > 0.25f) ++hidden;
                smoke += !inked && b.r + b.g + b.b >= 0.03f;
            }
        ASSERT_GT(body, 1000) << "the tractor fills the middle of the picture";
        EXPECT_LT(hidden, body / 50) << hidden << " of " << body << " vehicle pixels covered";
        EXPECT_LT(smoke, body / 10) << "thin puffs, not a column";
    }
}

TEST_F(ShadedWorldTest, EachEffectEmitsOnlyWhileItsObjectIsLive) {
    lookAt({0, 6, -12}, {0, 0, 0});
    // One target throughout, so its particles carry from frame to frame.
    window::OffscreenTarget target(32, 32, window::WorldLook::Shaded);
    auto live = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            world.runFrames(1);
            target.draw(world);
        }
        auto* shaded = target.scene().shaded();
        return shaded ? shaded->particles().live() : std::size_t{0};
    };
    for (const char* effect : {"DustCloud", "Droplets", "ChaffCloud"}) {
        GameObject& o = meshObject(world, effect, effect, {0, 0.5f, 0}, {0.5f, 0.6f, 0.9f, 0.7f});
        o.setActive(false);
        EXPECT_EQ(live(10), 0u) << effect << " switched off";
        o.setActive(true);
        EXPECT_GT(live(10), 10u) << effect << " switched on";
        o.setActive(false);
        EXPECT_EQ(live(150), 0u) << effect << " off again: every particle has aged out";
        world.destroy(o);
    }
}

TEST_F(ShadedWorldTest, ALowerDrawingResolutionStillFillsTheWholePicture) {
    meshObject(world, "Tractor", "Tractor", {0, 0, 0}, {0.8f, 0.1f, 0.1f, 1});
    lookAt({6, 4, 8}, {0, 1, 0});
    std::string why;
    auto shaded = window::world3d::ShadedWorld::create(why);
    ASSERT_TRUE(shaded) << why;
    const int w = 160, h = 120;
    auto picture = [&](float resolution) {
        world.runFrames(1);
        shaded->build(world, w, h);
        shaded->submit(resolution);
        Texture t(w, h);
        EXPECT_TRUE(shaded->read(t.pixels().data(), int(t.rowBytes())));
        return t;
    };
    Texture full = picture(1), half = picture(0.5f);
    const Region all{0, 0, w, h};
    int fullInk = 0, halfInk = 0;
    Color a = meanInk(full, all, &fullInk), b = meanInk(half, all, &halfInk);
    ASSERT_GT(fullInk, 1000);
    // Softer edges spread the ink a little; an unscaled quarter-size picture would hold a quarter.
    EXPECT_NEAR(halfInk, fullInk, fullInk / 5) << "the same picture, scaled up";
    EXPECT_LT(colorDistance(a, b), 0.08f);
    // The far corner is as drawn at full size, so nothing was left unscaled.
    EXPECT_LT(colorDistance(full.getPixel(w - 2, h - 2), half.getPixel(w - 2, h - 2)), 0.1f);
}

TEST_F(ShadedWorldTest, DustSpreadsAcrossAndBehindTheMachineWhicheverWayItHeads) {
    // As in the game: the vehicle under an unturned group, heading along +x.
    GameObject& group = world.createObject("Vehicles");
    GameObject& tractor = meshObject(world, "Tractor", "Tractor", {0, 0, 0}, {0.8f, 0.1f, 0.1f, 1},
                                     {1, 1, 1}, &group);
    tractor.transform().setEulerAngles({0, 90, 0});
    GameObject& dust = meshObject(world, "Dust", "DustCloud", {0, 0, 0}, {0.7f, 0.6f, 0.4f, 0.5f},
                                  {1, 1, 1}, &tractor);
    dust.transform().setLocalPosition({0, 0, -3.75f});  // Behind the tractor: world x -3.75.
    lookAt({0, 20, -10}, {0, 0, 0});
    window::OffscreenTarget target(32, 32, window::WorldLook::Shaded);
    for (int i = 0; i < 30; ++i) {
        world.runFrames(1);
        target.draw(world);
    }
    ASSERT_TRUE(target.scene().shaded());
    std::vector<gfx::Particle> ps;
    target.scene().shaded()->particles().collect(ps);
    ASSERT_GT(ps.size(), 20u);
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (const gfx::Particle& p : ps) {
        if (p.color[0] - p.color[2] < 0.1f) continue;  // Earth-coloured dust, not grey exhaust.
        minX = std::min(minX, p.pos[0]);
        maxX = std::max(maxX, p.pos[0]);
        minZ = std::min(minZ, p.pos[2]);
        maxZ = std::max(maxZ, p.pos[2]);
    }
    EXPECT_GT(maxZ - minZ, 2.5f) << "across the working width (world z here)";
    EXPECT_LT(maxX, -3.0f) << "none ahead of the working part";
    EXPECT_GT(maxZ - minZ, maxX - minX) << "wider across than along";
}

TEST_F(ShadedWorldTest, TheGuidanceArrowPointsAtItsTarget) {
    // Top-down: world x right, z up the picture. The arrow's tip is its farthest point from
    // its pivot, which must lie towards the target.
    GameObject& arrowObject = meshObject(world, "Arrow", "Arrow", {0, 1, 0}, {1, 0.9f, 0, 1});
    auto& arrow = arrowObject.addComponent<DirectionalArrow>();
    GameObject& target = world.createObject("Target");
    test::topDownCamera(world, 30, true, 3);
    const int size = 200;
    for (float degrees : {0.0f, 70.0f, 160.0f, 235.0f, 300.0f}) {
        float a = degrees * 3.14159265f / 180;
        Vec3 dir{std::sin(a), 0, std::cos(a)};
        target.transform().setPosition(dir * 20);
        arrow.UpdateTarget(target.ref());
        Texture shot = draw(size, size);
        float bestD = -1, bx = 0, by = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                Color c = shot.getPixel(x, y);
                if (!(c.r > 0.5f && c.g > 0.4f && c.b < 0.3f)) continue;  // Yellow.
                float dx = float(x) - size / 2.0f, dy = size / 2.0f - float(y);
                float d = dx * dx + dy * dy;
                if (d > bestD) bestD = d, bx = dx, by = dy;
            }
        ASSERT_GT(bestD, 100) << "the arrow is drawn at " << degrees;
        float drawn = std::atan2(bx, by) * 180 / 3.14159265f;
        float off = std::fabs(std::remainder(drawn - degrees, 360.0f));
        EXPECT_LT(off, 20) << "target at " << degrees << " degrees, arrow tip at " << drawn;
    }
}

}  // namespace
}  // namespace fw
