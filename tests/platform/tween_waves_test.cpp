// The punch and hop maths on their own: where they are zero, where they
// peak, and how elasticity and the hop count shape them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/tween/tween_waves.h"

namespace engine {
namespace {

using tween_waves::HopHeight;
using tween_waves::PunchWave;

struct WaveCase {
    const char* name;
    float (*wave)(float, float, float);
    float x;  // t for a punch, e for hops
    float a;  // vibrato, or height
    float b;  // elasticity, or hop count
    float expected;
};

class TweenWavesTest : public ::testing::TestWithParam<WaveCase> {};

TEST_P(TweenWavesTest, GiveTheirValue) {
    const WaveCase c = GetParam();
    EXPECT_NEAR(c.wave(c.x, c.a, c.b), c.expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TweenWavesTest,
    ::testing::Values(WaveCase{"PunchAtRestBeforeTheStart", PunchWave, -0.5f, 4, 1, 0},
                      WaveCase{"PunchAtRestAtTheStart", PunchWave, 0, 4, 1, 0},
                      WaveCase{"PunchAtRestAtTheEnd", PunchWave, 1, 4, 1, 0},
                      WaveCase{"PunchAtRestAfterTheEnd", PunchWave, 2, 4, 1, 0},
                      // sin(pi/2) * (1 - 1/8): the first half-swing's peak, damped by the time gone.
                      WaveCase{"PunchFirstPeakIsDampedByTimeGone", PunchWave, 0.125f, 4, 1, 0.875f},
                      // sin(3 pi/2) * (1 - 3/8), the swing back, scaled by elasticity.
                      WaveCase{"PunchSwingBackScaledByElasticity", PunchWave, 0.375f, 4, 0.5f, -0.3125f},
                      WaveCase{"PunchWithoutElasticityNeverSwingsBack", PunchWave, 0.375f, 4, 0, 0},
                      WaveCase{"PunchZeroBetweenHalfSwings", PunchWave, 0.25f, 4, 1, 0},
                      WaveCase{"HopOnTheLineAtTheStart", HopHeight, 0, 2, 1, 0},
                      WaveCase{"HopOnTheLineAtTheEnd", HopHeight, 1, 2, 1, 0},
                      WaveCase{"HopPastTheEndIsClampedToIt", HopHeight, 1.5f, 2, 1, 0},
                      WaveCase{"HopBeforeTheStartIsClampedToIt", HopHeight, -1, 2, 1, 0},
                      WaveCase{"OneHopPeaksAtItsHeightInTheMiddle", HopHeight, 0.5f, 2, 1, 2},
                      WaveCase{"AQuarterOfOneHopIsThreeQuartersUp", HopHeight, 0.25f, 2, 1, 1.5f},
                      WaveCase{"TwoHopsTouchTheLineBetweenThem", HopHeight, 0.5f, 2, 2, 0},
                      WaveCase{"TwoHopsPeakAtAQuarterAndThreeQuarters", HopHeight, 0.75f, 3, 2, 3}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
