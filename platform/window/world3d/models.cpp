/*
 * Builds the whole model list in code. Each builder adds primitives to a MeshData, wraps it in a
 * part with a key, and returns a ModelDef; makeModels then joins the results into one list. Shared
 * helpers place and turn the pieces, so wheels, drawbars and crop rows follow one convention.
 * Parts with equal keys share a mesh, so equal keys must go with equal geometry. Definitions
 * without parts work through a flag or an emitter alone.
 */
#include "platform/window/world3d/models.h"

#include <cmath>
#include <numbers>

namespace fw::window::world3d {

namespace {

using gfx::MeshData;
using gfx::Paint;
using gfx::Place;

const Paint kTyre = Paint::fixed({0.07f, 0.07f, 0.07f, 1});
const Paint kRim = Paint::fixed({0.92f, 0.78f, 0.18f, 1});
const Paint kSteel = Paint::fixed({0.62f, 0.64f, 0.66f, 1});
const Paint kDark = Paint::fixed({0.16f, 0.16f, 0.17f, 1});
const Paint kGlass = Paint::fixed({0.12f, 0.18f, 0.24f, 1});
const Paint kLamp = Paint::fixed({1.0f, 0.97f, 0.75f, 1});
const Paint kWhite = Paint::fixed({0.93f, 0.93f, 0.90f, 1});

Place at(float x, float y, float z, Quat q = {}) {
    return {{x, y, z}, q};
}

// A positive angle swings +z towards +x: yaw(90) turns forward into right.
Quat yaw(float degrees) {
    return Quat::angleAxis(degrees, {0, 1, 0});
}
// A positive angle tips +y towards +z, so pitch(90) lays an upright cone down pointing forward,
// and pitch(180) turns it upside down.
Quat pitch(float degrees) {
    return Quat::angleAxis(degrees, {1, 0, 0});
}

// A tyre with a rim and spokes, so its turning shows; centred, axle along x.
MeshData wheel(float radius, float width) {
    MeshData m;
    m.cylinderX(radius, width, kTyre, {}, 14);
    // The rim and spokes are each wider than the layer before, 1.04 and 1.1 times the tyre, so
    // they stand out at its sides instead of being buried in it. Three bars through the centre, 60
    // degrees apart, read as six spokes.
    m.cylinderX(radius * 0.6f, width * 1.04f, kRim, {}, 10);
    for (int i = 0; i < 3; ++i)
        m.box({width * 1.1f, radius * 1.15f, radius * 0.14f}, kDark,
              at(0, 0, 0, pitch(60.f * float(i))));
    // Tread lugs round the tyre.
    for (int i = 0; i < 10; ++i)
        m.box({width * 0.9f, radius * 0.12f, radius * 0.22f}, kTyre,
              {pitch(36.f * float(i)) * Vec3{0, radius, 0}, pitch(36.f * float(i))});
    return m;
}

// With only a key and a mesh, the part sits at the model's origin and does not move. Scale is not
// a parameter; a caller that needs one sets it on the returned part, as addWheels does.
ModelPart part(std::string key, MeshData mesh, Vec3 pivot = {}, Motion motion = Motion::None,
               float radius = 0.5f) {
    return {std::move(key), std::move(mesh), pivot, motion, radius};
}

// Every vehicle's wheels are one unit wheel (radius 0.5, width 1) scaled, so they share a batch.
void addWheels(ModelDef& d, float radius, float width, float x, float z, Motion motion) {
    MeshData w = wheel(0.5f, 1.0f);
    // Mirrors the wheel to both sides. The pivot is one radius above the ground so the tyre just
    // touches it; only the tread lugs, which reach 1.06 radii, dip below.
    for (float side : {x, -x}) {
        ModelPart p = part("wheel", w, {side, radius, z}, motion, radius);
        // The unit wheel has diameter 1 and width 1, so the scale is simply the wanted width and
        // diameter. The tractor's rear wheel, radius 0.78 and width 0.5, gets {0.5, 1.56, 1.56}.
        // The part's radius field still holds the real 0.78, which the turn per metre driven
        // depends on.
        p.scale = {width, radius * 2, radius * 2};
        d.parts.push_back(std::move(p));
    }
}

// All the rigid pieces go into one mesh, while the wheels stay separate parts because they move on
// their own. The large rear pair only rolls; the small front pair also steers.
ModelDef tractor() {
    ModelDef d{"Tractor"};
    MeshData body;
    body.box({1.0f, 0.45f, 3.6f}, Paint::tint(0.55f), at(0, 0.75f, 0));  // Chassis.
    // The bonnet: long, low and bright at the front; the cab dark glass at the back.
    body.box({1.1f, 0.85f, 1.9f}, Paint::tint(1.25f), at(0, 1.2f, 0.95f));
    // Slightly wider than the bonnet and sunk into it: the bonnet's top is at 1.2 + 0.425 = 1.625
    // and the strip starts at 1.60, so no two faces share a plane and flicker.
    body.box({1.14f, 0.12f, 1.9f}, kWhite, at(0, 1.66f, 0.95f));
    body.box({0.6f, 0.4f, 0.06f}, kDark, at(0, 1.1f, 1.93f));  // Grille.
    body.box({0.3f, 0.22f, 0.08f}, kLamp, at(0.4f, 1.42f, 1.94f));
    body.box({0.3f, 0.22f, 0.08f}, kLamp, at(-0.4f, 1.42f, 1.94f));
    body.box({1.3f, 0.35f, 0.35f}, kRim, at(0, 0.62f, 2.05f));   // Front weight, yellow.
    body.box({1.5f, 1.35f, 1.5f}, kGlass, at(0, 1.95f, -0.8f));  // Cab.
    body.box({0.08f, 1.4f, 0.08f}, Paint::tint(0.8f), at(0.72f, 1.95f, -0.05f));
    body.box({0.08f, 1.4f, 0.08f}, Paint::tint(0.8f), at(-0.72f, 1.95f, -0.05f));
    body.box({1.65f, 0.14f, 1.7f}, Paint::tint(0.9f), at(0, 2.7f, -0.8f));  // Roof.
    body.box({2.3f, 0.12f, 0.9f}, Paint::tint(0.7f), at(0, 1.55f, -0.9f));  // Mudguards.
    body.cylinderY(0.07f, 1.0f, kDark, at(0.42f, 2.05f, 1.45f));            // Exhaust.
    body.box({0.5f, 0.3f, 0.35f}, kSteel, at(0, 0.8f, -1.95f));             // Hitch.
    d.parts.push_back(part("tractor.body", body));
    addWheels(d, 0.78f, 0.5f, 0.98f, -0.9f, Motion::Wheel);
    addWheels(d, 0.46f, 0.34f, 0.82f, 1.35f, Motion::SteerWheel);
    // Just above the pipe's mouth: the pipe is centred at 2.05 and 1 m tall, so it ends at 2.55.
    // Move this point whenever the pipe moves.
    d.exhaust = {0.42f, 2.6f, 1.45f};
    d.hasExhaust = true;
    return d;
}

// Both harvesters share the hull, cab and header; the corn flag adds the snouts and swaps the
// reel. Because the meshes differ, the keys are built from the name so that the two never share
// one.
ModelDef harvester(const std::string& name, bool corn) {
    ModelDef d{name};
    MeshData body;
    body.box({2.3f, 1.9f, 4.0f}, Paint::tint(1.0f), at(0, 1.75f, -0.4f));
    body.box({2.0f, 1.1f, 1.9f}, Paint::tint(0.8f), at(0, 3.25f, -1.0f));  // Grain tank.
    body.box({1.7f, 0.1f, 1.5f}, Paint::fixed({0.85f, 0.72f, 0.30f, 1}), at(0, 3.82f, -1.0f));
    body.box({1.4f, 1.15f, 1.2f}, kGlass, at(0, 3.2f, 1.0f));  // Cab over the header.
    body.box({1.5f, 0.12f, 1.35f}, Paint::tint(1.1f), at(0, 3.82f, 1.0f));
    body.box({0.22f, 0.22f, 3.0f}, kSteel, at(1.3f, 3.4f, -0.6f, yaw(-8)));  // Unloading auger.
    body.box({0.7f, 0.9f, 0.5f}, kDark, at(0, 2.0f, -2.5f));                 // Straw chute.
    body.box({0.9f, 0.5f, 1.6f}, Paint::tint(0.7f), at(0, 1.0f, 2.0f));      // Feeder.
    body.cylinderY(0.08f, 1.0f, kDark, at(-0.7f, 4.0f, -0.2f));
    // The header: wide, low, in front.
    float width = 4.2f;
    body.box({width, 0.35f, 1.3f}, Paint::tint(0.85f), at(0, 0.45f, 3.05f));
    body.box({0.1f, 0.9f, 1.4f}, Paint::tint(0.7f), at(width / 2, 0.75f, 3.05f));
    body.box({0.1f, 0.9f, 1.4f}, Paint::tint(0.7f), at(-width / 2, 0.75f, 3.05f));
    body.box({width, 0.7f, 0.12f}, Paint::tint(0.6f), at(0, 0.85f, 2.4f));
    if (corn) {
        // Row dividers: snouts pointing forward.
        for (int i = 0; i < 6; ++i) {
            // Keeps a 0.35 m margin at both ends: with a width of 4.2 the six snouts run from
            // -1.75 to 1.75 in steps of 0.7. The divisor is one less than the loop count and has
            // to change with it.
            float x = -width / 2 + 0.35f + float(i) * (width - 0.7f) / 5;
            body.coneY(0.22f, 1.1f, Paint::tint(1.1f), at(x, 0.5f, 3.6f, pitch(90)), 6);
        }
    }
    d.parts.push_back(part(name + ".body", body));
    addWheels(d, 0.85f, 0.6f, 1.2f, 0.9f, Motion::Wheel);
    // The steering pair is at the back here, behind the larger driving wheels, the reverse of the
    // tractor.
    addWheels(d, 0.5f, 0.4f, 0.95f, -2.0f, Motion::SteerWheel);
    // The reel is its own part because it turns. Its mesh is built round an axle through the
    // origin, and the pivot given to part carries that axle to its place in the header.
    MeshData reel;
    if (corn) {
        // A gathering auger: a roller with flights round it.
        reel.cylinderX(0.22f, width - 0.3f, kSteel, {}, 10);
        // Each finger is 0.33 m further along and 30 degrees further round than the last, so the
        // twelve wind once round the roller like a screw.
        for (int i = 0; i < 12; ++i)
            reel.box({0.08f, 0.5f, 0.08f}, Paint::fixed({0.95f, 0.8f, 0.2f, 1}),
                     at(-width / 2 + 0.3f + float(i) * 0.33f, 0, 0, pitch(30.f * float(i))));
        d.parts.push_back(part(name + ".reel", reel, {0, 0.8f, 3.0f}, Motion::Reel, 0.3f));
    } else {
        reel.cylinderX(0.08f, width - 0.2f, kSteel, {}, 8);
        for (int i = 0; i < 5; ++i) {
            // The same rotation moves a piece out from the axle and turns it, so each bat stays
            // square to its spokes. The spokes are 0.62 long and centred at 0.31, which makes them
            // span exactly from the axle to the bat.
            Quat q = pitch(72.f * float(i));
            reel.box({width - 0.3f, 0.08f, 0.12f}, Paint::fixed({0.95f, 0.8f, 0.15f, 1}),
                     {q * Vec3{0, 0.62f, 0}, q});
            reel.box({0.05f, 0.62f, 0.05f}, kSteel, {q * Vec3{1.2f, 0.31f, 0}, q});
            reel.box({0.05f, 0.62f, 0.05f}, kSteel, {q * Vec3{-1.2f, 0.31f, 0}, q});
        }
        // The bats reach about 0.66 from the axle, so they come down to roughly 0.69 and clear the
        // header floor, whose top is at 0.625. Keep that gap when changing the pivot height or the
        // spoke length.
        d.parts.push_back(part(name + ".reel", reel, {0, 1.35f, 3.35f}, Motion::Reel, 0.6f));
    }
    d.exhaust = {-0.7f, 4.55f, -0.2f};
    d.hasExhaust = true;
    return d;
}

// Starts a towed implement with its label, set higher than the default 2.5 m; the caller still has
// to add the mesh part.
ModelDef implement(const std::string& name, std::string label) {
    ModelDef d{name};
    d.label = std::move(label);
    d.labelHeight = 3.2f;
    return d;
}

// Drawbar from the model towards the tractor (+z).
void drawbar(MeshData& m, float fromZ) {
    // The bar is centred 0.8 ahead of fromZ, so it starts there and ends 1.6 further on: the
    // leveller's runs from 1.1 to 2.7. Callers pass the z where their own frame ends.
    m.box({0.16f, 0.16f, 1.6f}, kSteel, at(0, 0.55f, fromZ + 0.8f));
    m.box({0.9f, 0.12f, 0.12f}, kSteel, at(0, 0.55f, fromZ));
}

ModelDef leveller() {
    ModelDef d = implement("Leveller", "Leveller");
    MeshData m;
    // A wide blade, slightly curved, on two arms.
    m.box({3.9f, 0.75f, 0.14f}, Paint::tint(1.0f), at(0, 0.45f, -0.25f, pitch(-12)));
    m.box({3.9f, 0.25f, 0.14f}, Paint::tint(0.8f), at(0, 0.95f, -0.05f, pitch(-40)));
    m.box({3.95f, 0.08f, 0.22f}, kSteel, at(0, 0.08f, -0.32f));  // Cutting edge.
    m.box({0.14f, 0.14f, 1.4f}, Paint::tint(0.7f), at(1.2f, 0.6f, 0.45f));
    m.box({0.14f, 0.14f, 1.4f}, Paint::tint(0.7f), at(-1.2f, 0.6f, 0.45f));
    m.box({2.6f, 0.14f, 0.14f}, Paint::tint(0.7f), at(0, 0.6f, 1.1f));
    // The skids are 0.3 high and centred at 0.15, so they stand exactly on the ground plane.
    m.box({0.3f, 0.3f, 0.5f}, kDark, at(1.95f, 0.15f, -0.2f));  // Skids.
    m.box({0.3f, 0.3f, 0.5f}, kDark, at(-1.95f, 0.15f, -0.2f));
    // The same z as the cross beam above, so the bar joins the arms there.
    drawbar(m, 1.1f);
    d.parts.push_back(part("leveller", m));
    return d;
}

ModelDef plough() {
    ModelDef d = implement("Plough", "Plough");
    MeshData m;
    // A beam set at an angle, four bodies along it: the saw-tooth silhouette of a plough.
    m.box({0.2f, 0.2f, 3.6f}, Paint::tint(1.0f), at(0, 0.95f, -0.2f, yaw(30)));
    for (int i = 0; i < 4; ++i) {
        // Spaces the bodies evenly about the middle: -1.35, -0.45, 0.45 and 1.35.
        float t = -1.35f + float(i) * 0.9f;
        // Has to use the beam's own 30 degrees so that the bodies line up along its direction. The
        // first, at t = -1.35, lands at about x -0.68, z -1.17, the rear left.
        Vec3 p = yaw(30) * Vec3{0, 0, t};
        m.box({0.12f, 0.8f, 0.12f}, Paint::tint(0.8f), at(p.x, 0.55f, p.z));  // Leg.
        // The right-hand rotation applies first: the plate is tilted back, then swung sideways.
        // Swapping the two would give a different slant.
        m.box({0.7f, 0.5f, 0.08f}, kSteel, at(p.x - 0.25f, 0.25f, p.z, yaw(35) * pitch(-25)));
        m.coneY(0.12f, 0.5f, kSteel, at(p.x + 0.05f, 0.12f, p.z + 0.3f, pitch(90)), 5);  // Share.
    }
    m.box({1.1f, 0.18f, 0.18f}, Paint::tint(0.9f), at(0, 0.95f, 1.35f));
    // Its centre is one radius up, so it stands on the ground. Implement wheels like this one are
    // baked into the mesh instead of going through addWheels, so they do not turn.
    m.cylinderX(0.35f, 0.2f, kTyre, at(-1.25f, 0.35f, -1.45f));  // Depth wheel.
    drawbar(m, 1.35f);
    d.parts.push_back(part("plough", m));
    return d;
}

ModelDef seeder() {
    ModelDef d = implement("Seeder", "Seeder");
    MeshData m;
    // A tall seed hopper with a yellow lid over a row of coulter discs.
    m.box({3.5f, 1.0f, 1.1f}, Paint::tint(1.0f), at(0, 1.35f, -0.1f));
    m.box({3.3f, 0.45f, 0.7f}, Paint::tint(0.75f), at(0, 0.7f, -0.1f));
    m.box({3.6f, 0.12f, 1.2f}, Paint::fixed({0.95f, 0.82f, 0.15f, 1}), at(0, 1.9f, -0.1f));
    for (int i = 0; i < 8; ++i) {
        // Eight discs need seven gaps: x runs from -1.55 to 1.55 in steps of about 0.44, inside
        // the hopper's half width of 1.75.
        float x = -1.55f + float(i) * (3.1f / 7);
        m.cylinderX(0.22f, 0.05f, kSteel, at(x, 0.22f, -0.45f), 10);
        m.box({0.05f, 0.4f, 0.05f}, kDark, at(x, 0.55f, -0.35f));
    }
    m.cylinderX(0.3f, 0.25f, kTyre, at(1.85f, 0.3f, 0.3f));
    m.cylinderX(0.3f, 0.25f, kTyre, at(-1.85f, 0.3f, 0.3f));
    drawbar(m, 0.5f);
    d.parts.push_back(part("seeder", m));
    return d;
}

ModelDef waterer() {
    ModelDef d = implement("Waterer", "Waterer");
    MeshData m;
    // A big round water tank lying on two wheels, a low boom across the back.
    m.cylinderX(0.75f, 2.0f, Paint::tint(1.0f), at(0, 1.3f, 0, yaw(90)), 14);  // Axis along z.
    // The bands have a radius 0.04 larger than the tank's 0.75, so they stand out from its skin.
    m.cylinderX(0.79f, 0.12f, Paint::tint(0.7f), at(0, 1.3f, 0.6f, yaw(90)), 14);
    m.cylinderX(0.79f, 0.12f, Paint::tint(0.7f), at(0, 1.3f, -0.6f, yaw(90)), 14);
    // Centred on the tank's top line, 1.3 + 0.75 = 2.05, so the lower half sinks in and no gap
    // shows against the curve.
    m.cylinderY(0.2f, 0.2f, kWhite, at(0, 2.05f, 0.3f));  // Filler cap.
    m.box({1.6f, 0.15f, 2.2f}, kSteel, at(0, 0.6f, 0));
    m.cylinderX(0.42f, 0.3f, kTyre, at(0.95f, 0.42f, 0));
    m.cylinderX(0.42f, 0.3f, kTyre, at(-0.95f, 0.42f, 0));
    m.box({4.2f, 0.1f, 0.1f}, kSteel, at(0, 0.75f, -1.2f));  // Boom.
    // The nine nozzles run from -2.0 to 2.0 in steps of 0.5, inside the boom's half length of 2.1.
    // Their tops, at 0.725, reach into the boom, whose underside is at 0.70.
    for (int i = 0; i < 9; ++i)
        m.box({0.06f, 0.25f, 0.06f}, Paint::fixed({0.3f, 0.5f, 0.95f, 1}),
              at(-2.0f + float(i) * 0.5f, 0.6f, -1.2f));
    drawbar(m, 1.1f);
    d.parts.push_back(part("waterer", m));
    return d;
}

ModelDef sprayer() {
    ModelDef d = implement("Sprayer", "Sprayer");
    MeshData m;
    // An upright white tank with coloured bands, and a very wide, high truss boom.
    m.cylinderY(0.55f, 1.4f, kWhite, at(0, 1.35f, 0.1f), 12);
    m.cylinderY(0.57f, 0.15f, Paint::tint(1.0f), at(0, 1.0f, 0.1f), 12);
    m.cylinderY(0.57f, 0.15f, Paint::tint(1.0f), at(0, 1.7f, 0.1f), 12);
    m.box({1.3f, 0.15f, 1.5f}, kSteel, at(0, 0.55f, 0.1f));
    m.cylinderX(0.38f, 0.25f, kTyre, at(0.75f, 0.38f, 0.1f));
    m.cylinderX(0.38f, 0.25f, kTyre, at(-0.75f, 0.38f, 0.1f));
    float w = 5.6f;
    m.box({w, 0.08f, 0.08f}, Paint::tint(0.9f), at(0, 1.5f, -0.85f));
    m.box({w, 0.08f, 0.08f}, Paint::tint(0.9f), at(0, 0.95f, -0.85f));
    for (int i = 0; i < 8; ++i) {
        // Eight struts over the 5.6 m boom run from -2.45 to 2.45 in steps of 0.7. The 7 is the
        // number of gaps, one less than the loop count.
        float x = -w / 2 + 0.35f + float(i) * (w - 0.7f) / 7;
        // The lean alternates between -35 and 35 degrees to form the zigzag of a truss. At that
        // lean a 0.75 strut is about 0.61 high, enough to join the bars at 0.95 and 1.5.
        m.box({0.06f, 0.75f, 0.06f}, Paint::tint(0.8f),
              at(x, 1.22f, -0.85f, Quat::angleAxis(i % 2 ? 35.f : -35.f, {0, 0, 1})));
        m.box({0.05f, 0.3f, 0.05f}, kDark, at(x, 0.75f, -0.85f));
    }
    drawbar(m, 0.9f);
    d.parts.push_back(part("sprayer", m));
    return d;
}

ModelDef trolley() {
    ModelDef d = implement("Trolley", "Trolley");
    MeshData m;
    m.box({2.2f, 0.18f, 3.0f}, Paint::tint(1.0f), at(0, 0.9f, -0.2f));
    // The walls start at 1.28 - 0.3 = 0.98, a centimetre below the bed's top at 0.99, so no slit
    // shows between them.
    m.box({0.08f, 0.6f, 3.0f}, Paint::tint(0.8f), at(1.1f, 1.28f, -0.2f));
    m.box({0.08f, 0.6f, 3.0f}, Paint::tint(0.8f), at(-1.1f, 1.28f, -0.2f));
    m.box({2.2f, 0.6f, 0.08f}, Paint::tint(0.8f), at(0, 1.28f, -1.7f));
    m.box({2.2f, 0.6f, 0.08f}, Paint::tint(0.8f), at(0, 1.28f, 1.3f));
    m.cylinderX(0.45f, 0.3f, kTyre, at(1.0f, 0.45f, -0.5f));
    m.cylinderX(0.45f, 0.3f, kTyre, at(-1.0f, 0.45f, -0.5f));
    drawbar(m, 1.3f);
    d.parts.push_back(part("trolley", m));
    return d;
}

ModelDef grainHeap() {
    ModelDef d{"GrainHeap"};
    MeshData m;
    // Unlike the machines, the ball is centred on the origin, so its lower half lies below the
    // object's position.
    m.sphere(0.5f, Paint::tint(1.0f), {}, 5, 10);
    d.parts.push_back(part("grainheap", m));
    return d;
}

// Crops: rows across a 2 m tile, along z (the driving direction).
template <class F>
MeshData rows(int across, int along, F&& plant) {
    MeshData m;
    for (int i = 0; i < across; ++i)
        for (int j = 0; j < along; ++j) {
            // Plants go at cell centres, half a gap in from the tile's edge, so the spacing
            // carries on across neighbouring tiles. With six rows x runs from about -0.83 to 0.83
            // in steps of 0.33.
            float x = -1 + (float(i) + 0.5f) * 2 / float(across);
            float z = -1 + (float(j) + 0.5f) * 2 / float(along);
            // The last argument is a repeatable number for varying plants without a random source:
            // the mesh comes out the same on each build. Plant functions take remainders of it.
            plant(m, x, z, i * 31 + j * 17);
        }
    return m;
}

// The name serves as both the mesh name and the part key, so each crop stage needs its own.
ModelDef crop(const std::string& name, MeshData mesh) {
    ModelDef d{name};
    d.crop = true;
    d.castsShadow = false;
    d.parts.push_back(part(name, std::move(mesh)));
    return d;
}

std::vector<ModelDef> crops() {
    // Kept to a few hundred triangles a tile: a level's fields hold eighty tiles, and the
    // software rasteriser processes every vertex on the CPU.
    std::vector<ModelDef> out;
    // A single step along z puts the centre at 0, so one 1.9 m strip covers each row and the z
    // argument can be ignored.
    out.push_back(crop(
        "Stubble", rows(6, 1, [](MeshData& m, float x, float, int) {
            m.box({0.07f, 0.1f, 1.9f}, Paint::fixed({0.80f, 0.70f, 0.42f, 1}), at(x, 0.05f, 0));
        })));
    out.push_back(crop(
        "Seedlings", rows(6, 4, [](MeshData& m, float x, float z, int) {
            m.box({0.08f, 0.05f, 0.3f}, Paint::fixed({0.65f, 0.78f, 0.35f, 1}), at(x, 0.025f, z));
        })));
    // Makes a mesh of the given height and colour, so two growth stages can share the planting
    // pattern.
    auto shoots = [](float height, Color c) {
        return rows(6, 5, [=](MeshData& m, float x, float z, int k) {
            // Varies the height from 0.8 to 1.1 times the nominal one: plant i = 1, j = 2 gets k =
            // 65, remainder 1, so 0.9. The turn below uses the remainder by 3, so height and angle
            // do not repeat in step.
            float h = height * (0.8f + 0.1f * float(k % 4));
            m.coneY(0.13f, h, Paint::fixed(c),
                    at(x, 0, z, Quat::angleAxis(float(k % 3) * 30, {0, 1, 0})), 4);
        });
    };
    out.push_back(crop("Shoots", shoots(0.32f, {0.30f, 0.62f, 0.18f, 1})));
    out.push_back(crop("SprayedShoots", shoots(0.45f, {0.36f, 0.78f, 0.50f, 1})));
    // Ripe crops: rows of stalks as textured blocks, two segments a row of slightly different
    // heights so the top is not flat.
    ModelDef wheat = crop("RipeWheat", rows(7, 2, [](MeshData& m, float x, float z, int k) {
                              // Gives 0.85, 0.93 or 1.01. The step of 17 between the two segments
                              // of a row is not a multiple of 3, so they always differ in height.
                              float h = 0.85f + 0.08f * float(k % 3);
                              // Centring at half the height keeps the foot on the ground whatever
                              // h is. Segments are centred at z -0.5 and 0.5, so a length of 0.98
                              // leaves a 2 cm gap between them.
                              m.box({0.24f, h, 0.98f}, Paint::fixed({1, 1, 1, 1}), at(x, h / 2, z));
                          }));
    wheat.texture = "WheatStalks";
    out.push_back(std::move(wheat));
    ModelDef corn = crop(
        "RipeCorn", rows(3, 2, [](MeshData& m, float x, float z, int k) {
            // Heights of 2.0, 2.15 or 2.3; the tassels are placed at h so that they follow the
            // block's top.
            float h = 2.0f + 0.15f * float(k % 3);
            m.box({0.36f, h, 0.98f}, Paint::fixed({1, 1, 1, 1}), at(x, h / 2, z));
            m.coneY(0.2f, 0.35f, Paint::fixed({0.85f, 0.75f, 0.45f, 1}), at(x, h, z - 0.25f),
                    4);  // Tassels.
            m.coneY(0.2f, 0.3f, Paint::fixed({0.85f, 0.75f, 0.45f, 1}), at(x, h, z + 0.25f), 4);
        }));
    corn.texture = "CornStalks";
    out.push_back(std::move(corn));
    return out;
}

std::vector<ModelDef> yard() {
    std::vector<ModelDef> out;
    {
        // In the unit cube the barn object is scaled to: walls, a gable roof, a big door.
        ModelDef d{"Barn"};
        MeshData m;
        // The walls span -0.5 to 0.12 and the 0.38 high roof takes up the rest to 0.5, so the barn
        // fills the unit cube from bottom to top.
        m.box({1, 0.62f, 1}, Paint::tint(1.0f), at(0, -0.19f, 0));
        m.roof({1.04f, 0.38f, 1.06f}, Paint::fixed({0.28f, 0.27f, 0.27f, 1}), at(0, 0.12f, 0));
        m.box({0.02f, 0.45f, 0.4f}, kWhite, at(0.5f, -0.27f, 0));  // Door frame.
        // Frame, door and braces end at x 0.51, 0.5175 and 0.525, each further out than the last.
        // Without these small steps the pieces would hide one another or flicker.
        m.box({0.025f, 0.4f, 0.34f}, Paint::tint(0.6f), at(0.505f, -0.28f, 0));
        m.box({0.03f, 0.03f, 0.5f}, kWhite, at(0.51f, -0.28f, 0, pitch(-40)));
        m.box({0.03f, 0.03f, 0.5f}, kWhite, at(0.51f, -0.28f, 0, pitch(40)));
        m.box({1.01f, 0.03f, 1.01f}, kWhite, at(0, 0.12f, 0));
        d.parts.push_back(part("barn", m));
        out.push_back(std::move(d));
    }
    {
        // Fence, one unit long along x: posts and two rails.
        ModelDef d{"Fence"};
        MeshData m;
        Paint wood = Paint::fixed({0.62f, 0.48f, 0.32f, 1});
        // The bound is inclusive: five posts for four gaps, with the end posts centred on -0.5 and
        // 0.5. Units laid end to end therefore meet at a post.
        for (int i = 0; i <= 4; ++i)
            m.box({0.03f, 1.1f, 0.12f}, wood, at(-0.5f + float(i) * 0.25f, 0.55f, 0));
        m.box({1.0f, 0.1f, 0.05f}, wood, at(0, 0.85f, 0.06f));
        m.box({1.0f, 0.1f, 0.05f}, wood, at(0, 0.45f, 0.06f));
        d.parts.push_back(part("fence", m));
        out.push_back(std::move(d));
    }
    {
        ModelDef d{"Building"};
        MeshData m;
        m.box({1, 1, 1}, Paint::tint(1.0f));
        // Wider than the block and straddling its top, so it reads as a roof edge and its sides
        // stay clear of the walls.
        m.box({1.03f, 0.03f, 1.03f}, kDark, at(0, 0.5f, 0));
        d.parts.push_back(part("building", m));
        out.push_back(std::move(d));
    }
    {
        // A market stall: counter, striped awning, crates.
        ModelDef d{"MarketStall"};
        d.label = "Market";
        d.labelHeight = 4.5f;
        MeshData m;
        m.box({4, 1, 1.2f}, Paint::fixed({0.55f, 0.38f, 0.22f, 1}), at(0, 0.5f, 0));
        // Six stripes of 4/6 m cover the counter's full width from -2 to 2, with centres from
        // about -1.67 to 1.67. Even ones are red and odd ones pale.
        for (int i = 0; i < 6; ++i)
            m.box({4.0f / 6, 0.1f, 2.2f},
                  Paint::fixed(i % 2 ? Color{0.95f, 0.95f, 0.9f, 1} : Color{0.85f, 0.2f, 0.2f, 1}),
                  at(-2 + (float(i) + 0.5f) * 4.0f / 6, 3.0f, -0.2f, pitch(-12)));
        for (float x : {-1.9f, 1.9f}) m.box({0.12f, 3.0f, 0.12f}, kDark, at(x, 1.5f, -1.0f));
        // The crates are 0.4 high and centred at 1.2, so they rest on the counter's top at 1.0.
        for (int i = 0; i < 3; ++i)
            m.box({0.6f, 0.4f, 0.5f}, Paint::fixed({0.95f, 0.75f, 0.2f, 1}),
                  at(-1.2f + float(i) * 1.2f, 1.2f, 0));
        d.parts.push_back(part("stall", m));
        out.push_back(std::move(d));
    }
    {
        // An animal pen: a square of fence with a trough and a few sheep.
        ModelDef d{"AnimalPen"};
        d.label = "Animal pen";
        d.labelHeight = 3.5f;
        MeshData m;
        Paint wood = Paint::fixed({0.62f, 0.48f, 0.32f, 1});
        float s = 8;
        for (int side = 0; side < 4; ++side) {
            // Each side is laid out along z = s / 2 and then swung round by quarter turns, so only
            // one side has to be described.
            Quat q = yaw(90.f * float(side));
            // Nine posts a metre apart fill a side only because s is 8; changing the size means
            // changing this bound too. The last post of one side falls on the first of another, so
            // corners hold two.
            for (int i = 0; i <= 8; ++i) {
                Vec3 p = q * Vec3{-s / 2 + float(i), 0.55f, s / 2};
                m.box({0.12f, 1.1f, 0.12f}, wood, {p, q});
            }
            m.box({s, 0.1f, 0.06f}, wood, {q * Vec3{0, 0.85f, s / 2}, q});
            m.box({s, 0.1f, 0.06f}, wood, {q * Vec3{0, 0.45f, s / 2}, q});
        }
        m.box({2, 0.4f, 0.5f}, Paint::fixed({0.5f, 0.4f, 0.3f, 1}), at(2, 0.2f, -2.5f));
        for (int i = 0; i < 4; ++i) {
            // Scatters the sheep without random numbers: x is -2, -0.6, 0.8 and 2.2, while z goes
            // -1, 0, 1, -1.
            Vec3 p{-2.0f + float(i) * 1.4f, 0, float((i * 7) % 3) - 1.0f};
            m.sphere(0.45f, kWhite, at(p.x, 0.7f, p.z), 4, 8);
            m.sphere(0.2f, kDark, at(p.x, 0.85f, p.z + 0.5f), 3, 6);
            for (float lx : {-0.2f, 0.2f})
                for (float lz : {-0.25f, 0.25f})
                    m.box({0.08f, 0.4f, 0.08f}, kDark, at(p.x + lx, 0.2f, p.z + lz));
        }
        d.parts.push_back(part("pen", m));
        out.push_back(std::move(d));
    }
    return out;
}

std::vector<ModelDef> guidance() {
    std::vector<ModelDef> out;
    {
        // The direction arrow: a big flat arrow pointing along +z.
        ModelDef d{"Arrow"};
        d.glow = true;
        d.castsShadow = false;
        MeshData m;
        // The shaft ends at z = -0.4 + 0.7 = 0.3, which is where the head is placed.
        m.box({0.5f, 0.3f, 1.4f}, Paint::tint(1.0f), at(0, 0, -0.4f));
        m.coneY(0.85f, 1.2f, Paint::tint(1.0f), at(0, 0, 0.3f, pitch(90)), 4);
        // A dark plate 0.03 larger all round, set at the underside, so the arrow has an outline
        // against a bright ground.
        m.box({0.56f, 0.06f, 1.46f}, Paint::fixed({0.2f, 0.15f, 0.0f, 1}), at(0, -0.16f, -0.4f));
        d.parts.push_back(part("arrow", m));
        out.push_back(std::move(d));
    }
    {
        // Destination marker in the unit cylinder it is scaled from: a ring on the ground and
        // posts standing round it.
        ModelDef d{"Marker"};
        d.glow = true;
        d.castsShadow = false;
        MeshData m;
        for (int i = 0; i < 16; ++i) {
            // Sixteen posts 22.5 degrees apart. Each is 0.2 wide while the spacing at radius 0.47
            // is about 0.185, so they close into a ring, and half their 0.06 depth brings the
            // outer face to the unit radius of 0.5.
            Quat q = yaw(22.5f * float(i));
            m.box({0.2f, 1.0f, 0.06f}, Paint::tint(1.0f), {q * Vec3{0, 0.5f, 0.47f}, q});
        }
        m.cylinderY(0.36f, 0.3f, Paint::tint(0.85f), at(0, 0.15f, 0), 16);
        for (int i = 0; i < 4; ++i) {
            Quat q = yaw(90.f * float(i) + 45);
            // Centred at half its 16 units, so the pole starts at the ground. The 45 degree offset
            // puts the four poles between the axes.
            m.box({0.04f, 16.0f, 0.04f}, Paint::tint(1.1f), {q * Vec3{0, 8.0f, 0.47f}, q});
        }
        d.parts.push_back(part("marker", m));
        out.push_back(std::move(d));
    }
    {
        // A beacon over something to fetch: a turning downward pointer.
        ModelDef d{"Beacon"};
        d.glow = true;
        d.castsShadow = false;
        MeshData m;
        m.coneY(0.5f, 0.9f, Paint::tint(1.0f), at(0, 0.45f, 0, pitch(180)), 4);
        // Turned by 45 degrees about y so that its corners, not its faces, point along the axes.
        m.box({0.35f, 0.35f, 0.35f}, Paint::tint(1.0f), at(0, 0.7f, 0, yaw(45)));
        d.parts.push_back({"beacon", m, {}, Motion::Spin, 0.5f});
        out.push_back(std::move(d));
    }
    return out;
}

std::vector<ModelDef> builtIns() {
    std::vector<ModelDef> out;
    auto add = [&](std::string name, MeshData m) {
        // The name is copied here, not moved, because the next line still needs it for the key.
        ModelDef d{name};
        d.parts.push_back(part("builtin." + name, std::move(m)));
        out.push_back(std::move(d));
    };
    add("Cube", MeshData().box({1, 1, 1}, Paint::tint()));
    add("Sphere", MeshData().sphere(0.5f, Paint::tint(), {}, 8, 14));
    // Two units tall, the same as the capsule below.
    add("Cylinder", MeshData().cylinderY(0.5f, 2, Paint::tint(), {}, 16));
    MeshData capsule;
    capsule.cylinderY(0.5f, 1, Paint::tint(), {}, 14);
    // The caps are whole spheres centred on the ends of the 1 unit cylinder, their inner halves
    // hidden inside it. The total height is 1 + 0.5 + 0.5 = 2.
    capsule.sphere(0.5f, Paint::tint(), at(0, 0.5f, 0), 6, 14);
    capsule.sphere(0.5f, Paint::tint(), at(0, -0.5f, 0), 6, 14);
    add("Capsule", capsule);
    // Plane and quad bypass the add helper because they have flags to set before they go into the
    // list.
    ModelDef plane{"Plane"};
    plane.castsShadow = false;
    plane.ground = true;
    plane.parts.push_back(part("builtin.Plane", MeshData().plane(1, 1, Paint::tint())));
    out.push_back(std::move(plane));
    ModelDef quad{"Quad"};
    quad.castsShadow = false;
    quad.parts.push_back(
        part("builtin.Quad", MeshData().plane(1, 1, Paint::tint(), at(0, 0, 0, pitch(-90)))));
    out.push_back(std::move(quad));
    return out;
}

// An effect has no parts, so whoever walks the list has to accept an empty one.
ModelDef effect(std::string name, Emitter e) {
    ModelDef d{std::move(name)};
    d.emits = e;
    return d;
}

}  // namespace

// Builds all the geometry afresh on each call and hands it over by value, so a caller should keep
// the result instead of calling again.
std::vector<ModelDef> makeModels() {
    std::vector<ModelDef> all = builtIns();
    // Takes its vector by value, which lets it move the meshes out one by one instead of copying
    // them.
    auto take = [&](std::vector<ModelDef> more) {
        for (ModelDef& d : more) all.push_back(std::move(d));
    };
    all.push_back(tractor());
    all.push_back(harvester("WheatHarvester", false));
    all.push_back(harvester("CornHarvester", true));
    all.push_back(leveller());
    all.push_back(plough());
    all.push_back(seeder());
    all.push_back(waterer());
    all.push_back(sprayer());
    all.push_back(trolley());
    all.push_back(grainHeap());
    take(crops());
    take(yard());
    take(guidance());
    all.push_back(effect("DustCloud", Emitter::Dust));
    all.push_back(effect("Droplets", Emitter::Droplets));
    all.push_back(effect("ChaffCloud", Emitter::Chaff));
    // Carries neither parts nor an emitter; its single flag acts on the parent.
    ModelDef working{"WorkingPart"};
    working.lowersParent = true;
    all.push_back(std::move(working));
    return all;
}

}  // namespace fw::window::world3d
