// Easing functions: pure maps from normalised time t in [0, 1] to progress
// (0 at t = 0, 1 at t = 1; Back and Elastic overshoot in between). Kept apart
// from the tween runner so they test and reuse directly. The formulas are the
// standard ones every easing table uses.
#pragma once
#include <cmath>     // sin, cos, pow, sqrt
#include <cstdint>   // uint8_t
#include <optional>  // EaseFromName
#include <string_view>

namespace engine {

// The numeric order is a contract with the name table in ease.cpp, which is indexed by these
// values. Insert a new easing at the same position in both and give it a case in Evaluate().
enum class Ease : uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};
// One plus the last enumerator: Linear and ten families of three give 31. An easing added after
// InOutBounce is not counted until this names the new last one.
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

namespace easing {
inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kBack = 1.70158f;            // 10% overshoot
inline constexpr float kBackInOut = kBack * 1.525f;
// The sine argument runs over 10 * t, so with this factor one full swing takes 3 / 10 = 0.3 of the
// duration.
inline constexpr float kElastic = 2.0f * kPi / 3.0f;
// Here the argument runs over 20 * t, so a swing takes 4.5 / 20 = 0.225 of the duration.
inline constexpr float kElasticInOut = 2.0f * kPi / 4.5f;

inline float Linear(float t) { return t; }
inline float InSine(float t) { return 1.0f - std::cos(t * kPi / 2.0f); }
inline float OutSine(float t) { return std::sin(t * kPi / 2.0f); }
inline float InOutSine(float t) { return -(std::cos(kPi * t) - 1.0f) / 2.0f; }
inline float InQuad(float t) { return t * t; }
inline float OutQuad(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }
// The InOut power curves join two halves at t = 0.5, where both give 0.5: 2 * 0.25 on the left, 1
// - 1 / 2 on the right.
inline float InOutQuad(float t) { return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f; }
inline float InCubic(float t) { return t * t * t; }
inline float OutCubic(float t) { return 1.0f - std::pow(1.0f - t, 3.0f); }
inline float InOutCubic(float t) { return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f; }
inline float InQuart(float t) { return t * t * t * t; }
inline float OutQuart(float t) { return 1.0f - std::pow(1.0f - t, 4.0f); }
inline float InOutQuart(float t) { return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) / 2.0f; }
inline float InQuint(float t) { return t * t * t * t * t; }
inline float OutQuint(float t) { return 1.0f - std::pow(1.0f - t, 5.0f); }
inline float InOutQuint(float t) { return t < 0.5f ? 16.0f * t * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 5.0f) / 2.0f; }
// The bare power gives 2^-10, about 0.001, at t = 0; the guard makes the start exactly 0. OutExpo
// pins its end at 1 for the same reason.
inline float InExpo(float t) { return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f); }
inline float OutExpo(float t) { return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t); }
inline float InOutExpo(float t) {
    return t <= 0.0f ? 0.0f : t >= 1.0f ? 1.0f : t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
}
// fmax keeps the square root's argument from going below zero, which would give NaN for a t
// slightly past the end.
inline float InCirc(float t) { return 1.0f - std::sqrt(std::fmax(0.0f, 1.0f - t * t)); }
inline float OutCirc(float t) { return std::sqrt(std::fmax(0.0f, 1.0f - (t - 1.0f) * (t - 1.0f))); }
inline float InOutCirc(float t) {
    return t < 0.5f ? (1.0f - std::sqrt(std::fmax(0.0f, 1.0f - 4.0f * t * t))) / 2.0f
                    : (std::sqrt(std::fmax(0.0f, 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f))) + 1.0f) / 2.0f;
}
// Dips below zero before rising: at t = 0.5 it gives 2.70158 * 0.125 - 1.70158 * 0.25, about
// -0.088.
inline float InBack(float t) { return (kBack + 1.0f) * t * t * t - kBack * t * t; }
inline float OutBack(float t) { return 1.0f + (kBack + 1.0f) * std::pow(t - 1.0f, 3.0f) + kBack * std::pow(t - 1.0f, 2.0f); }
inline float InOutBack(float t) {
    return t < 0.5f ? (std::pow(2.0f * t, 2.0f) * ((kBackInOut + 1.0f) * 2.0f * t - kBackInOut)) / 2.0f
                    : (std::pow(2.0f * t - 2.0f, 2.0f) * ((kBackInOut + 1.0f) * (t * 2.0f - 2.0f) + kBackInOut) + 2.0f) / 2.0f;
}
// The ends are pinned because the power does not reach zero: 2^-10 would leave a small offset at t
// = 0.
inline float InElastic(float t) {
    return t <= 0.0f ? 0.0f : t >= 1.0f ? 1.0f : -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * kElastic);
}
inline float OutElastic(float t) {
    return t <= 0.0f ? 0.0f : t >= 1.0f ? 1.0f : std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * kElastic) + 1.0f;
}
inline float InOutElastic(float t) {
    return t <= 0.0f ? 0.0f : t >= 1.0f ? 1.0f
         : t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * kElasticInOut)) / 2.0f
                    : (std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * kElasticInOut)) / 2.0f + 1.0f;
}
// Four arcs of one parabola. The first rises from 0 to 1, and each later one dips from 1 to its
// added constant. In the second, t is measured from 1.5 / d, so its edges lie 0.5 / d away and
// give 7.5625 * 0.25 / 7.5625 + 0.75 = 1, which joins it to its neighbours.
inline float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
// OutBounce run in reverse and upside down, so the small bounces come first.
inline float InBounce(float t) { return 1.0f - OutBounce(1.0f - t); }
inline float InOutBounce(float t) { return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f; }
}  // namespace easing

