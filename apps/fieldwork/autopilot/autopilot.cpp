/*
 * Turns what the level needs into one frame of input at a time. Each step() refreshes the vehicle
 * list, stores the driven one in current_ and passes the need to act(), whose branches call
 * ensure() to get the right machine; while ensure() returns false, the frame has already been
 * spent on one move towards it. Driving goes through followPath(), which loads the shared follower
 * when its key changes, and then drive(), which turns the follower's command into axis values.
 * Taps and Mount presses set cooldown_, so the vehicle stands still for a few frames before the
 * game's state is acted on again.
 */
#include "apps/fieldwork/autopilot/autopilot.h"

#include <algorithm>
#include <cmath>

#include "apps/fieldwork/autopilot/registry_read.h"
#include "platform/core/physics_components.h"
#include "platform/core/ui/button.h"
#include "platform/core/ui/event_system.h"
#include "platform/core/ui/graphic.h"
#include "platform/core/ui/rect_transform.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/vehicle/vehicle_controller.h"

namespace fw::autopilot {

namespace {

constexpr const char* kMount = "Mount";
constexpr const char* kVertical = "Vertical";
constexpr const char* kHorizontal = "Horizontal";
constexpr int kAfterButton = 3;      // Frames to let a tap or a press take effect.
constexpr double kFieldSetup = 0.6;  // Game seconds before the scripts set up their fields.
constexpr float kTransitSpeed = 10;  // m/s between places.
constexpr float kWorkSpeed = 7;      // m/s along a lane.
constexpr float kApproachSpeed = 4;  // m/s into an implement's or destination's volume.
constexpr int kMaxReplans = 12;      // Fresh plans over the leftovers of one field.
constexpr double kStuckAfter = 2.5;  // Game seconds with no progress before backing off.
// Game seconds of reversing once the vehicle counts as stuck.
constexpr double kRecoverFor = 1.2;

// Drops the height: from here on a Vec2 is a point on the ground whose y holds the world z.
Vec2 ground(Vec3 p) {
    return {p.x, p.z};
}

Component* levelManager(World& world) {
    return firstOfType(world, GameClass::LevelManager);
}

// The live, enabled work volume under a vehicle: the lowered implement's or header's.
Component* activeWorkVolume(const GameObject& vehicle) {
    return componentBelow(vehicle, GameClass::FarmingTrigger, false);
}

// A null `arg` accepts a binding of `op` with whatever argument it carries. Otherwise both
// arguments have to be numbers and equal, so a binding with a non-numeric argument does not match.
bool hasBinding(const Button& b, GameOp op, const Value* arg) {
    for (const Binding& binding : b.onClick) {
        if (binding.op != nameOf(op)) continue;
        if (!arg) return true;
        if (binding.arg.isNumber() && arg->isNumber() && binding.arg.number() == arg->number())
            return true;
    }
    return false;
}

// Climbs the parents starting with `o` itself, so an object counts as below itself. A null `o`
// gives false.
bool isBelow(const GameObject* o, const GameObject& ancestor) {
    for (const Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == &ancestor) return true;
    return false;
}

}  // namespace

Autopilot::Autopilot(World& world) : world_(world) {}

Autopilot::~Autopilot() {
    world_.input().clearAxisOverride(kVertical);
    world_.input().clearAxisOverride(kHorizontal);
    // The release of Mount is normally queued by the step() after the press. No further step comes
    // here, so a press still held is let go now.
    if (mountHeld_) world_.input().queueVirtualButton(kMount, false);
}

bool Autopilot::tap(Button& button) {
    if (!button.isInteractable()) return false;
    EventSystem* events = EventSystem::current();
    auto* rect = button.getComponent<RectTransform>();
    if (events && rect) {
        Rect r = rect->rect();
        Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
        // An empty rectangle has no centre to point at, so it drops through to click(), as does a
        // centre where the raycast hits nothing.
        if (r.width > 0 && r.height > 0) {
            Graphic* hit = EventSystem::raycast(centre);
            if (hit) {
                // The hit may be a child of the button, such as its label, or a graphic on an
                // object the button sits under. Both count as the button; a hit elsewhere in the
                // hierarchy refuses the tap.
                if (!isBelow(&hit->gameObject(), button.gameObject()) &&
                    !isBelow(&button.gameObject(), hit->gameObject()))
                    return false;
                return events->pointerClick(centre);
            }
        }
    }
    return button.click();
}

// Uses the same hierarchy test as tap(). The result is also empty without an EventSystem, without
// a RectTransform or when nothing is hit, so an empty path does not promise that a tap would fire.
std::string Autopilot::coveredBy(Button& button) {
    auto* rect = button.getComponent<RectTransform>();
    if (!EventSystem::current() || !rect) return {};
    Rect r = rect->rect();
    Graphic* hit = EventSystem::raycast({r.x + r.width / 2, r.y + r.height / 2});
    if (!hit || isBelow(&hit->gameObject(), button.gameObject()) ||
        isBelow(&button.gameObject(), hit->gameObject()))
        return {};
    return hit->gameObject().path();
}

std::vector<Autopilot::Vehicle> Autopilot::vehicles() const {
    std::vector<Vehicle> out;
    Component* manager = levelManager(world_);
    if (!manager) return out;
    for (const Value& v : asList(readField(*manager, GameField::PlayerVehicles))) {
        Vehicle vehicle;
        vehicle.object = asObject(v);
        if (vehicle.object) {
            vehicle.machinery = componentOn(*vehicle.object, GameClass::FarmingMachinery);
            vehicle.controller = vehicle.object->getComponent<VehicleController>();
        }
        if (vehicle.machinery) {
            vehicle.type = machineFrom(readField(*vehicle.machinery, GameField::MachineType));
            vehicle.mounted = asBool(readField(*vehicle.machinery, GameField::IsMounted));
            vehicle.ready = asBool(readField(*vehicle.machinery, GameField::IsReady));
        }
        // Entries without an object or machinery are kept with their defaults. Positions here must
        // match the game's own list, because switchTo() compares an index with the argument of a
        // CycleVehicles binding.
        out.push_back(vehicle);
    }
    return out;
}

// The first vehicle that accepts control and is active in the scene, or -1 when there is none,
// which step() turns into an empty current_.
int Autopilot::drivenIndex(const std::vector<Vehicle>& all) const {
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].controller && all[i].controller->canControl && all[i].object &&
            all[i].object->activeInHierarchy())
            return static_cast<int>(i);
    return -1;
}

