#pragma once
// The authored part of an animator: parameters with their defaults, and layers of named states
// with optional parameter-driven transitions.

#include <span>
#include <string>
#include <vector>

#include "platform/core/codec.h"

namespace fw {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
std::span<const char* const> fwEnumNames(AnimatorParameterType);

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;

    static void describe(RecordBuilder<AnimatorParameter>& r);
};

struct AnimatorState {
    std::string name;  // May itself be qualified by a sub-machine, e.g. "FadeInOut.FadeIn".
    float length = 1;  // Seconds of one pass at speed 1.
    bool loop = false;
    float speed = 1;
    std::string speedParameter;  // A float parameter that multiplies the speed; empty: none.

    static void describe(RecordBuilder<AnimatorState>& r);
};

// Bool conditions hold while the bool has that value; a trigger condition consumes the trigger.
enum class TransitionCondition { IfTrue, IfFalse, Trigger };
std::span<const char* const> fwEnumNames(TransitionCondition);

struct AnimatorTransition {
    std::string from;  // State name; empty: from any state other than `to`.
    std::string to;
    std::string parameter;
    TransitionCondition condition = TransitionCondition::IfTrue;

    static void describe(RecordBuilder<AnimatorTransition>& r);
};

struct AnimatorLayer {
    std::string name = "Base Layer";
    std::vector<AnimatorState> states;
    std::string defaultState;  // Empty: the first state.
    std::vector<AnimatorTransition> transitions;

    static void describe(RecordBuilder<AnimatorLayer>& r);
};

}  // namespace fw
