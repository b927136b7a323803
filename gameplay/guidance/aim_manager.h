#pragma once
// A crosshair on its own object (with a RectTransform): at start it records the horizontal
// part's local position, its own height, the camera's Euler angles and its image (its own
// Image, else the horizontal part's); every frame aimPosition is its centre on the screen in
// whole pixels. TargetDetect colours the image red or white.

#include "platform/base/math.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/render/camera.h"
#include "platform/core/ui/image.h"

class Aim_Manager : public fw::Component {
  public:
    fw::ObjectRef verticalAim;
    fw::ObjectRef horizontalAim;
    fw::Ref<fw::Camera> mainCamera;
    fw::ObjectRef aimCanvas;
    float UpperLimit = 80;
    float LowerLimit = -50;
    bool hasTarget = false;
    fw::Vec3 aimPosition{};       // Own.
    fw::Ref<fw::Image> aimImage;  // Own.
    fw::Vec3 startPos_HorizontalAim{};
    fw::ObjectRef cacheTransform;
    float heightY = 0;
    fw::Vec3 startAngle{};
    float angleDifference = 0;
    float increment = 0;

    void onStart() override;
    void onUpdate() override;

    void TargetDetect(bool detected);  // Image red when detected, white otherwise.
};