void Autopilot::step() {
    Input& input = world_.input();
    // Queues the release before any early return below, so a press lasts from one step to the next
    // even if the game is paused in between.
    if (mountHeld_) {
        input.queueVirtualButton(kMount, false);
        mountHeld_ = false;
    }
    // The objective panel waits for its OK whatever else has set the time scale meanwhile.
    if (confirmObjectivePanel()) {
        activity_ = "confirm the objective panel";
        cooldown_ = kAfterButton;
        return applyAxes(0, 0);
    }
    // Returns before the cooldown is counted, so frames spent paused do not use it up.
    if (world_.time().timeScale <= 0) return applyAxes(0, 0);
    auto all = vehicles();
    int driven = drivenIndex(all);
    current_ = driven >= 0 ? all[static_cast<std::size_t>(driven)] : Vehicle{};
    // With kAfterButton at 3, the next three running steps stand still (3 to 2, 2 to 1, 1 to 0)
    // and the fourth acts. current_ is refreshed above even while waiting.
    if (cooldown_ > 0) {
        --cooldown_;
        applyAxes(0, 0);
        return;
    }
    // An early need could be read from fields the scripts have not filled yet, and without a
    // driven vehicle there is nothing to steer.
    if (world_.time().timeSinceLevelLoad() < kFieldSetup || !current_.object) {
        idle();
        return;
    }
    act(readNeed(world_, liveScript(world_)));
}

