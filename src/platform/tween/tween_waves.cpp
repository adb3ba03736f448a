/*
 * Stateless curves that turn tween progress into a punch's signed swing or a jump's height.
 */
#include "platform/tween/tween_waves.h"

#include <cmath>

#include "platform/math.h"

namespace engine::tween_waves {

float PunchWave(float t, float vibrato, float elasticity) {
    if (t <= 0.0f || t >= 1.0f) return 0.0f;
    const float s = std::sin(Mathf::PI * vibrato * t) * (1.0f - t);
    return s < 0.0f ? s * elasticity : s;
}

float HopHeight(float e, float height, float hops) {
    e = Mathf::Clamp01(e);
    // With 1.5 hops, f would be 0.5 here, leaving the end at full height.
    if (e >= 1.0f) return 0.0f;
    const float h = e * hops;
    const float f = h - std::floor(h);
    return height * 4.0f * f * (1.0f - f);
}

}  // namespace engine::tween_waves
