/*
 * Steers the menu camera to the display position chosen by `index_`. onStart finds the orbit
 * controller once, and each update then either flies a step closer or, once near enough, gives the
 * controller its target. NextShip and PrevShip only change the index; the next update acts on it.
 */
#include "menu/ships_selection.h"

#include <cmath>

#include "gameplay/level/level_manager.h"
#include "menu/menu_camera.h"
#include "platform/core/register.h"
#include "platform/core/world.h"
#include "presentation/camera/camera_controller.h"

FW_REGISTER(ShipsSelection, "ShipsSelection") {
    r.field("cameraTransform", &ShipsSelection::cameraTransform);
    r.field("shipsPositions", &ShipsSelection::shipsPositions);
    r.field("index_", &ShipsSelection::index_);
    r.field("distance", &ShipsSelection::distance);
    r.op("NextShip", &ShipsSelection::NextShip);
    r.op("PrevShip", &ShipsSelection::PrevShip);
}

void ShipsSelection::onStart() {
    fw::GameObject* camera = cameraTransform.get();
    // Looked up only here; if it is not found, onUpdate returns early every frame.
    cameraController = camera ? camera->getComponent<CameraController>() : nullptr;
    index_ = Level_Manager::levels;
}

void ShipsSelection::onUpdate() {
    fw::GameObject* camera = cameraTransform.get();
    fw::GameObject* shown = fw::refAt(shipsPositions, index_).get();
    CameraController* controller = cameraController.get();
    if (!camera || !shown || !controller) return;
    fw::Vec3 p = shown->transform().position();
    // Rounding down ends the flight slightly early: with an orbit distance of 10, a camera 10.9
    // away measures 10 and has arrived.
    distance = std::floor(fw::distance(camera->transform().position(), p));
    if (distance > controller->orbitSettings.distance) {
        controller->setEnabled(false);
        float dt = static_cast<float>(world().time().deltaTime);
        // Scaled by frame time: a 0.02 s frame moves at most 4 units and turns by a factor of
        // 0.06.
        targetRotation = FlyCameraTowards(camera->transform(), p, 200 * dt, 3 * dt);
    } else if (fw::GameObject* selected = fw::refAt(shipsPositions, Level_Manager::vehicle).get()) {
        controller->target = selected;
    }
}

void ShipsSelection::NextShip() {
    int count = static_cast<int>(shipsPositions.size());
    // With 4 positions, index 3 becomes 4 and wraps to 0.
    index_ += 1;
    if (index_ >= count) index_ = 0;
}

void ShipsSelection::PrevShip() {
    int count = static_cast<int>(shipsPositions.size());
    // With 4 positions, index 0 becomes -1 and wraps to 3.
    index_ -= 1;
    if (index_ < 0) index_ += count;
}
