/*
 * Records a crosshair's starting values once, then recomputes its centre every frame and recolours
 * its image on request. onStart fills aimImage, which TargetDetect colours later; a call that
 * finds no image changes nothing.
 */
#include "gameplay/guidance/aim_manager.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/register.h"
#include "platform/core/ui/rect_transform.h"

FW_REGISTER(Aim_Manager, "Aim_Manager") {
    r.field("verticalAim", &Aim_Manager::verticalAim);
    r.field("horizontalAim", &Aim_Manager::horizontalAim);
    r.field("mainCamera", &Aim_Manager::mainCamera);
    r.field("aimCanvas", &Aim_Manager::aimCanvas);
    r.field("UpperLimit", &Aim_Manager::UpperLimit);
    r.field("LowerLimit", &Aim_Manager::LowerLimit);
    r.field("hasTarget", &Aim_Manager::hasTarget);
    r.field("aimPosition", &Aim_Manager::aimPosition);
    r.field("aimImage", &Aim_Manager::aimImage);
    r.field("startPos_HorizontalAim", &Aim_Manager::startPos_HorizontalAim);
    r.field("cacheTransform", &Aim_Manager::cacheTransform);
    r.field("heightY", &Aim_Manager::heightY);
    r.field("startAngle", &Aim_Manager::startAngle);
    r.field("angleDifference", &Aim_Manager::angleDifference);
    r.field("increment", &Aim_Manager::increment);
    r.op("TargetDetect", &Aim_Manager::TargetDetect);
}

void Aim_Manager::onStart() {
    cacheTransform = gameObject().ref();
    fw::GameObject* horizontal = horizontalAim.get();
    if (horizontal) startPos_HorizontalAim = horizontal->transform().localPosition();
    // Without a RectTransform heightY keeps its value; likewise startAngle keeps its value when no
    // camera is set.
    if (auto* rect = getComponent<fw::RectTransform>()) heightY = rect->size().y;
    if (fw::Camera* camera = mainCamera.get()) startAngle = camera->transform().eulerAngles();
    aimImage = getComponent<fw::Image>();
    if (!aimImage && horizontal) aimImage = horizontal->getComponent<fw::Image>();
}

void Aim_Manager::onUpdate() {
    fw::Vec2 point{transform().position().x, transform().position().y};
    // The transform's position is only the fallback for an object without a RectTransform.
    if (auto* rect = getComponent<fw::RectTransform>()) point = rect->rect().center();
    // std::round takes halves away from zero, so a centre of (100.5, 40.2) gives (101, 40). z is
    // fixed at 0.
    aimPosition = fw::Vec3{std::round(point.x), std::round(point.y), 0};
}

void Aim_Manager::TargetDetect(bool detected) {
    // The colour is the only thing this call changes; hasTarget keeps its value.
    if (fw::Image* image = aimImage.get())
        image->color = detected ? fw::Color{1, 0, 0, 1} : fw::Color{1, 1, 1, 1};
}