// Returns true only when a tap fired, so a panel whose button refuses does not hold up the rest of
// step().
bool Autopilot::confirmObjectivePanel() {
    Component* changer = firstOfType(world_, GameClass::LevelChanger);
    if (!changer) return false;
    auto panels = asList(readField(*changer, GameField::Panels));
    // Index 8 needs a list of at least nine panels; a shorter one is treated as having no panel to
    // confirm.
    GameObject* panel = panels.size() > 8 ? asObject(panels[8]) : nullptr;
    if (!panel || !panel->activeInHierarchy()) return false;
    Button* fallback = nullptr;
    for (Button* b : panel->getComponentsInChildren<Button>()) {
        if (!b->isLive()) continue;
        // The first live button bound to the operation decides the result, even if its tap is
        // refused. The fallback, the first live button of the panel, is used when no live button
        // has that binding.
        if (hasBinding(*b, GameOp::ConfirmObjective, nullptr)) return tap(*b);
        if (!fallback) fallback = b;
    }
    return fallback && tap(*fallback);
}

void Autopilot::idle() {
    applyAxes(0, 0);
}

void Autopilot::act(const LevelNeed& need) {
    switch (need.kind) {
        case LevelNeed::Kind::Wait:
            activity_ = "wait (" + need.why + ")";
            idle();
            return;
        case LevelNeed::Kind::Have:
            activity_ = "take the machine (" + need.why + ")";
            // On false, ensure() has already set this frame's axes, perhaps to drive, and idling
            // would cancel that. On true it has left them alone, so they are zeroed here.
            if (ensure(need.machine, need.vehicle, false)) idle();
            return;
        case LevelNeed::Kind::Work:
            work(need);
            return;
        case LevelNeed::Kind::Deliver:
            deliver(need);
            return;
    }
}

// Needs both the machine's ready flag and a live work volume, since planLanesFor() measures that
// volume.
bool Autopilot::lowered(const Vehicle& v) const {
    return v.ready && v.object && activeWorkVolume(*v.object);
}

// Takes at most one action per call and returns true only when nothing is left to do, so callers
// repeat it every step. The order matters: first the right vehicle, then removal of a wrong
// implement, then fetching and mounting the right one, then lowering it.
bool Autopilot::ensure(Machine m, GameObject* which, bool wantLowered) {
    auto all = vehicles();
    int driven = drivenIndex(all);
    int want = -1;
    for (std::size_t i = 0; i < all.size() && want < 0; ++i) {
        // A given `which` decides alone. Otherwise a harvester has to match by type, being a
        // vehicle of its own, while for other machines the first vehicle with machinery that is
        // not a harvester will do, whatever it carries now.
        bool fits = which            ? all[i].object == which
                    : isHarvester(m) ? all[i].type == m
                                     : all[i].machinery && !isHarvester(all[i].type);
        if (fits) want = static_cast<int>(i);
    }
    // Machine::None accepts whatever is being driven. With no driven vehicle this gives -1, which
    // the next test turns into idling.
    if (m == Machine::None) want = driven;
    if (want < 0) {
        activity_ = "no vehicle can be the machine";
        idle();
        return false;
    }
    // False even if the tap fired, because the change of vehicle can only be seen by reading the
    // list again in a later step.
    if (want != driven) return switchTo(want), false;
    const Vehicle& v = all[static_cast<std::size_t>(want)];
    if (m == Machine::None) return true;
    if (isHarvester(m)) {
        if (wantLowered && !lowered(v)) return pressButtonFor(GameOp::ActivateMachine), false;
        return true;
    }
    // Tractor means one with nothing mounted, so an implement still attached is dropped first.
    if (m == Machine::Tractor) {
        if (v.mounted) pressMount();
        return !v.mounted;
    }
    // While an implement is mounted, the vehicle's own type is compared with the implement wanted.
    // A trolley is accepted without being lowered.
    if (v.mounted && v.type == m) {
        if (wantLowered && m != Machine::Trolley && !lowered(v))
            return pressButtonFor(GameOp::ActivateMachine), false;
        return true;
    }
    if (v.mounted) {
        // Dropping inside another implement's volume would also ask that one to mount.
        for (Component* part : liveOfType(world_, GameClass::FarmingMachineryPart)) {
            if (asBool(readField(*part, GameField::InTrigger)) &&
                asObject(readField(*part, GameField::EnterTransform)) == v.object) {
                activity_ = "leave an implement's volume before dropping";
                Vec2 away = ground(v.object->transform().position() +
                                   v.object->transform().forward() * 8.0f);
                // The key stays "leave", so the point is fixed when first computed instead of
                // sliding ahead with the vehicle. From z = 20 facing +z it is z = 28, unless the
                // bounds cut it short.
                driveTo(away, "leave", 1);
                drive(kApproachSpeed);
                return false;
            }
        }
        activity_ = "drop the implement";
        // Mount is held back until the vehicle has slowed to 0.5 m/s or less; until then idle()
        // lets it come to rest.
        if (v.controller && std::abs(v.controller->speed()) > 0.5f) return idle(), false;
        pressMount();
        return false;
    }
    Component* manager = levelManager(world_);
    auto tools =
        manager ? asList(readField(*manager, GameField::PlayerTools)) : std::vector<Value>{};
    int slot = toolSlot(m);
    // A negative slot or one past the end of the list gives no tool, which is handled below like
    // one that is not active.
    GameObject* tool = slot >= 0 && static_cast<std::size_t>(slot) < tools.size()
                           ? asObject(tools[static_cast<std::size_t>(slot)])
                           : nullptr;
    Component* part = tool ? componentOn(*tool, GameClass::FarmingMachineryPart) : nullptr;
    if (!tool || !part || !tool->activeInHierarchy()) {
        activity_ = "the implement is not in the world";
        idle();
        return false;
    }
    activity_ = "fetch " + tool->name();
    // Both conditions are needed: the implement has something in its volume, and that something is
    // the vehicle being driven, not another one parked there.
    if (asBool(readField(*part, GameField::InTrigger)) &&
        asObject(readField(*part, GameField::EnterTransform)) == v.object) {
        if (v.controller && std::abs(v.controller->speed()) > 0.5f) return idle(), false;
        pressMount();
        return false;
    }
    // The small arrival radius sends the vehicle to the implement's origin instead of stopping at
    // its edge, so that the volume test above can take over on the way.
    driveTo(ground(tool->transform().position()), "tool " + tool->name(), 0.3f);
    drive(kTransitSpeed);
    return false;
}

