/*
 * Drives CameraController through its smooth-follow, mouse-orbit and fixed modes against a target
 * object. The fixture leaves the camera inactive, and start() sets the mode before activating it,
 * so a test can prepare poses and settings first. Loops over cases deactivate the camera and call
 * start() again to begin afresh. Input is queued or overridden on the world's Input and takes
 * effect when a frame runs; tests then read the orbit angles, the follow angle or the camera's
 * position.
 */
#include "presentation/camera/camera_controller.h"

#include <cmath>

#include "platform/core/ui/canvas.h"
#include "platform/core/ui/image.h"
#include "platform/core/ui/rect_transform.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "tests/presentation/presentation_fixture.h"

namespace fw::test {
namespace {

class CameraControllerTest : public PresentationTest {
  protected:
    CameraControllerTest() {
        targetObject = &world().createObject("Tractor");
        cameraObject = &inactiveObject("Camera");
        cam = &cameraObject->addComponent<CameraController>();
        cam->target = targetObject;
    }

    // The mode has to be in place before activation. On a camera that is already active,
    // setActive(true) changes nothing, which is why repeated cases switch it off first.
    void start(CameraController::Mode m) {
        cam->mode = m;
        cameraObject->setActive(true);
    }

    GameObject* targetObject;
    GameObject* cameraObject;
    CameraController* cam;
};

// The length of the frame just run, used to turn a speed into a step per frame.
float dtOf(World& w) {
    return static_cast<float>(w.time().deltaTime);
}

TEST_F(CameraControllerTest, SmoothFollowHeadingFollowsOnlyAboveOneUnitPerSecond) {
    struct Case {
        float speedX;  // Units per second along +x.
        float speedY;  // Straight up.
        bool turns;
    };
    // 0.9 lies just below the threshold, and 50 straight up shows that vertical speed does not
    // count towards it. Only the 3 along x turns the heading.
    for (Case k : {Case{0.9f, 0, false}, Case{0, 50, false}, Case{3, 0, true}}) {
        SCOPED_TRACE(k.speedX + k.speedY);
        targetObject->transform().setPosition({0, 0, 0});
        targetObject->transform().setEulerAngles({0, 0, 0});
        cameraObject->setActive(false);
        start(CameraController::Mode::SmoothFollow);
        for (int i = 0; i < 20; ++i) {
            world().frame();
            const float dt = dtOf(world());
            // Moves the target by speed times frame time, so the controller can recover the speed
            // from the change in position. It sees each step on the following frame.
            targetObject->transform().translate({k.speedX * dt, k.speedY * dt, 0});
        }
        if (k.turns)
            EXPECT_GT(cam->smoothTargetAngle(), 1.0f);
        else
            EXPECT_NEAR(cam->smoothTargetAngle(), 0.0f, 1e-3);
    }
}

TEST_F(CameraControllerTest, SmoothFollowStaysBehindAndAboveTheTarget) {
    start(CameraController::Mode::SmoothFollow);
    // Long enough for the smoothing to settle. With the target at the origin facing +z, the camera
    // ends 10 behind it and 5 above.
    runGame(10);
    const Vec3 p = cameraObject->transform().position();
    EXPECT_NEAR(p.x, 0, 1e-3);
    EXPECT_NEAR(p.z, -10, 1e-2);
    EXPECT_NEAR(p.y, 5, 1e-2);
}

TEST_F(CameraControllerTest, OrbitClampsPitchAndZoomToTheLimits) {
    struct Case {
        float mouseY;
        float scroll;
        float pitch;
        float distance;
    };
    // Both axes act inverted: -100 on the mouse raises the pitch to its upper limit of 80 and -100
    // on the wheel zooms out to 50, while +100 drives them to -20 and 5.
    for (Case k : {Case{-100, -100, 80, 50}, Case{100, 100, -20, 5}}) {
        SCOPED_TRACE(k.mouseY);
        cameraObject->setActive(false);
        start(CameraController::Mode::MouseOrbit);
        world().input().setAxisOverride("Mouse Y", k.mouseY);
        world().input().setAxisOverride("Mouse ScrollWheel", k.scroll);
        // The overrides stay in force for both frames, so the values are pushed outwards again
        // after the first clamp and must still hold.
        world().frame();
        world().frame();
        EXPECT_FLOAT_EQ(cam->orbitPitch(), k.pitch);
        EXPECT_FLOAT_EQ(cam->orbitSettings.distance, k.distance);
        world().input().clearAxisOverride("Mouse Y");
        world().input().clearAxisOverride("Mouse ScrollWheel");
    }
}

TEST_F(CameraControllerTest, OrbitTurnsWithMouseXAndKeepsItsDistance) {
    start(CameraController::Mode::MouseOrbit);
    world().input().setAxisOverride("Mouse X", 1);
    world().frame();
    // Cleared after one frame so that exactly one unit of movement counts: 1 times a speed of 5
    // gives a yaw of 5 degrees.
    world().input().clearAxisOverride("Mouse X");
    runGame(5);
    EXPECT_NEAR(cam->orbitYaw(), 5, 1e-3);
    const Vec3 p = cameraObject->transform().position();
    // The target sits at the origin, so the length of the position vector is the orbit distance. A
    // positive yaw swings the camera behind the target towards negative x.
    EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z), 10, 1e-2);
    EXPECT_LT(p.x, 0);
}

