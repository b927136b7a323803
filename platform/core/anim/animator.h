#pragma once
// An animator: named parameters and, per layer, a current state whose normalised time advances
// with game time (real time in UnscaledTime mode). Headless: it keeps state, it draws nothing.
// State names are accepted plain ("FadeIn") or qualified by layer or sub-machine
// ("Base Layer.FadeIn", "FadeInOut.FadeIn"); an authored qualified name matches exactly first.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/anim/animator_data.h"
#include "platform/core/component.h"

namespace fw {

enum class AnimatorUpdateMode { Normal, UnscaledTime };
std::span<const char* const> fwEnumNames(AnimatorUpdateMode);

struct AnimatorStateInfo {
    std::string name;          // The state's authored name.
    std::string fullPathName;  // Layer name, '.', authored name.
    float length = 0;          // Seconds.
    float normalizedTime = 0;  // Passes so far: 0.5 halfway through the first, 1.5 in the second.
    bool loop = false;
    bool isName(std::string_view name) const;  // Plain, qualified or full-path match.
};

class Animator : public Component {
  public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    float speed = 1;

    void onUpdate() override;

    // Parameters. An unknown name (or one of another type) logs a warning and changes nothing;
    // reading it gives 0 / false. Bools may also be set and read on triggers.
    void SetFloat(std::string name, float value);
    float GetFloat(std::string name);
    void SetInteger(std::string name, int value);
    int GetInteger(std::string name);
    void SetBool(std::string name, bool value);
    bool GetBool(std::string name);
    void SetTrigger(std::string name);  // Stays set until a transition consumes it.
    void ResetTrigger(std::string name);
    bool HasParameter(std::string_view name);

    // States. layer < 0: the first layer that has the state. Unknown states log a warning.
    void Play(std::string stateName, int layer = -1, float normalizedTime = 0);
    // Moves to the state over normalizedTransitionDuration x the current state's length; the
    // target starts at once and takes over as current state when the transition ends.
    void CrossFade(std::string stateName, float normalizedTransitionDuration, int layer = -1);
    // Every layer back to its default state at time 0; parameters back to their defaults.
    void Rebind();

    int layerCount();
    int GetLayerIndex(std::string_view layerName);  // -1 when none.
    bool HasState(int layer, std::string_view stateName);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer);  // Empty info for a bad layer.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer);     // Empty unless in transition.
    bool IsInTransition(int layer);

    // For bindings and the harness: the current state's name and normalised time.
    std::string currentStateName(int layer);
    float currentNormalizedTime(int layer);

  private:
    struct ParamValue {
        AnimatorParameterType type;
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct LayerState {
        int current = -1;
        float time = 0;  // Seconds into the current state (at its speed).
        int next = -1;   // Cross-fade target, or -1.
        float nextTime = 0;
        float fadeLeft = 0;  // Seconds of cross-fade left.
    };

    void ensureBuilt();
    void rebuild();
    ParamValue* param(const std::string& name, AnimatorParameterType type, const char* op);
    std::optional<std::pair<int, int>> resolve(std::string_view stateName, int layer);
    int findState(int layer, std::string_view stateName) const;
    void runTransitions(int layer);
    float stateSpeed(const AnimatorState& state);  // Times its speed parameter, if any.
    AnimatorStateInfo info(int layer, int state, float time) const;

    std::vector<std::pair<std::string, ParamValue>> values_;
    std::vector<LayerState> runtime_;
    bool built_ = false;
};

}  // namespace fw
