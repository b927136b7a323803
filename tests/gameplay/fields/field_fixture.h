/*
 * Builds the hierarchy that field tests work on and reads the look of a tile back as plain names.
 * A test calls build, which sets the field pointer, and then runs a frame to start the components;
 * tile needs build to have run first.
 */
#pragma once
// A world with one field of N tiles built in code: each tile has a box collider and a ground
// renderer on a child, as authored fields have. Each state's template is a named object.

#include <gtest/gtest.h>

#include <string>

#include "gameplay/fields/crop_entity.h"
#include "gameplay/fields/field_manager.h"
#include "platform/core/class_state.h"
#include "platform/core/game_object.h"
#include "platform/core/physics_components.h"
#include "platform/core/render/renderer.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace fields_test {

class FieldTest : public ::testing::Test {
  protected:
    fw::World world;
    Field_Manager* field = nullptr;

    // Tests write to class-wide state such as Field_Manager::levelIndex and Level_Manager::levels,
    // so it is restored on both sides of each test.
    void SetUp() override { fw::restoreClassState(); }
    void TearDown() override { fw::restoreClassState(); }

    // Created at the root and not under the field, so templates do not count as tiles in
    // totalChild.
    fw::ObjectRef lookTemplate(const std::string& name) {
        fw::GameObject& t = world.createObject(name);
        t.setActive(false);
        return t.ref();
    }

    static fw::Material ground(const std::string& name) {
        fw::Material m;
        m.name = name;
        return m;
    }

    // Builds the field with `tiles` tiles in `status`; OnStart as given.
    void build(int tiles, CropStatus status, FarmType farm = FarmType::Wheat,
               bool onStart = false) {
        // A further call adds another field to the same world and moves the pointer to it; the
        // earlier one stays.
        fw::GameObject& root = world.createObject("Field");
        field = &root.addComponent<Field_Manager>();
        // Written directly and not through SetStatus, so no tile is told of the state yet.
        field->cropStatus = status;
        field->farmType = farm;
        field->OnStart = onStart;
        Field_Properties& p = field->fieldProperties;
        // The empty second member means that cleared and plowed land have no object to place.
        p.clearedLand = {ground("cleared"), {}};
        p.plowedLand = {ground("plowed"), {}};
        p.seededLand = {ground("seeded"), lookTemplate("Seedlings")};
        p.wateredLand = {ground("watered"), lookTemplate("Watered")};
        p.sprayedLand = {ground("sprayed"), lookTemplate("Sprayed")};
        p.ripedLand = {ground("riped"), lookTemplate("Ripe")};
        p.cultivatedLand = {ground("cultivated"), lookTemplate("Stubble")};
        for (int i = 0; i < tiles; ++i) {
            fw::GameObject& tile = world.createObject("Tile_" + std::to_string(i), &root);
            tile.transform().setLocalPosition({2.0f * static_cast<float>(i), 0, 0});
            tile.addComponent<Crop_Entity>();
            tile.addComponent<fw::BoxCollider>();
            // placedCount tells the ground from placed objects by this name, and the "authored"
            // material shows that a tile was never given a look.
            fw::GameObject& g = world.createObject("Ground", &tile);
            g.addComponent<fw::MeshRenderer>().setMaterial(ground("authored"));
        }
    }

    // The index is not checked and must be below the number of tiles built; the order is that of
    // creation.
    Crop_Entity& tile(int i) const {
        return *field->gameObject()
                    .transform()
                    .children()[static_cast<std::size_t>(i)]
                    ->getComponent<Crop_Entity>();
    }
    // The templates carry no renderer, so the ground's is the only one to find below a tile.
    static std::string groundOf(const Crop_Entity& t) {
        return t.gameObject().getComponentInChildren<fw::MeshRenderer>(true)->material().name;
    }
    static std::string placedOf(const Crop_Entity& t) { return t.clone ? t.clone->name() : ""; }
    // Objects placed on the tile (its children besides the ground).
    static std::size_t placedCount(const Crop_Entity& t) {
        // An object being removed can still be listed among the children, so it is left out of the
        // count.
        std::size_t n = 0;
        for (fw::GameObject* c : t.transform().children())
            if (c->name() != "Ground" && !c->removing()) ++n;
        return n;
    }
};

}  // namespace fields_test