TEST_F(CameraControllerTest, OrbitTurnsWithPointerAndTouchDrags) {
    struct Case {
        const char* name;
        bool touch;
    };
    for (Case k : {Case{"pointer", false}, Case{"touch", true}}) {
        SCOPED_TRACE(k.name);
        cameraObject->setActive(false);
        // Starts from a pitch of 10, well inside the limits of -20 and 80, so the clamp cannot cut
        // into the change measured below.
        cameraObject->transform().setEulerAngles({10, 0, 0});
        start(CameraController::Mode::MouseOrbit);
        world().frame();
        if (k.touch) {
            world().input().queueTouch(1, TouchPhase::Began, {100, 100});
            world().frame();
            world().input().queueTouch(1, TouchPhase::Moved, {120, 110});
        } else {
            world().input().queuePointer({100, 100});
            world().input().queuePointerButton(0, true);
            world().frame();
            world().input().queuePointer({120, 110});
        }
        // Taken after the press has been processed but while the move is still queued, so the
        // difference covers the drag alone.
        const float yaw = cam->orbitYaw(), pitch = cam->orbitPitch();
        world().frame();
        // The drag is 20 right and 10 up. Scaled by 0.1 and the axis speeds 5 and 2.5, it adds 10
        // degrees of yaw and takes 2.5 off the pitch.
        EXPECT_NEAR(cam->orbitYaw() - yaw, 20 * 0.1f * 5, 1e-3);
        EXPECT_NEAR(cam->orbitPitch() - pitch, -10 * 0.1f * 2.5f, 1e-3);
        if (k.touch)
            world().input().queueTouch(1, TouchPhase::Ended, {120, 110});
        else
            world().input().queuePointerButton(0, false);
        // Lets the release take effect, so the next case does not begin with a button or finger
        // still down.
        world().frame();
    }
}