// Progress of `ease` at t (t is clamped to [0, 1]). Inline: the tween runner
// calls it once per tween per frame.
#if defined(__GNUC__)
#define ENGINE_EASE_INLINE inline __attribute__((always_inline))
#else
// Plain inline still allows the definition in several translation units; only the forced expansion
// is lost.
#define ENGINE_EASE_INLINE inline
#endif
// The clamp applies to time alone. Back and Elastic results still leave [0, 1], so a caller must
// not assume bounded progress.
ENGINE_EASE_INLINE float Evaluate(Ease ease, float t) {
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return easing::InSine(t);
        case Ease::OutSine: return easing::OutSine(t);
        case Ease::InOutSine: return easing::InOutSine(t);
        case Ease::InQuad: return easing::InQuad(t);
        case Ease::OutQuad: return easing::OutQuad(t);
        case Ease::InOutQuad: return easing::InOutQuad(t);
        case Ease::InCubic: return easing::InCubic(t);
        case Ease::OutCubic: return easing::OutCubic(t);
        case Ease::InOutCubic: return easing::InOutCubic(t);
        case Ease::InQuart: return easing::InQuart(t);
        case Ease::OutQuart: return easing::OutQuart(t);
        case Ease::InOutQuart: return easing::InOutQuart(t);
        case Ease::InQuint: return easing::InQuint(t);
        case Ease::OutQuint: return easing::OutQuint(t);
        case Ease::InOutQuint: return easing::InOutQuint(t);
        case Ease::InExpo: return easing::InExpo(t);
        case Ease::OutExpo: return easing::OutExpo(t);
        case Ease::InOutExpo: return easing::InOutExpo(t);
        case Ease::InCirc: return easing::InCirc(t);
        case Ease::OutCirc: return easing::OutCirc(t);
        case Ease::InOutCirc: return easing::InOutCirc(t);
        case Ease::InBack: return easing::InBack(t);
        case Ease::OutBack: return easing::OutBack(t);
        case Ease::InOutBack: return easing::InOutBack(t);
        case Ease::InElastic: return easing::InElastic(t);
        case Ease::OutElastic: return easing::OutElastic(t);
        case Ease::InOutElastic: return easing::InOutElastic(t);
        case Ease::InBounce: return easing::InBounce(t);
        case Ease::OutBounce: return easing::OutBounce(t);
        case Ease::InOutBounce: return easing::InOutBounce(t);
    }
    // Reached only when the value is no enumerator, for instance after a bad cast; it then moves
    // linearly, matching the "Linear" that EaseName() reports. With no default case, compilers can
    // warn about an unhandled enumerator.
    return t;
}

// "OutQuad" <-> Ease::OutQuad, for scene files and the inspector.
const char* EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace engine
