// Animator: the parameters and layer weights of one animation controller.
//
// There are no clips: the drawing code turns the values into simple
// procedural motion (walk bob from a float, a carry pose from a layer
// weight, doors from a bool, one-shot wobbles from triggers). The scene
// declares the controller's name, its parameters and its layers; a missing
// controller (empty name) is detectable with hasController().
//
// Triggers: SetTrigger sets one; the controller consumes every set trigger
// in its evaluation after the frame's updates (LateUpdate), which resets it
// and restarts its TimeSinceTrigger clock for the drawing code. Code that
// wants a trigger for itself can take it earlier with ConsumeTrigger.
//
// Misuse (no controller, an unknown parameter, a parameter of another kind,
// a layer index out of range) logs one warning per animator and name and is
// otherwise ignored; reads then give 0 / false.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animator_layer.h"
#include "platform/anim/animator_parameter.h"
#include "platform/component.h"

namespace engine {

class Animator final : public Component {
    ENGINE_COMPONENT(Animator)

    // Settings (scene fields of the same names).
    std::string controller;                  // empty: no controller bound
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;       // none listed: one base layer
    float speed = 1.0f;                      // pace of the trigger clocks (and of the drawn motion)

    bool hasController() const { return !controller.empty(); }

    void SetFloat(std::string_view name, float value);
    void SetBool(std::string_view name, bool value);
    void SetInteger(std::string_view name, int value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    bool GetBool(std::string_view name) const;  // also tells whether a trigger is set
    int GetInteger(std::string_view name) const;
    // Takes a set trigger: true once, and the trigger is reset.
    bool ConsumeTrigger(std::string_view name);
    // Seconds (scaled by `speed`) since the trigger was last consumed; +infinity if never.
    float TimeSinceTrigger(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    int layerCount() const;
    int GetLayerIndex(std::string_view name) const;  // -1 when unknown
    std::string GetLayerName(int index) const;
    float GetLayerWeight(int index) const;
    void SetLayerWeight(int index, float weight);  // clamped to [0, 1]

    void Awake() override;
    void LateUpdate() override;
    void Reflect(Reflector& r) override;

private:
    struct Value {
        float f = 0.0f;
        int i = 0;
        bool b = false;
        float sinceFired = 0.0f;
        bool fired = false;  // consumed at least once
    };
    void EnsureState() const;
    // Index of the parameter of that name and kind, or -1 after a warning.
    int Lookup(std::string_view name, AnimatorParameterType type, const char* op) const;
    void WarnOnce(const std::string& key, const std::string& text) const;

    mutable std::vector<Value> values_;  // parallel to parameters
    mutable std::vector<float> weights_;  // parallel to layers (at least one)
    mutable bool stateReady_ = false;
    mutable std::vector<std::string> warned_;
};

}  // namespace engine