// Only a drag on the world turns the orbit: the mouse moving over to a button, a press on the
// UI dragged off it, a finger moving on an on-screen control leave it as it was.
TEST_F(CameraControllerTest, PointerMovesThatAreNoDragOnTheWorldLeaveTheOrbit) {
    // Fixes the geometry for the start points: the button spans x from 0 to 640, so 300 lies on it
    // and 900 on the world.
    world().device().setScreenSize(1280, 720);
    GameObject& canvas = world().createObject("Canvas");
    canvas.addComponent<Canvas>();
    canvas.addComponent<RectTransform>();
    GameObject& button = world().createObject("Button", &canvas);
    auto& rt = button.addComponent<RectTransform>();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {0.5f, 1};
    rt.sizeDelta = {0, 0};
    button.addComponent<Image>();  // The left half of the screen is UI.
    struct Case {
        const char* name;
        Vec2 from;
        bool press, touch;
        bool turns;
    };
    const Case cases[] = {
        {"mouse moved without a press", {900, 300}, false, false, false},
        {"press on the UI, dragged", {300, 300}, true, false, false},
        {"press on the world, dragged", {900, 300}, true, false, true},
        {"finger on the UI", {300, 300}, false, true, false},
        {"finger on the world", {900, 300}, false, true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        cameraObject->setActive(false);
        cameraObject->transform().setEulerAngles({10, 0, 0});
        start(CameraController::Mode::MouseOrbit);
        Input& in = world().input();
        if (k.touch) {
            in.queueTouch(1, TouchPhase::Began, k.from);
        } else {
            in.queuePointer(k.from);
            if (k.press) in.queuePointerButton(0, true);
        }
        world().frame();
        // Read after the press frame, so that only the 40-pixel move that follows can change the
        // yaw.
        const float yaw = cam->orbitYaw();
        if (k.touch)
            in.queueTouch(1, TouchPhase::Moved, k.from + Vec2{40, 0});
        else
            in.queuePointer(k.from + Vec2{40, 0});
        world().frame();
        EXPECT_EQ(cam->orbitYaw() != yaw, k.turns);
        if (k.touch) in.queueTouch(1, TouchPhase::Ended, k.from + Vec2{40, 0});
        if (k.press) in.queuePointerButton(0, false);
        world().frame();
    }
}

TEST_F(CameraControllerTest, ResetCameraTakesTheTargetsCurrentHeading) {
    start(CameraController::Mode::SmoothFollow);
    world().frame();
    targetObject->transform().setEulerAngles({0, 90, 0});
    cam->ResetCamera();
    // No frame runs after the reset, so the heading must be taken over at once and not smoothed
    // in.
    EXPECT_NEAR(cam->smoothTargetAngle(), 90, 1e-3);
}

TEST_F(CameraControllerTest, FixedModeCopiesThePoseOrStaysWithoutOne) {
    GameObject& pose = world().createObject("Pose");
    pose.transform().setPosition({3, 4, 5});
    cameraObject->transform().setPosition({9, 9, 9});
    // Fixed mode must work without a target. With no pose either, the camera keeps the position it
    // was given.
    cam->target = nullptr;
    start(CameraController::Mode::Fixed);
    world().frame();
    EXPECT_EQ(cameraObject->transform().position(), (Vec3{9, 9, 9}));
    // Assigned while the mode is already running, which shows that the pose is looked up as frames
    // run and not just at start.
    cam->targetFixedPosition = &pose;
    world().frame();
    EXPECT_EQ(cameraObject->transform().position(), (Vec3{3, 4, 5}));
}

TEST_F(CameraControllerTest, ThreeModeKeyPressesReturnToTheStartingMode) {
    start(CameraController::Mode::SmoothFollow);
    for (int i = 0; i < 3; ++i) {
        // Press and release each get a frame of their own, so every pass is a new key press and
        // moves on by one mode. Three presses go round the three modes.
        world().input().queueKey("c", true);
        world().frame();
        world().input().queueKey("c", false);
        world().frame();
    }
    EXPECT_EQ(cam->mode, CameraController::Mode::SmoothFollow);
    cam->ChangeCamera();
    EXPECT_EQ(cam->mode, CameraController::Mode::MouseOrbit);
}

TEST_F(CameraControllerTest, ResetCamToForwardPutsTheCameraBehindTheTarget) {
    targetObject->transform().setPosition({1, 0, 1});
    // A pitch of 30 and a yaw of 90 make sure the zeros expected below come from the reset and not
    // from the starting pose.
    cameraObject->transform().setEulerAngles({30, 90, 0});
    start(CameraController::Mode::MouseOrbit);
    cam->ResetCamToForward();
    const Vec3 p = cameraObject->transform().position();
    EXPECT_NEAR(p.x, 1, 1e-4);
    // The target is at z = 1 and faces +z, so a distance of 10 behind it gives 1 - 10 = -9. The
    // camera is there without a frame being run.
    EXPECT_NEAR(p.z, -9, 1e-4);
    EXPECT_NEAR(cam->orbitYaw(), 0, 1e-3);
    EXPECT_NEAR(cam->orbitPitch(), 0, 1e-3);
}

}  // namespace
}  // namespace fw::test