// Looks for a button whose CycleVehicles argument equals `index` and tries each match until a tap
// fires. When the fallback opens the switcher instead, the vehicle has not changed yet; ensure()
// calls this again after the cooldown to make the choice.
bool Autopilot::switchTo(int index) {
    activity_ = "switch to vehicle " + std::to_string(index);
    applyAxes(0, 0);
    const Value arg(index);
    auto buttons = world_.componentsOfType(Registry::get().of<Button>(), true);
    for (Component* c : buttons) {
        auto* b = static_cast<Button*>(c);
        if (hasBinding(*b, GameOp::CycleVehicles, &arg) && tap(*b)) {
            cooldown_ = kAfterButton;
            return true;
        }
    }
    // The choices may sit behind the switcher: open it first.
    Component* hud = firstOfType(world_, GameClass::HudController);
    GameObject* switcher = hud ? asObject(readField(*hud, GameField::ChangeVehicle)) : nullptr;
    if (Button* b = switcher ? switcher->getComponent<Button>() : nullptr) {
        if (b->isLive() && tap(*b)) {
            cooldown_ = kAfterButton;
            return true;
        }
    }
    activity_ += ": no switcher button";
    return false;
}

// Queues only the press; the next step() queues the release. The same button mounts and drops, so
// the cooldown matters: a second press before the game has updated its state could undo the first.
void Autopilot::pressMount() {
    world_.input().queueVirtualButton(kMount, true);
    mountHeld_ = true;
    cooldown_ = kAfterButton;
    applyAxes(0, 0);
}

// Tries the buttons bound to `op` until one tap fires. On failure activity_ names what covers the
// last one tried, if anything does.
bool Autopilot::pressButtonFor(GameOp op) {
    applyAxes(0, 0);
    auto buttons = world_.componentsOfType(Registry::get().of<Button>(), true);
    std::string cover;
    for (Component* c : buttons) {
        auto* b = static_cast<Button*>(c);
        if (!hasBinding(*b, op, nullptr)) continue;
        if (tap(*b)) {
            cooldown_ = kAfterButton;
            return true;
        }
        cover = coveredBy(*b);
    }
    std::string name(nameOf(op));
    activity_ = "no live button for " + name;
    if (!cover.empty()) activity_ = "the button for " + name + " is covered by " + cover;
    return false;
}

