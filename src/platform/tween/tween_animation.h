// TweenAnimation: a tween set up in a scene file and driven by code or by
// its object's activation: play, pause, restart, rewind, complete.
//
// The tween is made the first time it is needed (on the first enable when
// autoPlay is set, else on Play / Restart), reads its start values then, and
// is kept after completing (unless autoKill) so it can be restarted and
// rewound. Disabling the object pauses it; enabling it again resumes it when
// autoPlay is set (or restarts it with restartOnEnable). It is linked to its
// own object, and to the target's when the target is another object.
#pragma once
#include <string>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/transform.h"
#include "platform/tween/animation_curve.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"

namespace engine {

class TweenAnimation final : public Component {
    ENGINE_COMPONENT(TweenAnimation)

    enum class Kind { Move, LocalMove, Rotate, LocalRotate, RotateBy, Scale, PunchPosition, PunchScale, PunchRotation };
    static const char* KindName(Kind kind);

    // Settings (scene fields of the same names).
    Kind animationType = Kind::LocalMove;
    Ref<Transform> target;     // empty: this object's own Transform
    Vector3 endValue{};        // position, Euler angles, scale or punch, by kind
    bool isRelative = false;   // endValue is an offset from the start (moves, scale, rotations)
    float duration = 1.0f;
    float delay = 0.0f;
    Ease ease = Ease::OutQuad;
    bool useCustomCurve = false;
    AnimationCurve easeCurve;  // used instead of `ease` when useCustomCurve
    int loops = 1;             // -1: endless
    LoopType loopType = LoopType::Restart;
    bool autoPlay = true;
    bool autoKill = false;
    bool restartOnEnable = false;
    bool ignoreTimeScale = false;
    int vibrato = 10;          // punches
    float elasticity = 1.0f;   // punches

    void Play();     // from where it is (made and started if needed)
    void Pause();
    void Restart();  // from the start, delay included
    void Rewind();   // back to the start values, paused there
    void Complete(); // to the end, running the completion
    void Kill();
    bool IsPlaying() const { return tween_.IsPlaying(); }
    Tween tween() const { return tween_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Reflect(Reflector& r) override;

private:
    Tween Build();
    Tween tween_;
    bool enabledOnce_ = false;
};

}  // namespace engine
