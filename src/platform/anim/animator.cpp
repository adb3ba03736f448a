/*
 * Keeps the running values of an animator's parameters and layers apart from their scene settings.
 * EnsureState builds those values from the defaults on first use, and the named setters and
 * getters reach them through Lookup, which checks controller, name and kind and warns once on
 * misuse. A trigger is a bool that stays set until ConsumeTrigger, ResetTrigger or the frame's
 * LateUpdate clears it. Being consumed, unlike being reset, restarts the clock that
 * TimeSinceTrigger reads.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>  // isnan
#include <limits>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Animator);

const char* AnimatorParameterTypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float: return "Float";
        case AnimatorParameterType::Int: return "Int";
        case AnimatorParameterType::Bool: return "Bool";
        case AnimatorParameterType::Trigger: return "Trigger";
    }
    return "Float";
}

void AnimatorParameter::Reflect(Reflector& r) {
    r.Field("name", name);
    // The kind travels as text: the string is filled from the current type before the field is
    // handled and parsed back only when reading. An unknown word is logged and leaves the type as
    // it was.
    std::string kind = AnimatorParameterTypeName(type);
    r.Field("type", kind);
    if (r.IsReading()) {
        if (kind == "Float") type = AnimatorParameterType::Float;
        else if (kind == "Int") type = AnimatorParameterType::Int;
        else if (kind == "Bool") type = AnimatorParameterType::Bool;
        else if (kind == "Trigger") type = AnimatorParameterType::Trigger;
        else
            LogError("Animator parameter '" + name + "': unknown type '" + kind + "'; keeping " +
                     AnimatorParameterTypeName(type) + " (Float, Int, Bool or Trigger)");
    }
    r.Field("defaultFloat", defaultFloat);
    r.Field("defaultInt", defaultInt);
    r.Field("defaultBool", defaultBool);
}

void Animator::Reflect(Reflector& r) {
    r.Field("controller", controller);
    r.Field("parameters", parameters);
    r.Field("layers", layers);
    r.Field("speed", speed);
    // The running values were sized and filled from the old settings, so they must be rebuilt
    // before the next use.
    if (r.IsReading()) stateReady_ = false;
}

// Const, with mutable state behind it, so that getters called before Awake also find values of the
// right size. Once built, the state stays until Reflect reads new settings or Awake runs.
void Animator::EnsureState() const {
    if (stateReady_) return;
    stateReady_ = true;
    values_.assign(parameters.size(), Value{});
    for (size_t i = 0; i < parameters.size(); ++i) {
        values_[i].f = parameters[i].defaultFloat;
        values_[i].i = parameters[i].defaultInt;
        // A trigger starts unset even if its defaultBool is true; otherwise it would fire in the
        // first LateUpdate.
        values_[i].b = parameters[i].type != AnimatorParameterType::Trigger && parameters[i].defaultBool;
    }
    // One weight exists even when no layers are listed, which makes index 0 valid below and in the
    // weight accessors. The base layer is then forced to 1 whatever weight the scene gives it.
    weights_.assign(std::max<size_t>(1, layers.size()), 0.0f);
    for (size_t i = 0; i < layers.size(); ++i) weights_[i] = Mathf::Clamp01(layers[i].weight);
    weights_[0] = 1.0f;
}

// Starts afresh from the defaults, so values set before Awake are dropped.
void Animator::Awake() {
    stateReady_ = false;
    EnsureState();
}

// The first message under a key is the only one logged for this animator. Keys starting with '#'
// are for problems not tied to a parameter; parameter problems use the parameter's name, so a
// wrong kind and a missing parameter share one warning.
void Animator::WarnOnce(const std::string& key, const std::string& text) const {
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    warned_.push_back(key);
    LogWarning("Animator on '" + (gameObject() ? gameObject()->name() : std::string()) + "': " + text);
}

// The shared gate of the named accessors: a result of 0 or more is a valid index into both
// parameters and values_. The controller is checked first, so without one even a correct name
// gives -1.
int Animator::Lookup(std::string_view name, AnimatorParameterType type, const char* op) const {
    EnsureState();
    if (!hasController()) {
        WarnOnce("#controller", std::string("no controller is bound, so ") + op + "(\"" + std::string(name) +
                                    "\") does nothing (set the animator's controller in the scene)");
        return -1;
    }
    // The first parameter of that name decides. If its kind is wrong the search ends there, and a
    // later duplicate of the right kind is not considered.
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name != name) continue;
        if (parameters[i].type == type) return static_cast<int>(i);
        WarnOnce(std::string(name), "parameter '" + std::string(name) + "' is a " +
                                        AnimatorParameterTypeName(parameters[i].type) + ", not a " +
                                        AnimatorParameterTypeName(type));
        return -1;
    }
    WarnOnce(std::string(name), "parameter '" + std::string(name) + "' does not exist in controller '" + controller + "'");
    return -1;
}

void Animator::SetFloat(std::string_view name, float value) {
    const int i = Lookup(name, AnimatorParameterType::Float, "SetFloat");
    if (i >= 0) values_[static_cast<size_t>(i)].f = value;
}

void Animator::SetBool(std::string_view name, bool value) {
    const int i = Lookup(name, AnimatorParameterType::Bool, "SetBool");
    if (i >= 0) values_[static_cast<size_t>(i)].b = value;
}

void Animator::SetInteger(std::string_view name, int value) {
    const int i = Lookup(name, AnimatorParameterType::Int, "SetInteger");
    if (i >= 0) values_[static_cast<size_t>(i)].i = value;
}

void Animator::SetTrigger(std::string_view name) {
    const int i = Lookup(name, AnimatorParameterType::Trigger, "SetTrigger");
    if (i >= 0) values_[static_cast<size_t>(i)].b = true;
}

void Animator::ResetTrigger(std::string_view name) {
    const int i = Lookup(name, AnimatorParameterType::Trigger, "ResetTrigger");
    if (i >= 0) values_[static_cast<size_t>(i)].b = false;
}

float Animator::GetFloat(std::string_view name) const {
    const int i = Lookup(name, AnimatorParameterType::Float, "GetFloat");
    return i >= 0 ? values_[static_cast<size_t>(i)].f : 0.0f;
}

// Triggers are looked for before Lookup is asked for a Bool, since Lookup would report a trigger
// as the wrong kind. Without a controller the loop finds nothing, and Lookup then gives the usual
// warning and false.
bool Animator::GetBool(std::string_view name) const {
    EnsureState();
    // A trigger reads as a bool: set or not.
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name && parameters[i].type == AnimatorParameterType::Trigger && hasController())
            return values_[i].b;
    const int i = Lookup(name, AnimatorParameterType::Bool, "GetBool");
    return i >= 0 && values_[static_cast<size_t>(i)].b;
}

int Animator::GetInteger(std::string_view name) const {
    const int i = Lookup(name, AnimatorParameterType::Int, "GetInteger");
    return i >= 0 ? values_[static_cast<size_t>(i)].i : 0;
}

// Clearing the flag here keeps LateUpdate from taking the same trigger again. Taken during an
// update with a scaled step of 0.016, the clock already reads 0.016 after that frame's LateUpdate,
// while a trigger taken by LateUpdate itself reads 0.
bool Animator::ConsumeTrigger(std::string_view name) {
    const int i = Lookup(name, AnimatorParameterType::Trigger, "ConsumeTrigger");
    if (i < 0) return false;
    Value& v = values_[static_cast<size_t>(i)];
    if (!v.b) return false;
    v.b = false;
    v.fired = true;
    v.sinceFired = 0.0f;
    return true;
}

float Animator::TimeSinceTrigger(std::string_view name) const {
    const int i = Lookup(name, AnimatorParameterType::Trigger, "TimeSinceTrigger");
    // Infinity also covers an unknown parameter, so a test such as "less than 0.3 seconds ago"
    // fails without a special case.
    if (i < 0 || !values_[static_cast<size_t>(i)].fired) return std::numeric_limits<float>::infinity();
    return values_[static_cast<size_t>(i)].sinceFired;
}

bool Animator::HasParameter(std::string_view name) const {
    for (const AnimatorParameter& p : parameters)
        if (p.name == name) return true;
    return false;
}

int Animator::layerCount() const {
    EnsureState();
    return static_cast<int>(weights_.size());
}

int Animator::GetLayerIndex(std::string_view name) const {
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == name) return static_cast<int>(i);
    return -1;
}

// Index 0 has a name even when no layers are listed, to match the one weight that exists then.
// Other indices out of range give an empty string without a warning.
std::string Animator::GetLayerName(int index) const {
    if (index >= 0 && index < static_cast<int>(layers.size())) return layers[static_cast<size_t>(index)].name;
    return index == 0 ? "Base Layer" : "";
}

float Animator::GetLayerWeight(int index) const {
    EnsureState();
    if (index < 0 || index >= static_cast<int>(weights_.size())) {
        // The same key as in SetLayerWeight, so a bad index is reported once by whichever of the
        // two meets it first.
        WarnOnce("#layer" + std::to_string(index), "layer index " + std::to_string(index) + " is out of range (" +
                                                       std::to_string(weights_.size()) + " layers)");
        return 0.0f;
    }
    return weights_[static_cast<size_t>(index)];
}

void Animator::SetLayerWeight(int index, float weight) {
    EnsureState();
    if (index < 0 || index >= static_cast<int>(weights_.size())) {
        WarnOnce("#layer" + std::to_string(index), "layer index " + std::to_string(index) + " is out of range (" +
                                                       std::to_string(weights_.size()) +
                                                       " layers; list them under 'layers' in the scene)");
        return;
    }
    if (!hasController()) {
        WarnOnce("#controller", "no controller is bound, so SetLayerWeight does nothing (set the animator's controller)");
        return;
    }
    if (index == 0) return;  // the base layer always counts fully
    // NaN is caught first because its comparisons are all false, so a clamp might let it through.
    weights_[static_cast<size_t>(index)] = std::isnan(weight) ? 0.0f : Mathf::Clamp01(weight);
}

void Animator::LateUpdate() {
    EnsureState();
    if (!hasController()) return;
    World* w = World::Current();
    // Without a world the clocks stand still, but set triggers are still consumed below.
    const float step = (w ? w->time().deltaTime : 0.0f) * speed;
    // The clocks advance before new triggers are taken, so one consumed in this call starts at 0
    // and not at a full step.
    for (Value& v : values_) {
        if (v.fired) v.sinceFired += step;
    }
    // The controller's evaluation: every set trigger is taken now.
    for (size_t i = 0; i < parameters.size(); ++i) {
        Value& v = values_[i];
        if (parameters[i].type != AnimatorParameterType::Trigger || !v.b) continue;
        v.b = false;
        v.fired = true;
        v.sinceFired = 0.0f;
    }
}

}  // namespace engine
