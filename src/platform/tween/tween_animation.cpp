/*
 * Turns the component's settings into one tween and drives it through a stored handle. Build()
 * reads the fields once, so changing them later affects only the next tween that is built. Play()
 * and Restart() build one when the handle is no longer active, while the other controls forward to
 * the tween and do nothing without one. Enabling, disabling and destroying the component map onto
 * these same operations.
 */
#include "platform/tween/tween_animation.h"

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/ref_type.h"  // RefTypeOf<Transform> for the target field
#include "platform/type_registry.h"
#include "platform/tween/ease_field.h"
#include "platform/tween/tweens.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(TweenAnimation);

namespace {
// Reading accepts only the kinds listed here, so a new kind needs an entry as well as a KindName()
// case.
constexpr TweenAnimation::Kind kKinds[] = {
    TweenAnimation::Kind::Move,          TweenAnimation::Kind::LocalMove,  TweenAnimation::Kind::Rotate,
    TweenAnimation::Kind::LocalRotate,   TweenAnimation::Kind::RotateBy,   TweenAnimation::Kind::Scale,
    TweenAnimation::Kind::PunchPosition, TweenAnimation::Kind::PunchScale, TweenAnimation::Kind::PunchRotation,
};
}  // namespace

const char* TweenAnimation::KindName(Kind kind) {
    switch (kind) {
        case Kind::Move: return "Move";
        case Kind::LocalMove: return "LocalMove";
        case Kind::Rotate: return "Rotate";
        case Kind::LocalRotate: return "LocalRotate";
        case Kind::RotateBy: return "RotateBy";
        case Kind::Scale: return "Scale";
        case Kind::PunchPosition: return "PunchPosition";
        case Kind::PunchScale: return "PunchScale";
        case Kind::PunchRotation: return "PunchRotation";
    }
    return "LocalMove";
}

void TweenAnimation::Reflect(Reflector& r) {
    std::string kind = KindName(animationType);
    r.Field("animationType", kind);
    if (r.IsReading()) {
        bool known = false;
        for (Kind k : kKinds)
            if (kind == KindName(k)) {
                animationType = k;
                known = true;
            }
        if (!known)
            LogError("TweenAnimation: unknown animationType '" + kind + "'; keeping " + KindName(animationType) +
                     " (Move, LocalMove, Rotate, LocalRotate, RotateBy, Scale, PunchPosition, PunchScale, PunchRotation)");
    }
    r.Field("target", target);
    r.Field("endValue", endValue);
    r.Field("isRelative", isRelative);
    r.Field("duration", duration);
    r.Field("delay", delay);
    ReflectEase(r, "ease", ease);
    r.Field("useCustomCurve", useCustomCurve);
    r.Field("easeCurve", easeCurve);
    r.Field("loops", loops);
    ReflectLoopType(r, "loopType", loopType);
    r.Field("autoPlay", autoPlay);
    r.Field("autoKill", autoKill);
    r.Field("restartOnEnable", restartOnEnable);
    r.Field("ignoreTimeScale", ignoreTimeScale);
    r.Field("vibrato", vibrato);
    r.Field("elasticity", elasticity);
}

Tween TweenAnimation::Build() {
    Transform* t = target ? target.get() : transform();
    Tween tw;
    switch (animationType) {
        case Kind::Move: tw = Tweens::Move(t, endValue, duration); break;
        case Kind::LocalMove: tw = Tweens::LocalMove(t, endValue, duration); break;
        case Kind::Rotate: tw = Tweens::Rotate(t, endValue, duration); break;
        case Kind::LocalRotate: tw = Tweens::LocalRotate(t, endValue, duration); break;
        case Kind::RotateBy: tw = Tweens::RotateBy(t, endValue, duration); break;
        case Kind::Scale: tw = Tweens::Scale(t, endValue, duration); break;
        case Kind::PunchPosition: tw = Tweens::PunchPosition(t, endValue, duration, vibrato, elasticity); break;
        case Kind::PunchScale: tw = Tweens::PunchScale(t, endValue, duration, vibrato, elasticity); break;
        case Kind::PunchRotation: tw = Tweens::PunchRotation(t, endValue, duration, vibrato, elasticity); break;
    }
    // RotateBy and the punches already treat endValue as a change from the start, so isRelative is
    // applied to the remaining kinds alone.
    const bool offsetKind = animationType == Kind::Move || animationType == Kind::LocalMove || animationType == Kind::Scale ||
                            animationType == Kind::Rotate || animationType == Kind::LocalRotate;
    tw.SetEase(ease).SetDelay(delay).SetLoops(loops, loopType).SetAutoKill(autoKill).SetIgnoreTimeScale(ignoreTimeScale)
        .SetLink(gameObject());
    // Must follow SetEase(ease), which would switch the curve off again. If the curve has no keys,
    // the call logs an error and the plain easing stays.
    if (useCustomCurve) tw.SetEase(easeCurve);
    // Has to happen before the tween's first step, since the offset is resolved against the start
    // value at that point.
    if (isRelative && offsetKind) tw.SetRelative();
    return tw;
}

void TweenAnimation::Play() {
    // With autoKill a finished tween is gone, so Play() builds a new one from the current
    // settings; a kept, completed tween stays complete and needs Restart().
    if (!tween_.IsActive()) {
        tween_ = Build();
        return;
    }
    tween_.Play();
}

void TweenAnimation::Pause() { tween_.Pause(); }

void TweenAnimation::Restart() {
    if (!tween_.IsActive()) {
        tween_ = Build();
        return;
    }
    tween_.Restart();
}

void TweenAnimation::Rewind() { tween_.Rewind(); }
void TweenAnimation::Complete() { tween_.Complete(); }

void TweenAnimation::Kill() {
    tween_.Kill();
    tween_ = Tween{};
}

void TweenAnimation::OnEnable() {
    // The first enable is left to autoPlay; restartOnEnable acts from the second one on, even with
    // autoPlay off.
    const bool first = !enabledOnce_;
    enabledOnce_ = true;
    if (restartOnEnable && !first) {
        Restart();
        return;
    }
    if (autoPlay) Play();
}

// Elapsed time and remaining delay are left as they are, so a later Play() continues from the same
// point.
void TweenAnimation::OnDisable() { tween_.Pause(); }

// Runs an OnKill callback if one is set, but not the completion.
void TweenAnimation::OnDestroy() { tween_.Kill(); }

}  // namespace engine
