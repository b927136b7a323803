/*
 * Keeps the state, the stage templates and the progress that a field's tiles share. Prepare makes
 * one inactive copy of each stage's object, and tiles fetch theirs through cloneFor or directly
 * from the fields. SetStatus changes the state and has the tiles show it, while each tile that has
 * been worked calls TaskCompletion, which turns the count into a percentage.
 */
#include "gameplay/fields/field_manager.h"

#include <sstream>

#include "gameplay/level/level_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/register.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace {

// A stage with no object yields a null reference, which tiles take as nothing to place.
fw::ObjectRef hiddenCopy(fw::World& world, const fw::ObjectRef& original) {
    if (!original) return {};
    fw::GameObject& copy = world.instantiate(*original);
    copy.setActive(false);
    return copy.ref();
}

}  // namespace

// Held as a replaceable function; the default reads the level at each call, so a later level
// change is seen.
std::function<int()> Field_Manager::levelIndex = Field_Manager::registeredLevel;

int Field_Manager::registeredLevel() {
    return Level_Manager::levels;
}

void Field_Manager::onStart() {
    Prepare();
}

void Field_Manager::Prepare() {
    // Both onStart and the tiles' Init call this, in either order. The flag is set before any
    // work, so a nested call returns too and the templates are made once.
    if (prepared_) return;
    prepared_ = true;
    if (OnStart) gameObject().broadcastMessage("SetParentRefernce", fw::ComponentValue{id()}, true);
    const Field_Properties& p = fieldProperties;
    fw::World& w = world();
    cultivatedObject_Clone = hiddenCopy(w, p.cultivatedLand._object);
    ripedObject_Clone = hiddenCopy(w, p.ripedLand._object);
    // The plained copy comes from clearedLand, the entry whose ground material a tile also takes
    // after work on a cultivated field.
    plainedObject_Clone = hiddenCopy(w, p.clearedLand._object);
    plowedObject_Clone = hiddenCopy(w, p.plowedLand._object);
    seededObject_Clone = hiddenCopy(w, p.seededLand._object);
    wateredObject_Clone = hiddenCopy(w, p.wateredLand._object);
    pesticideObject_Clone = hiddenCopy(w, p.sprayedLand._object);
    // Counts direct children once, as the divisor for progress; children added later do not change
    // it.
    totalChild = static_cast<float>(transform().childCount());
}

fw::ObjectRef Field_Manager::cloneFor(CropStatus status) const {
    switch (status) {
        case CropStatus::Plained:
            return plainedObject_Clone;
        case CropStatus::Plowed:
            return plowedObject_Clone;
        case CropStatus::SowedSeeds:
            return seededObject_Clone;
        case CropStatus::Waterd:
            return wateredObject_Clone;
        case CropStatus::Pesticide_Sprayed:
            return pesticideObject_Clone;
        case CropStatus::Riped:
            return ripedObject_Clone;
        case CropStatus::Cultivated:
            return cultivatedObject_Clone;
    }
    return {};
}

void Field_Manager::SetStatus(CropStatus _status) {
    // The state must be stored before the broadcast, because each tile's Init reads it from here.
    // Counter and progress stay as they are.
    cropStatus = _status;
    gameObject().broadcastMessage("InitilizeCrop", fw::ComponentValue{id()}, true);
}

void Field_Manager::TaskCompletion() {
    triggerCounter += 1;
    std::ostringstream line;
    line << "trigger" << triggerCounter;
    world().log().info(line.str());
    // A field without tiles keeps its progress: there is nothing to divide by.
    if (totalChild > 0) CurrentProgress = triggerCounter / totalChild * 100;
    // On level index 5 the field counts as done early: with 20 tiles, the 14th gives 70 and stays,
    // the 15th gives 75 and becomes 100. An empty levelIndex skips this.
    if (CurrentProgress > 71 && levelIndex && levelIndex() == 5) CurrentProgress = 100;
}

FW_REGISTER(Field_Manager, "Field_Manager") {
    r.classState("levelIndex", &Field_Manager::levelIndex);
    r.field("farmType", &Field_Manager::farmType);
    r.field("cropStatus", &Field_Manager::cropStatus);
    r.field("fieldProperties", &Field_Manager::fieldProperties);
    r.field("cultivatedObject_Clone", &Field_Manager::cultivatedObject_Clone);
    r.field("ripedObject_Clone", &Field_Manager::ripedObject_Clone);
    r.field("plainedObject_Clone", &Field_Manager::plainedObject_Clone);
    r.field("plowedObject_Clone", &Field_Manager::plowedObject_Clone);
    r.field("seededObject_Clone", &Field_Manager::seededObject_Clone);
    r.field("wateredObject_Clone", &Field_Manager::wateredObject_Clone);
    r.field("pesticideObject_Clone", &Field_Manager::pesticideObject_Clone);
    r.field("CurrentProgress", &Field_Manager::CurrentProgress);
    r.field("OnStart", &Field_Manager::OnStart);
    r.field("triggerCounter", &Field_Manager::triggerCounter);
    r.field("totalChild", &Field_Manager::totalChild);
    r.op("SetStatus", &Field_Manager::SetStatus);
    r.op("TaskCompletion", &Field_Manager::TaskCompletion);
}
