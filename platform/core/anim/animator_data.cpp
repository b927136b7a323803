/*
 * Gives the animator's authored types a form that can be read from and written to plain values.
 * Each describe lists the fields of one record under the keys the data uses, and the two
 * fwEnumNames overloads supply the names of the enum fields. The record codec runs a describe on
 * first use and then matches incoming keys against that list. A key that is not listed makes the
 * whole record fail to convert, so renaming one breaks data that uses it.
 */
#include "platform/core/anim/animator_data.h"

#include <array>

namespace fw {

std::span<const char* const> fwEnumNames(AnimatorParameterType) {
    // Indexed by enum value, so the order must follow the enum: Bool has value 2 and is written as
    // names[2].
    static constexpr std::array<const char*, 4> names{"Float", "Int", "Bool", "Trigger"};
    return names;
}

std::span<const char* const> fwEnumNames(TransitionCondition) {
    static constexpr std::array<const char*, 3> names{"IfTrue", "IfFalse", "Trigger"};
    return names;
}

void AnimatorParameter::describe(RecordBuilder<AnimatorParameter>& r) {
    r.field("name", &AnimatorParameter::name);
    r.field("type", &AnimatorParameter::type);
    r.field("defaultFloat", &AnimatorParameter::defaultFloat);
    r.field("defaultInt", &AnimatorParameter::defaultInt);
    r.field("defaultBool", &AnimatorParameter::defaultBool);
}

void AnimatorState::describe(RecordBuilder<AnimatorState>& r) {
    r.field("name", &AnimatorState::name);
    r.field("length", &AnimatorState::length);
    r.field("loop", &AnimatorState::loop);
    r.field("speed", &AnimatorState::speed);
    r.field("speedParameter", &AnimatorState::speedParameter);
}

void AnimatorTransition::describe(RecordBuilder<AnimatorTransition>& r) {
    r.field("from", &AnimatorTransition::from);
    r.field("to", &AnimatorTransition::to);
    r.field("parameter", &AnimatorTransition::parameter);
    r.field("condition", &AnimatorTransition::condition);
}

void AnimatorLayer::describe(RecordBuilder<AnimatorLayer>& r) {
    r.field("name", &AnimatorLayer::name);
    r.field("states", &AnimatorLayer::states);
    r.field("defaultState", &AnimatorLayer::defaultState);
    r.field("transitions", &AnimatorLayer::transitions);
}

}  // namespace fw
