#pragma once
// The autopilot: plays the loaded GamePlay level with the player's inputs only. Between two
// frames, step() reads the game (level manager, objective script, fields, implements,
// destinations, vehicle poses) and sets this frame's input: the "Vertical" and "Horizontal"
// axes through input overrides, the on-screen button "Mount", taps on UI buttons (the
// objective panel's OK, the vehicle switcher, the machine button). It never writes game state.
//
// One way for every level: find what the level needs (level_needs.h); take the vehicle it needs
// with the switcher; drive the tractor into the implement's volume and press Mount, dropping
// another implement first; press the machine button until the implement is lowered; work the
// field in passes over its remaining workable tiles (lane_planner.h), steered by pure pursuit
// (pursuit.h) with the work volume, not the vehicle, on each lane; drive into destinations.
//
// A tap goes through the EventSystem at the button's centre when the scene has one and the
// button is what a pointer there hits; a button hidden behind another element (an ad overlay)
// is not tapped. Without an EventSystem, or for a button with no raycast target, the button is
// clicked as the harness's `click` does.

#include <string>
#include <vector>

#include "apps/fieldwork/autopilot/game_names.h"
#include "apps/fieldwork/autopilot/lane_planner.h"
#include "apps/fieldwork/autopilot/level_needs.h"
#include "apps/fieldwork/autopilot/pursuit.h"
#include "platform/core/handle.h"

namespace fw {
class World;
class Button;
class VehicleController;
}  // namespace fw

namespace fw::autopilot {

class Autopilot {
  public:
    explicit Autopilot(World& world);
    Autopilot(const Autopilot&) = delete;
    Autopilot& operator=(const Autopilot&) = delete;
    ~Autopilot();  // Releases the axes it overrides.

    // Sets the input for the next frame; call once between two frames.
    void step();
    // What it is doing, for reports ("work Field_Wheat with Plowing_Machine, lane 3 of 7").
    const std::string& activity() const { return activity_; }

    // Taps `button` as a player would (see the class comment); whether it fired.
    static bool tap(Button& button);
    // The path of what covers the button's centre for a pointer, or empty when nothing does.
    static std::string coveredBy(Button& button);

  private:
    struct Vehicle {
        GameObject* object = nullptr;
        Component* machinery = nullptr;
        VehicleController* controller = nullptr;
        Machine type = Machine::None;
        bool mounted = false;
        bool ready = false;
    };

    std::vector<Vehicle> vehicles() const;
    int drivenIndex(const std::vector<Vehicle>& all) const;
    bool confirmObjectivePanel();
    void idle();
    void act(const LevelNeed& need);
    // The driven vehicle is `m` (lowered when asked); otherwise takes one step towards it.
    bool ensure(Machine m, GameObject* which, bool lowered);
    bool switchTo(int index);
    bool lowered(const Vehicle& v) const;
    void pressMount();
    bool pressButtonFor(GameOp op);
    void work(const LevelNeed& need);
    void deliver(const LevelNeed& need);
    bool planLanesFor(Component& field, const Vehicle& v);
    void driveTo(Vec2 point, const std::string& key, float arrive);
    void followPath(std::vector<Vec2> points, const std::string& key, float arrive);
    void drive(float cap);
    void applyAxes(float throttle, float steer);
    Pose2 pose() const;
    Vec2 clampToBounds(Vec2 p) const;

    World& world_;
    PathFollower follower_;
    std::string pathKey_;
    int cooldown_ = 0;
    bool mountHeld_ = false;
    Vehicle current_;

    SlotId planField_;
    Machine planMachine_ = Machine::None;
    std::vector<Lane> lanes_;
    std::size_t lane_ = 0;
    int replans_ = 0;

    Vec2 stuckFrom_;
    double stuckSince_ = 0;
    double lastDrive_ = -1;
    double recoverUntil_ = -1;
    float recoverSteer_ = 0;

    std::string activity_;
};

}  // namespace fw::autopilot
