#pragma once
// A slider: a value kept inside [minValue, maxValue] (whole when asked), and a scroll bar.

#include <vector>

#include "platform/core/binding.h"
#include "platform/core/component.h"
#include "platform/core/ui/listeners.h"

namespace fw {

class Slider : public Component {
  public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    std::vector<Binding> onValueChanged;  // Each is called with the new value as argument.
    Listeners<float> listeners;           // Runtime only: not authored, not copied.

    float value() const { return constrain(value_); }  // Always inside the range.
    // Stores the constrained value; fires the bindings, then the listeners, when it changed.
    void setValue(float v);
    void setValueWithoutNotify(float v) { value_ = constrain(v); }
    float normalizedValue() const;  // 0 at minValue, 1 at maxValue (0 for an empty range).
    void setNormalizedValue(float t) { setValue(lerpf(minValue, maxValue, clamp01(t))); }

    float constrain(float v) const;  // Clamped to the range, rounded when wholeNumbers.
    // Stores v as given; reads constrain it by the range as it is then (scene files and copies
    // may set the value before the range).
    void setRawValue(float v) { value_ = v; }

  private:
    float value_ = 0;
};

class Scrollbar : public Component {
  public:
    float size = 0.2f;      // Fraction of the track the handle covers.
    int numberOfSteps = 0;  // 0 or 1: continuous; otherwise the value snaps to that many steps.
    bool interactable = true;
    std::vector<Binding> onValueChanged;
    Listeners<float> listeners;

    float value() const { return constrain(value_); }  // In [0, 1].
    void setValue(float v);                            // Notifies as Slider::setValue does.
    float constrain(float v) const;
    void setRawValue(float v) { value_ = v; }

  private:
    float value_ = 0;
};

// Calls each binding with `value` as its argument (the dynamic value of a value-changed event).
void invokeWithValue(const std::vector<Binding>& bindings, float value);

}  // namespace fw
