#pragma once
// The look table of a field: per crop state, the tile's ground material and the template of
// the object placed on the tile. Authored once and shared by the fields that use it.

#include "gameplay/fields/crop_status.h"
#include "platform/core/codec.h"
#include "platform/core/handle.h"
#include "platform/core/render/material.h"

struct CropProperty {
    fw::Material _material;
    fw::ObjectRef _object;  // A template; may be empty (nothing is placed).
    static void describe(fw::RecordBuilder<CropProperty>& r);
};

struct Field_Properties {
    CropProperty clearedLand;     // Plained
    CropProperty plowedLand;      // Plowed
    CropProperty seededLand;      // SowedSeeds
    CropProperty wateredLand;     // Waterd
    CropProperty sprayedLand;     // Pesticide_Sprayed
    CropProperty ripedLand;       // Riped
    CropProperty cultivatedLand;  // Cultivated

    const CropProperty& of(CropStatus status) const;  // The entry used for that state.
    static void describe(fw::RecordBuilder<Field_Properties>& r);
};
