/*
 * Steps AdvancePose by hand and inspects the matrix it returns for walking, carrying, doors and
 * the do trigger. PoseState carries progress from one call to the next, so each test keeps one
 * state and the order of its calls matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/procedural_pose.h"

using namespace engine;

namespace {

// Rotation about y (degrees) of a pose, from where it sends +z.
float YawOf(const Matrix4x4& m) {
    // Forward along +z reads as 0 degrees and +x as 90.
    Vector3 f = m.MultiplyVector({0, 0, 1});
    return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}

bool IsIdentity(const Matrix4x4& m) {
    // Relies on a default Matrix4x4 being the identity.
    Matrix4x4 id;
    for (int i = 0; i < 16; ++i)
        if (std::fabs(m.m[i] - id.m[i]) > 1e-6f) return false;
    return true;
}

}  // namespace

TEST(RenderProceduralPose, StillInputsLeaveTheObjectAlone) {
    PoseState s;
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(IsIdentity(AdvancePose({}, s, 0.1f)));
}

TEST(RenderProceduralPose, WalkBobsWithinItsHeightAndLeansForward) {
    PoseInputs walk;
    walk.walk = 1.0f;
    PoseState s;
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 120; ++i) {
        Matrix4x4 m = AdvancePose(walk, s, 1.0f / 60.0f);
        lo = std::min(lo, m.m[13]);
        hi = std::max(hi, m.m[13]);
    }
    EXPECT_GE(lo, 0.0f);
    // The 60 Hz samples can miss the exact top of the bob, hence the 10 percent margin.
    EXPECT_NEAR(hi, kBobHeight, kBobHeight * 0.1f);
    // A zero step reads the pose without moving time on.
    Matrix4x4 m = AdvancePose(walk, s, 0.0f);
    EXPECT_GT(m.MultiplyVector({0, 0, 1}).y, -1.0f);
    EXPECT_LT(m.MultiplyVector({0, 0, 1}).y, 0.0f);  // nose down a little: leaning into the walk
}

TEST(RenderProceduralPose, CarryingLeansBack) {
    PoseInputs carry;
    carry.carry = 1.0f;
    PoseState s;
    Matrix4x4 m = AdvancePose(carry, s, 0.1f);
    EXPECT_GT(m.MultiplyVector({0, 0, 1}).y, 0.0f);
}

TEST(RenderProceduralPose, DoorsSwingOpenAndShutOverTheirTime) {
    struct Step {
        bool open;
        float seconds;
        float yaw;  // expected afterwards
    };
    // The steps share one state, so they add up: after the second opening step the door has had
    // 1.5 times its opening time and must stop at kDoorOpenDegrees rather than swing past it.
    const Step steps[] = {
        {false, 1.0f, 0.0f},
        {true, kDoorSecondsToOpen * 0.5f, kDoorOpenDegrees * 0.5f},
        {true, kDoorSecondsToOpen, kDoorOpenDegrees},
        {true, 1.0f, kDoorOpenDegrees},
        {false, kDoorSecondsToOpen * 2.0f, 0.0f},
    };
    PoseState s;
    PoseInputs in;
    in.hasDoor = true;
    Matrix4x4 m;
    for (const Step& step : steps) {
        in.doorOpen = step.open;
        const int frames = 12;
        for (int i = 0; i < frames; ++i) m = AdvancePose(in, s, step.seconds / frames);
        EXPECT_NEAR(YawOf(m), step.yaw, 0.5f) << "open " << step.open << " for " << step.seconds;
    }
}

TEST(RenderProceduralPose, DoTriggerPunchesThenSettles) {
    PoseInputs in;
    PoseState s;
    in.sinceDo = 0.15f;
    // m[0] is the x scale. The time step is zero, so the punch follows from sinceDo alone.
    EXPECT_GT(AdvancePose(in, s, 0.0f).m[0], 1.1f);
    in.sinceDo = 0.5f;
    EXPECT_FLOAT_EQ(AdvancePose(in, s, 0.0f).m[0], 1.0f);
}

TEST(RenderProceduralPose, ZeroSpeedFreezesTheMotion) {
    PoseInputs in;
    in.walk = 1.0f;
    in.speed = 0.0f;
    PoseState s;
    for (int i = 0; i < 10; ++i) AdvancePose(in, s, 0.1f);
    // Exact zero is expected: a second of full walking input at speed 0 must add nothing to the
    // phase.
    EXPECT_EQ(s.stepPhase, 0.0f);
}