// Picks a field, makes sure of the machine for it and follows one lane of the plan per call. The
// plan lasts across steps and is rebuilt when the field or machine changes or its lanes run out.
void Autopilot::work(const LevelNeed& need) {
    const FieldGoal* goal = nullptr;
    Machine machine = Machine::None;
    for (const FieldGoal& g : need.fields) {
        Machine m = machineForField(toDisplay(readField(*g.field, GameField::CropStatus)),
                                    toDisplay(readField(*g.field, GameField::FarmType)));
        if (m == Machine::None) continue;
        // The first workable field is the default, but one that suits the machine in use replaces
        // it and ends the search. If the first field needs a plough and the second the seeder
        // already mounted, the second is chosen and no implement is changed.
        if (!goal || m == current_.type) goal = &g, machine = m;
        if (m == current_.type) break;
    }
    if (!goal) {
        activity_ = "no field can be worked (" + need.why + ")";
        idle();
        return;
    }
    GameObject& field = goal->field->gameObject();
    if (!ensure(machine, nullptr, true)) return;
    bool fresh = planField_ != field.id() || planMachine_ != machine;
    if (fresh) replans_ = 0;
    // Running out of lanes leads to a new plan over the tiles still workable. The first plan
    // counts too, so a field and machine get at most 12 in a row. A failed attempt records
    // nothing.
    if (fresh || lane_ >= lanes_.size()) {
        if (replans_ >= kMaxReplans || !planLanesFor(*goal->field, current_)) {
            activity_ = "no workable tiles left on " + field.name();
            idle();
            return;
        }
        planField_ = field.id();
        planMachine_ = machine;
        ++replans_;
    }
    const Lane& lane = lanes_[lane_];
    // The plan number is part of the key, so lane 0 of a new plan is not mistaken for lane 0 of
    // the one before.
    std::string key = "lane " + std::to_string(replans_) + "." + std::to_string(lane_);
    activity_ = "work " + field.name() + ", lane " + std::to_string(lane_ + 1) + " of " +
                std::to_string(lanes_.size());
    followPath({clampToBounds(lane.start), clampToBounds(lane.end)}, key, 1.0f);
    drive(kWorkSpeed);
    // drive() has already idled in the step that finishes a lane; the next step loads the
    // following lane under its new key.
    if (follower_.finished()) ++lane_;
}

