// A custom curve: key frames with incoming and outgoing tangents, evaluated as
// cubic Hermite segments. Outside the first and last key the curve holds the
// end values (clamped). An infinite tangent on either side of a segment makes
// that segment a step that holds the left key's value.
// Used as a tween's easing (time 0..1 -> progress) and for any scene-authored
// value over time.
#pragma once
#include <vector>

#include "platform/reflect.h"  // scene files list the keys

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope arriving at this key
    float outTangent = 0.0f;  // slope leaving this key
    void Reflect(Reflector& r) {
        r.Field("time", time);
        r.Field("value", value);
        r.Field("inTangent", inTangent);
        r.Field("outTangent", outTangent);
    }
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat tangents at both ends: a smooth in-out S from (t0, v0) to (t1, v1).
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    // An empty curve evaluates to 0; one key gives its value everywhere.
    float Evaluate(float time) const;

    // Keeps the keys sorted by time; returns the index the key landed at.
    int AddKey(const Keyframe& key);
    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }
    bool empty() const { return keys_.empty(); }

    // As a scene field: { "keys": [ { "time": 0, "value": 0, ... }, ... ] }.
    void Reflect(Reflector& r);

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
