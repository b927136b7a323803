/*
 * Runs a small state machine per layer over authored states, transitions and parameters. The
 * authored data stays untouched; live parameter values and layer positions sit in values_ and
 * runtime_, which are built on first use and rebuilt when the authored counts change. State names
 * given to Play and CrossFade go through resolve and findState to become a layer and state index.
 * Each update first lets a layer take a transition, then advances its clocks and finishes a
 * cross-fade that has run out.
 */
#include "platform/core/anim/animator.h"

#include <array>

#include "platform/core/register.h"
#include "platform/core/world.h"

namespace fw {

std::span<const char* const> fwEnumNames(AnimatorUpdateMode) {
    static constexpr std::array<const char*, 2> names{"Normal", "UnscaledTime"};
    return names;
}

FW_REGISTER(Animator, "Animator") {
    r.field("parameters", &Animator::parameters);
    r.field("layers", &Animator::layers);
    r.field("updateMode", &Animator::updateMode);
    r.field("speed", &Animator::speed);
    r.op("SetFloat", &Animator::SetFloat);
    r.op("GetFloat", &Animator::GetFloat);
    r.op("SetInteger", &Animator::SetInteger);
    r.op("GetInteger", &Animator::GetInteger);
    r.op("SetBool", &Animator::SetBool);
    r.op("GetBool", &Animator::GetBool);
    r.op("SetTrigger", &Animator::SetTrigger);
    r.op("ResetTrigger", &Animator::ResetTrigger);
    r.op("Play", &Animator::Play);
    r.op("CrossFade", &Animator::CrossFade);
    r.op("Rebind", &Animator::Rebind);
    r.op("currentStateName", &Animator::currentStateName);
    r.op("currentNormalizedTime", &Animator::currentNormalizedTime);
}

namespace {

// The dot must sit right before the leaf: "FadeInOut.FadeIn" ends with the segment "FadeIn", but
// "SlowFadeIn" does not. The strict size test keeps the index of that dot in range.
bool endsWithSegment(std::string_view full, std::string_view leaf) {
    return full.size() > leaf.size() && full.ends_with(leaf) &&
           full[full.size() - leaf.size() - 1] == '.';
}

}  // namespace

// Qualification may be on either side, so a state authored as "FadeIn" also answers to
// "FadeInOut.FadeIn". An empty info, as returned for a bad layer, matches no name.
bool AnimatorStateInfo::isName(std::string_view n) const {
    return !name.empty() &&
           (n == name || n == fullPathName || endsWithSegment(name, n) || endsWithSegment(n, name));
}

// --- parameters ---

void Animator::ensureBuilt() {
    // Only the counts are compared. Editing a default or renaming a parameter in place goes
    // unnoticed until Rebind, while adding or removing an entry resets every layer and value.
    if (!built_ || runtime_.size() != layers.size() || values_.size() != parameters.size())
        rebuild();
}

void Animator::rebuild() {
    values_.clear();
    for (const auto& p : parameters) {
        ParamValue v{p.type};
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        // A trigger starts unset even if its authored default is true.
        v.b = p.type == AnimatorParameterType::Trigger ? false : p.defaultBool;
        values_.emplace_back(p.name, v);
    }
    runtime_.assign(layers.size(), {});
    for (std::size_t l = 0; l < layers.size(); ++l) {
        const AnimatorLayer& layer = layers[l];
        int def =
            layer.defaultState.empty() ? -1 : findState(static_cast<int>(l), layer.defaultState);
        // An empty or unknown default name falls back to the first state; -1 remains only for a
        // layer without states.
        if (def < 0 && !layer.states.empty()) def = 0;
        runtime_[l].current = def;
    }
    built_ = true;
}

// Finds a live value for the accessors below, or warns under the name in op and returns null. A
// Bool request also accepts a trigger, but a Trigger request on a Bool fails. The pointer refers
// into values_, so it must not be kept across a rebuild.
Animator::ParamValue* Animator::param(const std::string& name, AnimatorParameterType type,
                                      const char* op) {
    ensureBuilt();
    for (auto& [n, v] : values_) {
        if (n != name) continue;
        bool fits = v.type == type || (type == AnimatorParameterType::Bool &&
                                       v.type == AnimatorParameterType::Trigger);
        if (fits) return &v;
        world().log().warning(std::string("Animator.") + op + ": parameter '" + name +
                              "' is of another type");
        return nullptr;
    }
    world().log().warning(std::string("Animator.") + op + ": parameter '" + name +
                          "' does not exist");
    return nullptr;
}

void Animator::SetFloat(std::string name, float value) {
    if (auto* p = param(name, AnimatorParameterType::Float, "SetFloat")) p->f = value;
}
float Animator::GetFloat(std::string name) {
    auto* p = param(name, AnimatorParameterType::Float, "GetFloat");
    return p ? p->f : 0;
}
void Animator::SetInteger(std::string name, int value) {
    if (auto* p = param(name, AnimatorParameterType::Int, "SetInteger")) p->i = value;
}
int Animator::GetInteger(std::string name) {
    auto* p = param(name, AnimatorParameterType::Int, "GetInteger");
    return p ? p->i : 0;
}
void Animator::SetBool(std::string name, bool value) {
    if (auto* p = param(name, AnimatorParameterType::Bool, "SetBool")) p->b = value;
}
bool Animator::GetBool(std::string name) {
    auto* p = param(name, AnimatorParameterType::Bool, "GetBool");
    return p && p->b;
}
void Animator::SetTrigger(std::string name) {
    if (auto* p = param(name, AnimatorParameterType::Trigger, "SetTrigger")) p->b = true;
}
void Animator::ResetTrigger(std::string name) {
    if (auto* p = param(name, AnimatorParameterType::Trigger, "ResetTrigger")) p->b = false;
}
bool Animator::HasParameter(std::string_view name) {
    for (const auto& p : parameters)
        if (p.name == name) return true;
    return false;
}

// --- states ---

int Animator::findState(int l, std::string_view n) const {
    // Looser matches are tried only after stricter ones fail, and within each pass the first state
    // in authored order wins. The index l is used unchecked, so callers must have validated it. In
    // layer "Base Layer", the name "Base Layer.FadeIn" is searched again as "FadeIn".
    const AnimatorLayer& layer = layers[static_cast<std::size_t>(l)];
    const auto& states = layer.states;
    auto count = static_cast<int>(states.size());
    for (int i = 0; i < count; ++i)
        if (states[static_cast<std::size_t>(i)].name == n) return i;
    // "Layer.State": the rest names a state of this layer, itself plain or qualified.
    if (n.size() > layer.name.size() + 1 && n.starts_with(layer.name) &&
        n[layer.name.size()] == '.')
        if (int i = findState(l, n.substr(layer.name.size() + 1)); i >= 0) return i;
    // A plain name for a state authored inside a sub-machine.
    for (int i = 0; i < count; ++i)
        if (endsWithSegment(states[static_cast<std::size_t>(i)].name, n)) return i;
    // A sub-machine qualified name for a state authored plain.
    if (auto dot = n.rfind('.'); dot != std::string_view::npos) {
        // The part before the last dot is dropped without being checked: "FadeInOut.FadeIn" finds
        // a state authored as "FadeIn".
        std::string_view leaf = n.substr(dot + 1);
        for (int i = 0; i < count; ++i)
            if (states[static_cast<std::size_t>(i)].name == leaf) return i;
    }
    return -1;
}

// Returns the layer index and then the state index. A layer past the end gives nothing, and a
// negative one searches the layers in order.
std::optional<std::pair<int, int>> Animator::resolve(std::string_view n, int layer) {
    ensureBuilt();
    if (layer >= layerCount()) return std::nullopt;
    if (layer >= 0) {
        int s = findState(layer, n);
        return s < 0 ? std::nullopt : std::optional(std::pair{layer, s});
    }
    for (int l = 0; l < layerCount(); ++l)
        if (int s = findState(l, n); s >= 0) return std::pair{l, s};
    return std::nullopt;
}

void Animator::Play(std::string stateName, int layer, float normalizedTime) {
    auto at = resolve(stateName, layer);
    if (!at) {
        world().log().warning("Animator.Play: state '" + stateName + "' could not be found");
        return;
    }
    LayerState& rt = runtime_[static_cast<std::size_t>(at->first)];
    const AnimatorState& s =
        layers[static_cast<std::size_t>(at->first)].states[static_cast<std::size_t>(at->second)];
    // Clearing the whole entry also cancels a cross-fade in progress. A normalizedTime of 0.5 in a
    // state 2 seconds long then starts it at 1 second.
    rt = {};
    rt.current = at->second;
    rt.time = normalizedTime * s.length;
}

void Animator::CrossFade(std::string stateName, float normalizedTransitionDuration, int layer) {
    auto at = resolve(stateName, layer);
    if (!at) {
        world().log().warning("Animator.CrossFade: state '" + stateName + "' could not be found");
        return;
    }
    auto l = static_cast<std::size_t>(at->first);
    LayerState& rt = runtime_[l];
    const auto& states = layers[l].states;
    float base = rt.current >= 0 ? states[static_cast<std::size_t>(rt.current)].length
                                 : states[static_cast<std::size_t>(at->second)].length;
    // With a current state 2 seconds long, a normalized duration of 0.25 fades for 0.5 seconds.
    float duration = normalizedTransitionDuration * base;
    // With nothing to fade from or no time to fade in, the target starts at once. Passing the
    // resolved layer keeps Play from searching the others.
    if (duration <= 0 || rt.current < 0) {
        Play(std::move(stateName), at->first, 0);
        return;
    }
    // The current state stays current and keeps running. A fade already under way loses its target
    // and starts over with this one.
    rt.next = at->second;
    rt.nextTime = 0;
    rt.fadeLeft = duration;
}

void Animator::Rebind() {
    rebuild();
}

int Animator::layerCount() {
    return static_cast<int>(layers.size());
}

int Animator::GetLayerIndex(std::string_view layerName) {
    for (std::size_t l = 0; l < layers.size(); ++l)
        if (layers[l].name == layerName) return static_cast<int>(l);
    return -1;
}

bool Animator::HasState(int layer, std::string_view stateName) {
    // The range check must come first because findState indexes the layer directly. Only authored
    // data is read, so nothing needs building here.
    return layer >= 0 && layer < layerCount() && findState(layer, stateName) >= 0;
}

AnimatorStateInfo Animator::info(int l, int s, float time) const {
    // A layer without a current state, or without a fade target, arrives here as -1.
    if (s < 0) return {};
    const AnimatorLayer& layer = layers[static_cast<std::size_t>(l)];
    const AnimatorState& st = layer.states[static_cast<std::size_t>(s)];
    AnimatorStateInfo out;
    out.name = st.name;
    out.fullPathName = layer.name + "." + st.name;
    out.length = st.length;
    out.loop = st.loop;
    // Time is not wrapped, so 3 seconds into a 2-second state gives 1.5, looping or not. A state
    // without length counts as one finished pass.
    out.normalizedTime = st.length > 0 ? time / st.length : 1;
    return out;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) {
    // Building first gives runtime_ one entry per layer, so an index that passes the check below
    // is valid there too.
    ensureBuilt();
    if (layer < 0 || layer >= layerCount()) return {};
    const LayerState& rt = runtime_[static_cast<std::size_t>(layer)];
    return info(layer, rt.current, rt.time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) {
    ensureBuilt();
    if (layer < 0 || layer >= layerCount()) return {};
    const LayerState& rt = runtime_[static_cast<std::size_t>(layer)];
    return info(layer, rt.next, rt.nextTime);
}

bool Animator::IsInTransition(int layer) {
    ensureBuilt();
    return layer >= 0 && layer < layerCount() &&
           runtime_[static_cast<std::size_t>(layer)].next >= 0;
}

std::string Animator::currentStateName(int layer) {
    return GetCurrentAnimatorStateInfo(layer).name;
}

float Animator::currentNormalizedTime(int layer) {
    return GetCurrentAnimatorStateInfo(layer).normalizedTime;
}

// --- the frame ---

void Animator::runTransitions(int l) {
    // Takes the first transition in authored order whose condition holds, so a layer makes at most
    // one per update.
    auto li = static_cast<std::size_t>(l);
    LayerState& rt = runtime_[li];
    for (const AnimatorTransition& t : layers[li].transitions) {
        int to = findState(l, t.to);
        if (to < 0) continue;
        // An empty source means any state except the target itself; otherwise a condition that
        // stays true would restart the target on every update.
        if (t.from.empty() ? rt.current == to : findState(l, t.from) != rt.current) continue;
        ParamValue* p = nullptr;
        for (auto& [n, v] : values_)
            if (n == t.parameter) p = &v;
        // A transition whose parameter does not exist cannot fire.
        if (!p) continue;
        bool holds = false;
        switch (t.condition) {
            case TransitionCondition::IfTrue:
                holds = p->b;
                break;
            case TransitionCondition::IfFalse:
                holds = !p->b;
                break;
            case TransitionCondition::Trigger:
                holds = p->type == AnimatorParameterType::Trigger && p->b;
                // The trigger is consumed only once source and target fit, so it waits until a
                // state can use it. Values are shared by the layers, and the first layer to take
                // it leaves it unset for later ones.
                if (holds) p->b = false;
                break;
        }
        if (!holds) continue;
        // These transitions cut straight to the target at time 0 and drop any cross-fade in
        // progress.
        rt = {};
        rt.current = to;
        return;
    }
}

float Animator::stateSpeed(const AnimatorState& state) {
    // A state speed of 2 with its parameter at 0.5 runs at 1. A parameter that is missing or not a
    // Float leaves the authored speed unscaled.
    if (state.speedParameter.empty()) return state.speed;
    for (const auto& [n, v] : values_)
        if (n == state.speedParameter && v.type == AnimatorParameterType::Float)
            return state.speed * v.f;
    return state.speed;
}

void Animator::onUpdate() {
    ensureBuilt();
    const Time& t = world().time();
    // The animator's own speed is applied here, so it scales the fade countdown as well as the
    // state clocks.
    auto dt = static_cast<float>(
        (updateMode == AnimatorUpdateMode::UnscaledTime ? t.unscaledDeltaTime : t.deltaTime) *
        speed);
    for (int l = 0; l < layerCount(); ++l) {
        // Transitions run before the clocks, so a state entered now already receives this frame's
        // time.
        runTransitions(l);
        LayerState& rt = runtime_[static_cast<std::size_t>(l)];
        const auto& states = layers[static_cast<std::size_t>(l)].states;
        if (rt.current >= 0)
            rt.time += dt * stateSpeed(states[static_cast<std::size_t>(rt.current)]);
        if (rt.next < 0) continue;
        rt.nextTime += dt * stateSpeed(states[static_cast<std::size_t>(rt.next)]);
        // The countdown ignores state speeds; only the two clocks use them.
        rt.fadeLeft -= dt;
        if (rt.fadeLeft <= 0) {
            // The target keeps the time it gathered during the fade. At speed 1, a 0.5-second fade
            // with 0.2-second frames ends on the third update, and the new state continues from
            // 0.6 seconds.
            rt.current = rt.next;
            rt.time = rt.nextTime;
            rt.next = -1;
            rt.nextTime = rt.fadeLeft = 0;
        }
    }
}

}  // namespace fw
