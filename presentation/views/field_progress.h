#pragma once
// The HUD's field counter: "<prefix><worked>/<tiles>" for the field being worked, the live
// field whose tile count changed last (at first the first live field with tiles), its worked
// tiles capped at its tile count. Without a live field with tiles the text is empty and
// `panel` (the counter's background, when set) is hidden.

#include <map>
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/ui/text.h"

class Field_Manager;

class FieldProgress : public fw::Component {
  public:
    fw::Ref<fw::Text> text;
    fw::ObjectRef panel;
    std::string prefix = "Field ";

    void onUpdate() override;

    static std::string format(int worked, int tiles);  // "23/40".

  private:
    fw::Ref<Field_Manager> current_;
    std::map<fw::SlotId, float> counts_;  // Each live field's count when last looked at.
};
