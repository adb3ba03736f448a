/*
 * Turns calls on a Transform into tween records. A maker picks a Shape, which says how the value
 * is computed, and a Sink, which says where it is written, then packs its end value and settings
 * into floats. Make checks the Transform and the World, creates the record and fills it; the start
 * value is not set here but captured once the tween starts. The To functions hand their getter and
 * setter straight to the manager, while Kill, Complete and IsTweening find existing tweens by
 * their Transform.
 */
#include "platform/tween/tweens.h"

#include "platform/log.h"
#include "platform/transform.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/tween_system.h"

namespace engine::Tweens {

using tween_detail::Shape;
using tween_detail::Sink;
using tween_detail::Value4;

namespace {

// The runner, or null after saying why nothing will move.
TweenManager* RunnerFor(const Transform* t, const char* what) {
    // The Transform is checked before the World, so a null one is reported under the caller's
    // name; a missing World is reported by Current.
    if (!t) {
        LogError(std::string("Tweens::") + what + ": the Transform is null; nothing will move");
        return nullptr;
    }
    return TweenSystem::Current();
}

void SetTo(tween_detail::Record& r, const Value4& v) {
    for (int k = 0; k < 4; ++k) r.to[k] = v.v[k];
}

// The record must exist before it can be filled, so CreateOn runs first and the end value and
// shape settings are written into what it made. What param0 and param1 mean depends on the shape;
// shapes without settings leave them 0.
Tween Make(Transform* t, const char* what, Shape shape, Sink sink, uint8_t dims, float duration, const Value4& end,
           float param0 = 0.0f, float param1 = 0.0f) {
    TweenManager* m = RunnerFor(t, what);
    if (!m) return Tween{};
    Tween tw = m->CreateOn(shape, sink, t, dims, duration);
    tween_detail::Record& r = *m->Find(tw);
    SetTo(r, end);
    m->InfoOf(r).param[0] = param0;
    m->InfoOf(r).param[1] = param1;
    return tw;
}

// Keeps param[0] a valid component index: axis 3 or -1 logs an error and moves x instead.
int AxisOrX(int axis) {
    if (axis >= 0 && axis <= 2) return axis;
    LogError("Tweens: axis must be 0 (x), 1 (y) or 2 (z); using x");
    return 0;
}

// Zero or negative counts become one hop, with an error line, so the Jump shape never gets a count
// below 1.
float Hops(int jumps) {
    if (jumps >= 1) return static_cast<float>(jumps);
    LogError("Tweens: a jump needs at least one hop; using 1");
    return 1.0f;
}

// Raises low values to 1 without logging, unlike Hops.
float Vibrato(int v) { return static_cast<float>(v < 1 ? 1 : v); }

}  // namespace

TweenManager* Manager() { return TweenSystem::Current(); }

Tween Move(Transform* t, const Vector3& end, float duration) {
    return Make(t, "Move", Shape::Lerp, Sink::Position, 3, duration, Value4::Of(end));
}

Tween LocalMove(Transform* t, const Vector3& end, float duration) {
    return Make(t, "LocalMove", Shape::Lerp, Sink::LocalPosition, 3, duration, Value4::Of(end));
}

Tween MoveAxis(Transform* t, int axis, float end, float duration) {
    // The end value sits in to[0] whichever axis is meant; the axis travels apart, in param[0].
    // MoveAxis(t, 2, 5, 1) stores to = {5, 0, 0, 0} and param[0] = 2.
    return Make(t, "MoveAxis", Shape::Axis, Sink::Position, 1, duration, Value4::Of(end), static_cast<float>(AxisOrX(axis)));
}

Tween LocalMoveAxis(Transform* t, int axis, float end, float duration) {
    return Make(t, "LocalMoveAxis", Shape::Axis, Sink::LocalPosition, 1, duration, Value4::Of(end),
                static_cast<float>(AxisOrX(axis)));
}

Tween Jump(Transform* t, const Vector3& end, float height, int jumps, float duration) {
    return Make(t, "Jump", Shape::Jump, Sink::Position, 3, duration, Value4::Of(end), height, Hops(jumps));
}

Tween LocalJump(Transform* t, const Vector3& end, float height, int jumps, float duration) {
    return Make(t, "LocalJump", Shape::Jump, Sink::LocalPosition, 3, duration, Value4::Of(end), height, Hops(jumps));
}

Tween Jump(Transform* t, std::function<Vector3()> end, float height, int jumps, float duration) {
    if (!end) {
        LogError("Tweens::Jump: the end function is empty; nothing will move");
        return Tween{};
    }
    // Asked before end() runs, so the user's function is not called when no tween could be made.
    if (!RunnerFor(t, "Jump")) return Tween{};
    const Vector3 first = end();  // user code: before the record exists
    Tween tw = Make(t, "Jump", Shape::Jump, Sink::Position, 3, duration, Value4::Of(first), height, Hops(jumps));
    // Looked up afresh, since end() is user code and may have changed which World runs. If Make
    // gave an inert handle there is no record to attach the function to, and that handle is
    // returned as it is.
    TweenManager* m = Manager();
    if (tween_detail::Record* r = m ? m->Find(tw) : nullptr) {
        // Moved only now, because end was still needed for the first value above. The flag goes
        // with the hook: it marks the record as having an end point to read again while it runs.
        m->HooksOf(*r).endProvider = std::move(end);
        r->flags |= tween_detail::kHasEndProvider;
    }
    return tw;
}

Tween Rotate(Transform* t, const Vector3& eulerEnd, float duration) {
    // As a quaternion the end is only an orientation, so whole turns are lost: 360 degrees about y
    // ends at the same place as 0. RotateBy keeps them.
    return Rotate(t, Quaternion::Euler(eulerEnd), duration);
}

Tween Rotate(Transform* t, const Quaternion& end, float duration) {
    // Slerp expects unit quaternions, so an end of another length is scaled to 1 first.
    return Make(t, "Rotate", Shape::Slerp, Sink::Rotation, 4, duration, Value4::Of(end.normalized()));
}

Tween LocalRotate(Transform* t, const Vector3& eulerEnd, float duration) {
    return LocalRotate(t, Quaternion::Euler(eulerEnd), duration);
}

Tween LocalRotate(Transform* t, const Quaternion& end, float duration) {
    return Make(t, "LocalRotate", Shape::Slerp, Sink::LocalRotation, 4, duration, Value4::Of(end.normalized()));
}

Tween RotateBy(Transform* t, const Vector3& eulerDelta, float duration, AxisSpace space) {
    // Turning by own axes is the same on the local and the world rotation; by
    // world axes it must premultiply the world rotation.
    const Sink sink = space == AxisSpace::World ? Sink::Rotation : Sink::LocalRotation;
    // The delta stays in Euler degrees instead of becoming a quaternion, so 720 about y still
    // means two turns. The 4 counts the components of the rotation written, not the three angles
    // stored.
    return Make(t, "RotateBy", Shape::RotateBy, sink, 4, duration, Value4::Of(eulerDelta), static_cast<float>(space));
}

Tween Scale(Transform* t, const Vector3& end, float duration) {
    return Make(t, "Scale", Shape::Lerp, Sink::LocalScale, 3, duration, Value4::Of(end));
}

Tween Scale(Transform* t, float end, float duration) { return Scale(t, Vector3(end, end, end), duration); }

Tween PunchPosition(Transform* t, const Vector3& punch, float duration, int vibrato, float elasticity) {
    // Here the stored value is an offset from the start, not an end point: the shape adds it times
    // a damped oscillation. Elasticity is held to 0..1, so 1.5 acts as 1.
    return Make(t, "PunchPosition", Shape::Punch, Sink::LocalPosition, 3, duration, Value4::Of(punch), Vibrato(vibrato),
                Mathf::Clamp01(elasticity));
}

Tween PunchScale(Transform* t, const Vector3& punch, float duration, int vibrato, float elasticity) {
    return Make(t, "PunchScale", Shape::Punch, Sink::LocalScale, 3, duration, Value4::Of(punch), Vibrato(vibrato),
                Mathf::Clamp01(elasticity));
}

Tween PunchRotation(Transform* t, const Vector3& punchEuler, float duration, int vibrato, float elasticity) {
    // The punch is kept as Euler degrees, though the value written is a quaternion, hence 4 dims.
    return Make(t, "PunchRotation", Shape::PunchRotation, Sink::LocalRotation, 4, duration, Value4::Of(punchEuler),
                Vibrato(vibrato), Mathf::Clamp01(elasticity));
}

Tween To(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
    TweenManager* m = Manager();
    // Without a World, Current logs the error, and the getter and setter are dropped without being
    // called.
    return m ? m->To(std::move(get), std::move(set), end, duration) : Tween{};
}

Tween To(std::function<Vector3()> get, std::function<void(Vector3)> set, const Vector3& end, float duration) {
    TweenManager* m = Manager();
    return m ? m->To(std::move(get), std::move(set), end, duration) : Tween{};
}

Tween To(std::function<Color()> get, std::function<void(Color)> set, const Color& end, float duration) {
    TweenManager* m = Manager();
    return m ? m->To(std::move(get), std::move(set), end, duration) : Tween{};
}

// Goes through World::Current and FindSystem instead of TweenSystem::Current, so calling it with
// no World running gives 0 without an error line. A null Transform also gives 0.
int Kill(Transform* t, bool complete) {
    World* w = World::Current();
    TweenSystem* s = w ? w->FindSystem<TweenSystem>() : nullptr;
    return s && t ? s->manager().KillTweensOf(t, complete) : 0;
}

int Complete(Transform* t) {
    World* w = World::Current();
    TweenSystem* s = w ? w->FindSystem<TweenSystem>() : nullptr;
    return s && t ? s->manager().CompleteTweensOf(t) : 0;
}

// False for a null Transform, no World or no tween system, again without logging.
bool IsTweening(Transform* t) {
    World* w = World::Current();
    TweenSystem* s = w ? w->FindSystem<TweenSystem>() : nullptr;
    return s && t && s->manager().IsTweening(t);
}

}  // namespace engine::Tweens
