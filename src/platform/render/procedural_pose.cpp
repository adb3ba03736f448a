/*
 * Turns an Animator's values into a matrix that moves its object. ReadPoseInputs takes a snapshot
 * of the parameters, and AdvancePose combines it with the PoseState the caller keeps, stacking
 * walk, carry, door, shake and punch into one offset, rotation and scale. The state must survive
 * between calls, since step phase and door progress build up from dt.
 */
#include "platform/render/procedural_pose.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "platform/anim/animator.h"

namespace engine {

namespace {

// The kind of a parameter the animator offers, if it offers it.
std::optional<AnimatorParameterType> KindOf(const Animator& a, std::string_view name) {
    for (const AnimatorParameter& p : a.parameters)
        if (p.name == name) return p.type;
    return std::nullopt;
}

// A missing parameter gives nullopt, which equals no type, so one test covers both presence and
// kind before a value is read.
bool Is(const Animator& a, std::string_view name, AnimatorParameterType type) { return KindOf(a, name) == type; }

}  // namespace

PoseInputs ReadPoseInputs(const Animator& a) {
    using T = AnimatorParameterType;
    PoseInputs in;
    in.speed = a.speed;
    if (!a.hasController()) return in;
    if (Is(a, "Blend", T::Float)) in.walk = Mathf::Clamp01(a.GetFloat("Blend"));
    if (a.layerCount() > 1) in.carry = Mathf::Clamp01(a.GetLayerWeight(1));
    if (Is(a, "Carry", T::Bool) && a.GetBool("Carry")) in.carry = 1.0f;
    // Doors: a bool that holds the state, or a pair of triggers where the later wins.
    for (const char* state : {"IsOpen", "Open"}) {
        if (!Is(a, state, T::Bool)) continue;
        in.hasDoor = true;
        in.doorOpen = a.GetBool(state);
        break;
    }
    if (!in.hasDoor && (Is(a, "Open", T::Trigger) || Is(a, "Close", T::Trigger))) {
        in.hasDoor = true;
        // A trigger the animator lacks counts as fired 1e30 seconds ago, so the one it has wins
        // with a smaller time; a tie reads as shut.
        float open = Is(a, "Open", T::Trigger) ? a.TimeSinceTrigger("Open") : 1e30f;
        float close = Is(a, "Close", T::Trigger) ? a.TimeSinceTrigger("Close") : 1e30f;
        in.doorOpen = open < close;
    }
    if (Is(a, "IsWorking", T::Bool)) in.working = a.GetBool("IsWorking");
    if (Is(a, "Do", T::Trigger)) in.sinceDo = a.TimeSinceTrigger("Do");
    return in;
}

Matrix4x4 AdvancePose(const PoseInputs& in, PoseState& s, float dt) {
    dt = std::max(0.0f, dt) * std::max(0.0f, in.speed);
    s.time += dt;
    Vector3 offset;
    Quaternion rotation;
    Vector3 scale = Vector3::one();

    if (in.walk > 0.001f) {
        // The bob uses |sin|, which repeats every pi, so full walk gives 2.2 bobs a second and
        // half walk 1.65. Wrapping at two pi keeps the sway, a full sine, free of jumps.
        s.stepPhase = std::fmod(s.stepPhase + dt * kStepsPerSecond * Mathf::PI * (0.5f + 0.5f * in.walk),
                                2.0f * Mathf::PI);
        float calm = 1.0f - 0.4f * in.carry;
        offset.y += std::fabs(std::sin(s.stepPhase)) * kBobHeight * in.walk * calm;
        float sway = std::sin(s.stepPhase) * 4.0f * in.walk;
        float lean = 6.0f * in.walk;
        rotation = rotation * Quaternion::Euler(lean, 0, sway);
    } else {
        s.stepPhase = 0.0f;
    }
    if (in.carry > 0.001f) rotation = rotation * Quaternion::Euler(-7.0f * in.carry, 0, 0);

    if (in.hasDoor) {
        float step = dt / kDoorSecondsToOpen;
        // Progress is stored linear and eased afterwards, so a door reversed midway turns back
        // from where it stands. At 0.25 the easing gives 0.156, about 14 degrees.
        s.door = Mathf::MoveTowards(s.door, in.doorOpen ? 1.0f : 0.0f, step);
        float eased = s.door * s.door * (3.0f - 2.0f * s.door);
        rotation = rotation * Quaternion::AngleAxis(kDoorOpenDegrees * eased, Vector3::up());
    }
    if (in.working) {
        offset.x += std::sin(s.time * 38.0f) * 0.015f;
        offset.z += std::sin(s.time * 29.0f) * 0.01f;
    }
    if (in.sinceDo < 0.3f) {
        float t = in.sinceDo / 0.3f;
        float punch = std::sin(t * Mathf::PI) * 0.15f;
        scale = Vector3::one() * (1.0f + punch);
    }
    return Matrix4x4::TRS(offset, rotation, scale);
}

}  // namespace engine
