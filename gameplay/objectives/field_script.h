#pragma once
// A level script that watches the wheat field, the corn field or both. "InitializeFields"
// (the delayed call 0.5 s after start) sets both fields to their starting states whether or
// not they are watched, so the scene must give both field references.
//
// A field objective holds when every watched field has reached its threshold (>=) and at least
// one field is watched. For the scripts whose rule reads "corn combined with wheat by AND"
// (Default_Script, Tractor_Tutorial_Script) an unwatched wheat field counts as satisfied, as
// it does for the others: a corn-only level completes when the corn field is done.

#include <cstddef>

#include "gameplay/fields/crop_status.h"
#include "gameplay/objectives/level_script.h"

class Field_Manager;

class Field_Script : public Level_Script {
  public:
    bool checkWheat = false;
    CropStatus _wheatCropStatus = CropStatus::Plained;
    fw::Ref<Field_Manager> _wheatField;
    bool checkCorn = false;
    CropStatus _cornCropStatus = CropStatus::Plained;
    fw::Ref<Field_Manager> _cornField;

    // Both fields take their starting states (SetStatus); an absent field is skipped.
    void InitializeFields();

  protected:
    void CheckScene() const override;  // Also: each watched field, and at least one watched.
    // The lines ShowFieldLines(first) shows: first + 1, or first + 2 with both fields watched.
    std::size_t FieldLineCount(std::size_t first) const;
    // The field objective with these thresholds in percent.
    bool FieldsDone(float wheatAt, float cornAt) const;
    // Wheat line Objectives_Text[first] on banner 0 when wheat is watched; the corn line on the
    // next banner: Objectives_Text[first + 1] on banner 1 after a wheat line, else
    // Objectives_Text[first] on banner 0.
    void ShowFieldLines(std::size_t first);
};
