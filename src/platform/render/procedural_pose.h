// Simple procedural motion drawn from an Animator's values, so characters
// and machines move without animation clips. Pure functions plus a little
// state per animated object; the render system applies the result to the
// animated object's whole subtree, in that object's own frame.
//
//   walk     float "Blend" 0..1: a step bob, a side sway, a forward lean
//   carry    layer 1 weight 0..1 (or bool "Carry"): lean back, a calmer bob
//   doors    bool "IsOpen" (or "Open"), or the later of the triggers
//            "Open"/"Close": swing
//            up to 90 degrees about the object's up axis, eased
//   working  bool "IsWorking": a fast small shake, as a running machine
//   "Do"     trigger: a short scale punch
#pragma once
#include "platform/math.h"

namespace engine {

class Animator;

struct PoseInputs {
    float walk = 0.0f;   // 0..1
    float carry = 0.0f;  // 0..1
    bool hasDoor = false;
    bool doorOpen = false;
    bool working = false;
    float sinceDo = 1e30f;  // seconds since the "Do" trigger
    float speed = 1.0f;     // the animator's pace
};

struct PoseState {
    float stepPhase = 0.0f;  // radians
    float door = 0.0f;       // 0 shut .. 1 open
    float time = 0.0f;
};

inline constexpr float kStepsPerSecond = 2.2f;       // at full walk
inline constexpr float kBobHeight = 0.08f;           // world units at full walk
inline constexpr float kDoorOpenDegrees = 90.0f;
inline constexpr float kDoorSecondsToOpen = 0.35f;

// Reads what the motion needs, without the warnings an Animator logs for
// parameters it lacks.
PoseInputs ReadPoseInputs(const Animator& animator);
// Advances `state` by dt and returns the local pose: a matrix applied in the
// animated object's frame (identity when nothing moves).
Matrix4x4 AdvancePose(const PoseInputs& in, PoseState& state, float dt);

}  // namespace engine
