// TweenManager's factories: each makes a record of one shape and sink and
// fills its end and parameters; the runner (tween_manager.cpp) plays it.
#include "platform/tween/tween_manager.h"

#include "platform/log.h"
#include "platform/transform.h"

namespace engine {

using namespace tween_detail;
namespace td = tween_detail;

namespace {
// Copies all four lanes whatever the record's dims, so no lane keeps an earlier value.
void SetTo(Record& r, const Value4& v) {
    for (int k = 0; k < 4; ++k) r.to[k] = v.v[k];
}
}  // namespace

// Like Create, but also ties the record to the Transform's object handle, so the target is
// identified by more than a raw pointer. The end value is left for the caller to fill.
Tween TweenManager::CreateOn(Shape shape, Sink sink, Transform* target, uint8_t dims, float duration) {
    Tween t = Create(shape, sink, target, dims, duration);
    // The factories here dereference Find unchecked, relying on Create having just returned a live
    // tween.
    Record& r = *Find(t);
    r.flags |= td::kGuarded;
    if (target) InfoOf(r).object = target->handle();
    else InfoOf(r).object = Handle{0xFFFFFFFFu, 0};  // never resolves: dies on its first step
    return t;
}

// No object handle is set for a plain pointer, so the float must outlive the tween, or the tween
// must be killed or linked to an object first. The other pointer overloads share this rule.
Tween TweenManager::To(float* target, float end, float duration) {
    Tween t = Create(Shape::Lerp, Sink::FloatPtr, target, 1, duration);
    SetTo(*Find(t), Value4::Of(end));
    return t;
}

Tween TweenManager::To(Vector3* target, const Vector3& end, float duration) {
    Tween t = Create(Shape::Lerp, Sink::Vector3Ptr, target, 3, duration);
    SetTo(*Find(t), Value4::Of(end));
    return t;
}

Tween TweenManager::To(Quaternion* target, const Quaternion& end, float duration) {
    Tween t = Create(Shape::Slerp, Sink::QuaternionPtr, target, 4, duration);
    // Slerp expects unit quaternions, so the end is normalized once here rather than at each step.
    SetTo(*Find(t), Value4::Of(end.normalized()));
    return t;
}

Tween TweenManager::To(Color* target, const Color& end, float duration) {
    Tween t = Create(Shape::Lerp, Sink::ColorPtr, target, 4, duration);
    SetTo(*Find(t), Value4::Of(end));
    return t;
}

namespace {
// Adapts typed accessors to the Value4 hooks shared by all value types. The target is null, so the
// tween has no key to be matched by until SetTarget gives it one.
template <class T>
Tween FunctionTween(TweenManager& m, Shape shape, uint8_t dims, std::function<T()> get, std::function<void(T)> set,
                    const Value4& end, float duration, Value4 (*pack)(const T&), T (*unpack)(const Value4&)) {
    Tween t = m.Create(shape, Sink::Function, nullptr, dims, duration);
    Record& r = *m.Find(t);
    SetTo(r, end);
    Hooks& h = m.HooksOf(r);
    // An empty function is left unwrapped: the lambda around it would look like a set hook and
    // throw std::bad_function_call when called.
    if (get) h.get = [get = std::move(get), pack] { return pack(get()); };
    if (set) h.set = [set = std::move(set), unpack](const Value4& v) { set(unpack(v)); };
    return t;
}
// These give the overloaded Value4::Of and the Value4 accessors one plain signature per type, so
// they can be passed as function pointers.
Value4 PackF(const float& f) { return Value4::Of(f); }
Value4 PackV(const Vector3& v) { return Value4::Of(v); }
Value4 PackQ(const Quaternion& q) { return Value4::Of(q); }
Value4 PackC(const Color& c) { return Value4::Of(c); }
float UnpackF(const Value4& v) { return v.v[0]; }
Vector3 UnpackV(const Value4& v) { return v.vec(); }
Quaternion UnpackQ(const Value4& v) { return v.quat(); }
Color UnpackC(const Value4& v) { return v.color(); }
}  // namespace

Tween TweenManager::To(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
    return FunctionTween<float>(*this, Shape::Lerp, 1, std::move(get), std::move(set), Value4::Of(end), duration, PackF, UnpackF);
}
Tween TweenManager::To(std::function<Vector3()> get, std::function<void(Vector3)> set, const Vector3& end, float duration) {
    return FunctionTween<Vector3>(*this, Shape::Lerp, 3, std::move(get), std::move(set), Value4::Of(end), duration, PackV, UnpackV);
}
Tween TweenManager::To(std::function<Quaternion()> get, std::function<void(Quaternion)> set, const Quaternion& end,
                       float duration) {
    // Only the end is normalized; what the getter returns is packed as it is.
    return FunctionTween<Quaternion>(*this, Shape::Slerp, 4, std::move(get), std::move(set), Value4::Of(end.normalized()),
                                     duration, PackQ, UnpackQ);
}
Tween TweenManager::To(std::function<Color()> get, std::function<void(Color)> set, const Color& end, float duration) {
    return FunctionTween<Color>(*this, Shape::Lerp, 4, std::move(get), std::move(set), Value4::Of(end), duration, PackC, UnpackC);
}

// The end always sits in lane 0 and the axis travels separately: z to 5 stores to[0] = 5 and
// param[0] = 2. A bad axis is logged and the tween still runs, on x.
Tween TweenManager::ToAxis(Vector3* target, int axis, float end, float duration) {
    if (axis < 0 || axis > 2) {
        LogError("Tween: axis must be 0 (x), 1 (y) or 2 (z); using x");
        axis = 0;
    }
    Tween t = Create(Shape::Axis, Sink::Vector3Ptr, target, 1, duration);
    Record& r = *Find(t);
    r.to[0] = end;
    InfoOf(r).param[0] = static_cast<float>(axis);
    return t;
}

namespace {
// Zero or negative counts become 1, so the stored hop count is at least one.
int ValidHops(int jumps) {
    if (jumps < 1) {
        LogError("Tween: a jump needs at least one hop; using 1");
        return 1;
    }
    return jumps;
}
}  // namespace

Tween TweenManager::Jump(Vector3* target, const Vector3& end, float height, int jumps, float duration) {
    Tween t = Create(Shape::Jump, Sink::Vector3Ptr, target, 3, duration);
    Record& r = *Find(t);
    SetTo(r, Value4::Of(end));
    // Both Jump overloads use this layout: param[0] is the height, param[1] the hop count.
    InfoOf(r).param[0] = height;
    InfoOf(r).param[1] = static_cast<float>(ValidHops(jumps));
    return t;
}

Tween TweenManager::Jump(Vector3* target, std::function<Vector3()> end, float height, int jumps, float duration) {
    if (!end) {
        LogError("Tween: a jump towards a moving end needs an end function; the tween stays where it starts");
        // The fallback reads the target through the raw pointer, and end() below calls it at once,
        // so the target must already be valid here.
        end = [target] { return *target; };
    }
    const Vector3 firstEnd = end();  // user code: before the new record exists
    Tween t = Create(Shape::Jump, Sink::Vector3Ptr, target, 3, duration);
    Record& r = *Find(t);
    InfoOf(r).param[0] = height;
    InfoOf(r).param[1] = static_cast<float>(ValidHops(jumps));
    // The first end is stored as well as the provider, so the record holds a usable end before the
    // provider is asked again.
    SetTo(r, Value4::Of(firstEnd));
    HooksOf(r).endProvider = std::move(end);
    r.flags |= td::kHasEndProvider;
    return t;
}

Tween TweenManager::RotateBy(Quaternion* target, const Vector3& eulerDelta, float duration, AxisSpace space) {
    Tween t = Create(Shape::RotateBy, Sink::QuaternionPtr, target, 4, duration);
    Record& r = *Find(t);
    // The delta stays as Euler angles instead of becoming a quaternion, so (0, 720, 0) keeps its
    // two full turns; as a quaternion it would be no turn at all.
    SetTo(r, Value4::Of(eulerDelta));
    // Stored as a number: World is 0, Self is 1.
    InfoOf(r).param[0] = static_cast<float>(space);
    return t;
}

namespace {
// A punch's swing settings: at least one half-swing, elasticity within [0, 1].
void SetSwing(Info& info, int vibrato, float elasticity) {
    // Out-of-range settings are corrected without a log, unlike hop counts: vibrato -3 becomes 1
    // and elasticity 1.5 becomes 1.
    info.param[0] = static_cast<float>(vibrato < 1 ? 1 : vibrato);
    info.param[1] = Mathf::Clamp01(elasticity);
}
}  // namespace

Tween TweenManager::Punch(Vector3* target, const Vector3& punch, float duration, int vibrato, float elasticity) {
    Tween t = Create(Shape::Punch, Sink::Vector3Ptr, target, 3, duration);
    Record& r = *Find(t);
    // For a punch, the end lanes hold the punch vector, not a place to arrive at.
    SetTo(r, Value4::Of(punch));
    SetSwing(InfoOf(r), vibrato, elasticity);
    return t;
}

Tween TweenManager::PunchRotation(Quaternion* target, const Vector3& punchEuler, float duration, int vibrato,
                                  float elasticity) {
    Tween t = Create(Shape::PunchRotation, Sink::QuaternionPtr, target, 4, duration);
    Record& r = *Find(t);
    // The punch stays in Euler angles, three lanes, although the value being driven is a four-lane
    // quaternion.
    SetTo(r, Value4::Of(punchEuler));
    SetSwing(InfoOf(r), vibrato, elasticity);
    return t;
}

}  // namespace engine
