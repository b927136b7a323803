/*
 * Keeps slider and scroll bar values within their limits and tells others when they change. A
 * value arriving through the setValue op is constrained, compared with the value read before, and
 * on a change passed to the authored bindings and then to the runtime listeners. A value arriving
 * through the registered property is stored as given and constrained on reading, so it can be set
 * before the range and notifies nobody.
 */
#include "platform/core/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/register.h"

namespace fw {

FW_REGISTER(Slider, "Slider") {
    r.field("minValue", &Slider::minValue);
    r.field("maxValue", &Slider::maxValue);
    r.field("wholeNumbers", &Slider::wholeNumbers);
    r.field("interactable", &Slider::interactable);
    r.property("value", &Slider::value, &Slider::setRawValue);
    r.field("onValueChanged", &Slider::onValueChanged);
    r.op("setValue", &Slider::setValue);
}

FW_REGISTER(Scrollbar, "Scrollbar") {
    r.field("size", &Scrollbar::size);
    r.field("numberOfSteps", &Scrollbar::numberOfSteps);
    r.field("interactable", &Scrollbar::interactable);
    r.property("value", &Scrollbar::value, &Scrollbar::setRawValue);
    r.field("onValueChanged", &Scrollbar::onValueChanged);
    r.op("setValue", &Scrollbar::setValue);
}

void invokeWithValue(const std::vector<Binding>& bindings, float value) {
    auto copy = bindings;
    for (auto& b : copy) {
        b.arg = Value(value);
        invoke(b);
    }
}

float Slider::constrain(float v) const {
    // The limits may be authored in reverse; std::clamp needs lo <= hi, so they are ordered first.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero below. A reversed range works: from 10 to 0, a value of
    // 7.5 gives -2.5 / -10 = 0.25.
    if (minValue == maxValue) return 0;
    return clamp01((value() - minValue) / (maxValue - minValue));
}

void Slider::setValue(float v) {
    // Compares constrained values: with a raw 15 in a range of 0 to 10, setValue(10) stores 10 but
    // fires nothing.
    float before = value();
    value_ = constrain(v);
    if (value_ == before) return;
    // A binding may destroy this slider, so the listeners are reached through the handle and the
    // new value is kept in a local.
    Ref<Slider> self(this);
    float now = value_;
    invokeWithValue(onValueChanged, now);
    if (Slider* s = self.get()) s->listeners.fire(now);
}

float Scrollbar::constrain(float v) const {
    v = clamp01(v);
    if (numberOfSteps > 1) {
        // N steps have N - 1 gaps: with 5 steps, 0.3 * 4 = 1.2 rounds to 1 and gives 0.25.
        float steps = static_cast<float>(numberOfSteps - 1);
        v = std::round(v * steps) / steps;
    }
    return v;
}

void Scrollbar::setValue(float v) {
    float before = value();
    value_ = constrain(v);
    if (value_ == before) return;
    Ref<Scrollbar> self(this);
    float now = value_;
    invokeWithValue(onValueChanged, now);
    if (Scrollbar* s = self.get()) s->listeners.fire(now);
}

}  // namespace fw
