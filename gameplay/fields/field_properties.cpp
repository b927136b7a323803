/*
 * Maps a crop state to its entry in the look table and names the fields of both records for the
 * record builder. Each name is the member's own, so renaming a member here also means renaming it
 * in authored data.
 */
#include "gameplay/fields/field_properties.h"

void CropProperty::describe(fw::RecordBuilder<CropProperty>& r) {
    r.field("_material", &CropProperty::_material);
    r.field("_object", &CropProperty::_object);
}

// Returns a reference into this table, not a copy, so it must not outlive the table.
const CropProperty& Field_Properties::of(CropStatus status) const {
    switch (status) {
        case CropStatus::Plained:
            return clearedLand;
        case CropStatus::Plowed:
            return plowedLand;
        case CropStatus::SowedSeeds:
            return seededLand;
        case CropStatus::Waterd:
            return wateredLand;
        case CropStatus::Pesticide_Sprayed:
            return sprayedLand;
        case CropStatus::Riped:
            return ripedLand;
        case CropStatus::Cultivated:
            return cultivatedLand;
    }
    // Reached only when status holds a value that no case lists, such as a number cast from bad
    // data.
    return clearedLand;
}

void Field_Properties::describe(fw::RecordBuilder<Field_Properties>& r) {
    r.field("clearedLand", &Field_Properties::clearedLand);
    r.field("plowedLand", &Field_Properties::plowedLand);
    r.field("seededLand", &Field_Properties::seededLand);
    r.field("wateredLand", &Field_Properties::wateredLand);
    r.field("sprayedLand", &Field_Properties::sprayedLand);
    r.field("ripedLand", &Field_Properties::ripedLand);
    r.field("cultivatedLand", &Field_Properties::cultivatedLand);
}
