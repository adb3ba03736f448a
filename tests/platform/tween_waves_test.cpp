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
    float x;  // t for a punch, e for hops
    float a;  // vibrato, or height
    float b;  // elasticity, or hop count
    float expected;
};

class PunchWaveTest : public ::testing::TestWithParam<WaveCase> {};

TEST_P(PunchWaveTest, GivesTheDampedSwing) {
    const WaveCase c = GetParam();
    EXPECT_NEAR(PunchWave(c.x, c.a, c.b), c.expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PunchWaveTest,
    ::testing::Values(WaveCase{"AtRestBeforeTheStart", -0.5f, 4, 1, 0}, WaveCase{"AtRestAtTheStart", 0, 4, 1, 0},
                      WaveCase{"AtRestAtTheEnd", 1, 4, 1, 0}, WaveCase{"AtRestAfterTheEnd", 2, 4, 1, 0},
                      // sin(pi/2) * (1 - 1/8): the first half-swing's peak, damped by the time gone.
                      WaveCase{"FirstPeakIsDampedByTimeGone", 0.125f, 4, 1, 0.875f},
                      // sin(3 pi/2) * (1 - 3/8), the swing back, scaled by elasticity.
                      WaveCase{"SwingBackScaledByElasticity", 0.375f, 4, 0.5f, -0.3125f},
                      WaveCase{"NoElasticityNoSwingBack", 0.375f, 4, 0, 0},
                      WaveCase{"ZeroBetweenHalfSwings", 0.25f, 4, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

class HopHeightTest : public ::testing::TestWithParam<WaveCase> {};

TEST_P(HopHeightTest, GivesTheArcAboveTheLine) {
    const WaveCase c = GetParam();
    EXPECT_NEAR(HopHeight(c.x, c.a, c.b), c.expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HopHeightTest,
    ::testing::Values(WaveCase{"OnTheLineAtTheStart", 0, 2, 1, 0}, WaveCase{"OnTheLineAtTheEnd", 1, 2, 1, 0},
                      WaveCase{"PastTheEndIsClampedToIt", 1.5f, 2, 1, 0},
                      WaveCase{"BeforeTheStartIsClampedToIt", -1, 2, 1, 0},
                      WaveCase{"OneHopPeaksAtItsHeightInTheMiddle", 0.5f, 2, 1, 2},
                      WaveCase{"AQuarterOfOneHopIsThreeQuartersUp", 0.25f, 2, 1, 1.5f},
                      WaveCase{"TwoHopsTouchTheLineBetweenThem", 0.5f, 2, 2, 0},
                      WaveCase{"TwoHopsPeakAtAQuarterAndThreeQuarters", 0.75f, 3, 2, 3}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