// Rebuilds lanes_ from the tiles that can still be worked, then shifts each lane so that the work
// volume, not the vehicle's origin, passes over them. Returns false when no tile or vehicle is
// left or the planner yields no lane.
bool Autopilot::planLanesFor(Component& field, const Vehicle& v) {
    std::vector<Vec2> tiles;
    float tileHalf = 0.5f;
    for (GameObject* child : field.gameObject().transform().children()) {
        Component* crop = componentOn(*child, GameClass::CropEntity);
        // A tile counts while its crop component is enabled, its object is active and its
        // collider, if it has one, is enabled.
        if (!crop || !crop->enabled() || !child->activeInHierarchy()) continue;
        auto* box = child->getComponent<BoxCollider>();
        if (box && !box->enabled()) continue;
        if (box) {
            Vec3 s = child->transform().lossyScale();
            // Half the longer side in world units. Each tile overwrites the value, so the last one
            // stands for all and tiles are taken to be of equal size.
            tileHalf = std::max(box->size.x * std::abs(s.x), box->size.z * std::abs(s.z)) / 2;
        }
        tiles.push_back(ground(child->transform().position()));
    }
    if (tiles.empty() || !v.object) return false;

    // Where the work volume sits on the vehicle, and how wide it is across it.
    const Transform& body = v.object->transform();
    // Without a measurable volume, the plan assumes one 2 wide and 1 long, centred on the vehicle.
    float width = 2, length = 1, dx = 0, dz = 0;
    if (Component* volume = activeWorkVolume(*v.object)) {
        auto* box = volume->gameObject().getComponent<BoxCollider>();
        if (!box) box = volume->gameObject().getComponentInChildren<BoxCollider>();
        if (box) {
            const Transform& t = box->gameObject().transform();
            Vec3 s = t.lossyScale();
            width = box->size.x * std::abs(s.x);
            length = box->size.z * std::abs(s.z);
            // The volume's centre relative to the vehicle, split along its own axes: dx is
            // positive to the right, dz negative behind.
            Vec3 c = t.transformPoint(box->center) - body.position();
            dx = dot(c, body.right());
            dz = dot(c, body.forward());
        }
    }
    LanePlan plan;
    plan.direction = longerAxis(tiles);
    // Takes 85% of the volume's width, so neighbouring passes overlap, plus half a tile. A 3 m
    // volume over 1 m tiles gives 3 * 0.85 + 0.5 = 3.05.
    plan.width = std::max(0.5f, width * 0.85f + tileHalf);
    // Extra run that grows with the turning circle, giving the vehicle room to line up. A turn
    // radius of 4 and a half tile of 0.5 give 10.5.
    plan.lead = follower_.tuning().turnRadius * 2.5f + tileHalf;
    lanes_ = planLanes(tiles, plan, ground(body.position()));
    for (Lane& lane : lanes_) {
        Vec2 d{lane.end.x - lane.start.x, lane.end.y - lane.start.y};
        float l = std::sqrt(d.x * d.x + d.y * d.y);
        // A lane this short has no usable direction and stays unshifted, which also avoids
        // dividing by zero.
        if (l < 1e-4f) continue;
        d = {d.x / l, d.y / l};
        Vec2 right{d.y, -d.x};
        // The vehicle runs beside the lane so that its volume runs on it, and on past the
        // last tile until the volume has crossed it.
        float tail = std::max(0.0f, -dz) + length / 2 + tileHalf;
        // With dx = 0.5, dz = -2, length 1 and tileHalf 0.5, tail is 2 + 0.5 + 0.5 = 3. A lane
        // from (10, 0) to (10, 20) has right = (1, 0) and becomes (9.5, 0) to (9.5, 23). A volume
        // ahead of the vehicle adds nothing for dz.
        lane.start = {lane.start.x - right.x * dx, lane.start.y - right.y * dx};
        lane.end = {lane.end.x - right.x * dx + d.x * tail, lane.end.y - right.y * dx + d.y * tail};
    }
    lane_ = 0;
    // Forces the next followPath() to load the new lane whatever key was in use.
    pathKey_.clear();
    return !lanes_.empty();
}

void Autopilot::deliver(const LevelNeed& need) {
    activity_ = "deliver to " + need.destination->name() + " (" + need.why + ")";
    if (!ensure(need.machine, nullptr, false)) return;
    Vec2 target = ground(need.destination->transform().position());
    Pose2 p = pose();
    // Through the middle and on, so the vehicle keeps going until the volume registers it.
    Vec2 d{target.x - p.position.x, target.y - p.position.y};
    // The floor keeps the division below defined when the vehicle stands exactly on the target.
    float l = std::max(std::sqrt(d.x * d.x + d.y * d.y), 1e-3f);
    Vec2 beyond{target.x + d.x / l * 6, target.y + d.y / l * 6};
    // A finished path with the destination still needed means the pass did not register, so the
    // key is dropped and a new approach is loaded from the present position.
    if (follower_.finished()) pathKey_.clear();
    followPath({target, clampToBounds(beyond)}, "deliver " + need.destination->name(), 1);
    drive(l < 8 ? kApproachSpeed : kTransitSpeed);
}

void Autopilot::driveTo(Vec2 point, const std::string& key, float arrive) {
    followPath({clampToBounds(point)}, key, arrive);
}

// The key, not the points, identifies a path. Points passed under the current key are ignored,
// which lets callers recompute them every step without restarting the follower; to change course,
// use another key or clear pathKey_.
void Autopilot::followPath(std::vector<Vec2> points, const std::string& key, float arrive) {
    if (key == pathKey_) return;
    pathKey_ = key;
    follower_.tuning().arriveRadius = arrive;
    follower_.setPath(std::move(points));
}

