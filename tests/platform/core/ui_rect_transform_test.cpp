/*
 * Checks where UI rectangles land in screen pixels, with y growing upwards from the bottom-left
 * corner. The fixture puts a canvas in a fresh world, and its helper adds children from a row of
 * anchors, pivot, position and size. The tests then read the computed rectangle of direct
 * children, of nested ones, of ones under a canvas scaler and of ones resized by an aspect ratio
 * fitter.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/ui/canvas.h"
#include "platform/core/ui/ratio_fitter.h"
#include "platform/core/ui/rect_transform.h"
#include "platform/core/world.h"
#include "platform/device/device.h"

namespace fw {
namespace {

void expectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.width, want.width, 1e-3f);
    EXPECT_NEAR(got.height, want.height, 1e-3f);
}

struct Layout {
    const char* label;
    // The rectangle's size is the parent's span between the anchors plus `size`. `position` then
    // moves the pivot away from the matching point of that span.
    Vec2 anchorMin, anchorMax, pivot, position, size;
    Rect want;  // Screen pixels on the default 1280 x 720 screen.
};

class RectTransformTest : public ::testing::Test {
  protected:
    World world;
    GameObject& canvas = world.createObject("Canvas");
    RectTransformTest() {
        canvas.addComponent<Canvas>();
        // A canvas fills the screen whatever its own layout says.
        auto& rt = canvas.addComponent<RectTransform>();
        // If this size were used, the stretched child would come out 10 x 10 instead of 1280 x
        // 720.
        rt.sizeDelta = {10, 10};
    }
    // `want` is not read here, so tests that state their expectation separately leave it empty.
    // Callers keep the returned reference while they add further objects.
    RectTransform& element(GameObject& parent, const Layout& l) {
        GameObject& o = world.createObject(l.label, &parent);
        auto& rt = o.addComponent<RectTransform>();
        rt.anchorMin = l.anchorMin;
        rt.anchorMax = l.anchorMax;
        rt.pivot = l.pivot;
        rt.anchoredPosition = l.position;
        rt.sizeDelta = l.size;
        return rt;
    }
};

TEST_F(RectTransformTest, AnchorsAndPivotsPlaceTheRectangleInsideTheScreen) {
    // Worked example, "right column": the height is 720 - 20 = 700 and the middle pivot gives y =
    // 360 - 350 = 10. The right edge sits 4 pixels inside 1280, so x = 1276 - 60 = 1216.
    const Layout cases[] = {
        {"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1280, 720}},
        {"stretch inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20, 1260, 680}},
        {"stretch shifted", {0, 0}, {1, 1}, {0, 0}, {5, 7}, {0, 0}, {5, 7, 1280, 720}},
        {"bottom-left", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
        {"top-right", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {1170, 660, 100, 50}},
        {"centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {540, 310, 200, 100}},
        {"centre top-left pivot",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 1},
         {0, 0},
         {200, 100},
         {640, 260, 200, 100}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}, {0, 640, 1280, 80}},
        {"right column", {1, 0}, {1, 1}, {1, 0.5f}, {-4, 0}, {60, -20}, {1216, 10, 60, 700}},
    };
    for (const Layout& l : cases) {
        SCOPED_TRACE(l.label);
        expectRect(element(canvas, l).rect(), l.want);
    }
}

TEST_F(RectTransformTest, NestedRectanglesLayOutInsideTheirParent) {
    auto& panel = element(canvas, {"panel", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {}});
    auto& inner = element(panel.gameObject(),
                          {"inner", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-10, -10}, {}});
    // The panel's centre is (60, 45), and a 90 x 40 rectangle around it starts at (15, 25).
    expectRect(inner.rect(), {15, 25, 90, 40});
    // An object without a RectTransform in between does not break the chain.
    GameObject& plain = world.createObject("plain", &inner.gameObject());
    auto& corner = element(plain, {"corner", {1, 0}, {1, 0}, {1, 0}, {0, 0}, {20, 10}, {}});
    // The inner rectangle's bottom-right corner is (105, 25). The pivot puts the element's own
    // bottom-right corner there, so x = 105 - 20 = 85.
    expectRect(corner.rect(), {85, 25, 20, 10});
    // Moving the parent moves the children.
    panel.anchoredPosition = {110, 20};
    expectRect(corner.rect(), {185, 25, 20, 10});
}

TEST_F(RectTransformTest, ScalerTurnsCanvasUnitsIntoPixels) {
    auto& scaler = canvas.addComponent<CanvasScaler>();
    scaler.uiScaleMode = ScaleMode::ScaleWithScreenSize;
    // 1280 / 640 and 720 / 360 are both 2, so the matching weight cannot change the scale yet.
    scaler.referenceResolution = {640, 360};
    auto& box =
        element(canvas, {"box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {}});
    auto& full = element(canvas, {"full", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {}});
    expectRect(box.rect(), {540, 310, 200, 100});
    expectRect(box.canvasRect(), {270, 155, 100, 50});
    expectRect(full.rect(), {0, 0, 1280, 720});

    // Width says 2, height says 1: half-way matching is their geometric mean.
    scaler.referenceResolution = {640, 720};
    scaler.matchWidthOrHeight = 0.5f;
    EXPECT_NEAR(box.rect().width, 100 * std::sqrt(2.0f), 1e-3f);
    expectRect(full.rect(), {0, 0, 1280, 720});

    // Width and height ratios are now both 1, so the box keeps 100 x 50 pixels around the new
    // centre (320, 360).
    world.device().setScreenSize(640, 720);
    scaler.matchWidthOrHeight = 1;
    expectRect(box.rect(), {270, 335, 100, 50});
}

TEST_F(RectTransformTest, AspectRatioFitterAdjustsTheRectangle) {
    // The element starts as 200 x 100 in the middle of a 1280 x 720 parent. Fitting ratio 2 uses
    // the full width and 1280 / 2 = 640 of height, leaving 40 below. Enveloping with ratio 1 needs
    // 1280 of height, so y = (720 - 1280) / 2 = -280.
    struct Case {
        AspectMode mode;
        float ratio;
        Rect want;
    } cases[] = {
        {AspectMode::FitInParent, 2, {0, 40, 1280, 640}},
        {AspectMode::FitInParent, 1, {280, 0, 720, 720}},
        {AspectMode::EnvelopeParent, 1, {0, -280, 1280, 1280}},
        {AspectMode::WidthControlsHeight, 4, {540, 335, 200, 50}},
        {AspectMode::HeightControlsWidth, 0.5f, {615, 310, 50, 100}},
        {AspectMode::None, 4, {540, 310, 200, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        auto& rt = element(
            canvas, {"fit", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {}});
        auto& fitter = rt.gameObject().addComponent<AspectRatioFitter>();
        fitter.aspectMode = c.mode;
        fitter.aspectRatio = c.ratio;
        // The mode and ratio are set after the fitter was added, so a frame runs before the
        // rectangle is read.
        world.frame();
        expectRect(rt.rect(), c.want);
    }
}

}  // namespace
}  // namespace fw
