/*
 * Shows a field's state on a single tile by swapping a child copy and the ground material. The
 * tile holds a reference to its field; Init reads the field's status and places the matching copy,
 * and ChangeCondition later puts the next look in its place and reports back through
 * TaskCompletion. The templates belong to the field, which must have prepared them before a tile
 * copies one.
 */
#include "gameplay/fields/crop_entity.h"

#include "platform/core/game_object.h"
#include "platform/core/physics_components.h"
#include "platform/core/register.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"

void Crop_Entity::onStart() {
    _meshRenderer = gameObject().getComponentInChildren<fw::MeshRenderer>(true);
    if (_fieldManager && _fieldManager->OnStart) startRoutine("Init", {});
}

void Crop_Entity::SetParentRefernce(fw::Ref<Field_Manager> fieldManager) {
    _fieldManager = fieldManager;
}

void Crop_Entity::InitilizeCrop(fw::Ref<Field_Manager> fieldManager) {
    _fieldManager = fieldManager;
    startRoutine("Init", {});
}

fw::Routine Crop_Entity::Init() {
    if (Field_Manager* field = _fieldManager.get()) {
        // A tile can get here before the field's own onStart, so it asks for the templates itself;
        // later calls return at once.
        field->Prepare();
        const CropStatus status = field->cropStatus;
        clone = placeCopy(field->cloneFor(status));
        setGround(field->fieldProperties.of(status)._material);
        if (clone) clone->setActive(true);
    }
    co_await fw::wait::frame();
}

// The cases name the state before the work: on a Plowed field the tile gets the seeded copy and
// ground. The field's cropStatus is left alone, so its other tiles still start from the same
// state.
void Crop_Entity::ChangeCondition() {
    Field_Manager* field = _fieldManager.get();
    if (!enabled() || !field) return;
    const Field_Properties& look = field->fieldProperties;
    switch (field->cropStatus) {
        case CropStatus::Plained:
            removeClone();
            setGround(look.plowedLand._material);
            break;
        case CropStatus::Plowed:
            replaceClone(field->seededObject_Clone);
            setGround(look.seededLand._material);
            break;
        case CropStatus::SowedSeeds:
            replaceClone(field->wateredObject_Clone);
            setGround(look.wateredLand._material);
            break;
        case CropStatus::Waterd:
            replaceClone(field->pesticideObject_Clone);
            break;
        case CropStatus::Pesticide_Sprayed:
            break;
        case CropStatus::Riped:
            replaceClone(field->cultivatedObject_Clone);
            break;
        case CropStatus::Cultivated:
            removeClone();
            setGround(look.clearedLand._material);
            break;
    }
    field->TaskCompletion();
    Interacted = true;
    // Being disabled is what makes a repeated call return early, so the tile is not counted twice.
    setEnabled(false);
    if (auto* box = getComponent<fw::BoxCollider>()) box->setEnabled(false);
}

// The field keeps its templates inactive, so callers activate the copy themselves. A null original
// gives a null reference.
fw::ObjectRef Crop_Entity::placeCopy(const fw::ObjectRef& original) {
    if (!original) return {};
    fw::GameObject& copy = world().instantiate(*original, &gameObject());
    copy.transform().setPosition(transform().position());
    copy.transform().setRotation(transform().rotation());
    return copy.ref();
}

void Crop_Entity::replaceClone(const fw::ObjectRef& original) {
    removeClone();
    clone = placeCopy(original);
    if (clone) clone->setActive(true);
}

void Crop_Entity::removeClone() {
    if (clone) world().destroy(*clone);
    clone = {};
}

// Looks the renderer up if it is still unset, and without one leaves the ground unchanged.
void Crop_Entity::setGround(const fw::Material& material) {
    if (!_meshRenderer) _meshRenderer = gameObject().getComponentInChildren<fw::MeshRenderer>(true);
    if (_meshRenderer) _meshRenderer->setMaterial(material);
}

FW_REGISTER(Crop_Entity, "Crop_Entity") {
    r.field("Interacted", &Crop_Entity::Interacted);
    r.field("_fieldManager", &Crop_Entity::_fieldManager);
    r.field("clone", &Crop_Entity::clone);
    r.field("_meshRenderer", &Crop_Entity::_meshRenderer);
    r.op("SetParentRefernce", &Crop_Entity::SetParentRefernce);
    r.op("InitilizeCrop", &Crop_Entity::InitilizeCrop);
    r.op("ChangeCondition", &Crop_Entity::ChangeCondition);
    r.routine("Init", &Crop_Entity::Init);
}