Pose2 Autopilot::pose() const {
    Pose2 p;
    if (!current_.object) return p;
    const Transform& t = current_.object->transform();
    p.position = ground(t.position());
    Vec3 f = t.forward();
    float l = std::sqrt(f.x * f.x + f.z * f.z);
    // A vehicle pointing almost straight up or down has no heading on the ground, so +z is used
    // instead of dividing by nearly zero.
    p.heading = l > 1e-5f ? Vec2{f.x / l, f.z / l} : Vec2{0, 1};
    return p;
}

Vec2 Autopilot::clampToBounds(Vec2 p) const {
    const VehicleController* c = current_.controller;
    if (!c || !c->hasBounds()) return p;
    constexpr float kMargin = 1.5f;
    // Keeps targets 1.5 m inside the bounds: with a maximum x of 50, a target at 60 becomes 48.5.
    // std::clamp requires low <= high, so the bounds must span at least 3 m each way.
    return {std::clamp(p.x, c->boundsMin.x + kMargin, c->boundsMax.x - kMargin),
            std::clamp(p.y, c->boundsMin.y + kMargin, c->boundsMax.y - kMargin)};
}

// Follows the loaded path for one frame at no more than `cap` m/s. followPath() has to come first,
// as the end of the path is read below.
void Autopilot::drive(float cap) {
    VehicleController* c = current_.controller;
    if (!c) return idle();
    // Radius of the tightest turn, from wheelbase and steering angle: 2.5 m and 30 degrees give
    // 2.5 / 0.577, about 4.3 m. The floor limits the radius to 20 wheelbases when the angle is
    // close to zero.
    follower_.tuning().turnRadius =
        c->wheelBase / std::max(0.05f, std::tan(c->maxSteerAngle * 3.14159265f / 180));
    Pose2 p = pose();
    double now = world_.time().time;
    // A gap of more than 0.1 s since the last call means the vehicle was standing on purpose, for
    // a cooldown or a press, so that time must not count as being stuck.
    if (now - lastDrive_ > 0.1) stuckFrom_ = p.position, stuckSince_ = now;
    lastDrive_ = now;
    if (now < recoverUntil_) return applyAxes(-0.6f, recoverSteer_);

    DriveCommand cmd = follower_.update(p);
    // Clearing the key lets the same key load a path again, for instance when a tool was reached
    // but not entered.
    if (follower_.finished()) {
        pathKey_.clear();
        return idle();
    }
    const auto& path = follower_.path();
    Vec2 end = path.back();
    float toEnd = std::hypot(end.x - p.position.x, end.y - p.position.y);
    // Slows over the last 10 m: at cap 10 and full throttle, 6 m from the end asks for 6 m/s. From
    // 3.5 m inwards the factor stays at 0.35, so the vehicle still reaches the end.
    float want = cmd.throttle * cap * std::clamp(toEnd / 10.0f, 0.35f, 1.0f);
    if (std::abs(cmd.steer) > 0.6f) want = std::clamp(want, -kApproachSpeed, kApproachSpeed);
    // Throttle follows the speed error: wanting 6 at 5.5 m/s gives 0.4, and an error of 1.25 m/s
    // or more gives full throttle or full reverse.
    float throttle = std::clamp((want - c->speed()) * 0.8f, -1.0f, 1.0f);

    // No headway for a while although driving: back off on the other lock.
    float moved = std::hypot(p.position.x - stuckFrom_.x, p.position.y - stuckFrom_.y);
    if (moved > 0.5f) {
        stuckFrom_ = p.position;
        stuckSince_ = now;
    } else if (now - stuckSince_ > kStuckAfter) {
        recoverUntil_ = now + kRecoverFor;
        recoverSteer_ = cmd.steer >= 0 ? -1.0f : 1.0f;
        // Set to the end of the recovery so that reversing does not count as being stuck. Stuck at
        // 10 s, it reverses until 11.2 and can trigger again only after 13.7.
        stuckSince_ = now + kRecoverFor;
        // Makes the caller's next followPath() load its path afresh, since the follower's progress
        // may not fit the position after reversing.
        pathKey_.clear();
    }
    applyAxes(throttle, cmd.steer);
}

void Autopilot::applyAxes(float throttle, float steer) {
    Input& input = world_.input();
    input.setAxisOverride(kVertical, throttle);
    input.setAxisOverride(kHorizontal, steer);
}

}  // namespace fw::autopilot
