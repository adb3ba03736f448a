// Internal storage of the tween runner: one hot record per tween, packed in a
// dense array that the frame step walks front to back, and a cold block of
// callbacks allocated only for tweens that use any. Game code never sees these.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/math.h"
#include "platform/object.h"  // Handle: checked references to targets and links
#include "platform/tween/animation_curve.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"

namespace engine::tween_detail {

// Up to four floats: a float, a Vector3, a Quaternion or a Color.
struct Value4 {
    float v[4] = {0, 0, 0, 0};
    static Value4 Of(float f) { return {{f, 0, 0, 0}}; }
    static Value4 Of(const Vector3& p) { return {{p.x, p.y, p.z, 0}}; }
    static Value4 Of(const Quaternion& q) { return {{q.x, q.y, q.z, q.w}}; }
    static Value4 Of(const Color& c) { return {{c.r, c.g, c.b, c.a}}; }
    Vector3 vec() const { return {v[0], v[1], v[2]}; }
    Quaternion quat() const { return {v[0], v[1], v[2], v[3]}; }
    Color color() const { return {v[0], v[1], v[2], v[3]}; }
};

// How a value is computed from start, end and eased progress.
enum class Shape : uint8_t {
    Lerp,      // from + (to - from) * e, per component
    Axis,      // one component of a Vector3 (param[0] = axis index)
    Jump,      // Lerp plus hops along +y (param[0] = height, param[1] = hop count)
    Slerp,     // shortest-path rotation
    RotateBy,  // from turned by to * e (Euler degrees; param[0] = AxisSpace)
    Punch,     // from + to * damped oscillation (param[0] = vibrato, param[1] = elasticity)
    PunchRotation,
};

// Where the value is read from and written to.
enum class Sink : uint8_t {
    FloatPtr, Vector3Ptr, QuaternionPtr, ColorPtr,
    Function,  // getter / setter pair in the hooks
    // Transform sinks: the target is resolved from Info::object at every read
    // and write, and the tween dies silently once that object is gone.
    Position, LocalPosition, Rotation, LocalRotation, LocalScale,
};

enum Flag : uint16_t {
    kPlaying = 1 << 0,
    kStarted = 1 << 1,   // start value captured
    kComplete = 1 << 2,
    kDead = 1 << 3,
    kAutoKill = 1 << 4,
    kUnscaled = 1 << 5,
    kRelative = 1 << 6,
    kHasCurve = 1 << 7,
    kHasUpdateHook = 1 << 8,
    kHasEndProvider = 1 << 9,
    kGuarded = 1 << 10,  // target or link must be checked for life before each step
    kDelayed = 1 << 11,  // still waiting out its delay
    kBackward = 1 << 12, // a yoyo's odd cycle: runs end -> start
    kPlainMove = 1 << 13, // a Lerp into a Vector3 (memory, position or scale): the frame walk's fast path
    kPlainTurn = 1 << 14, // a RotateBy into a Transform's rotation: its second fast path
    kPlainAxis = 1 << 15, // one part of a Vector3 (memory, position or scale): the third
};

// Only what the frame walk reads: 56 bytes (52 with 32-bit pointers).
struct Record {
    uint16_t flags = 0;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    Shape shape = Shape::Lerp;
    Sink sink = Sink::Vector3Ptr;
    uint8_t dims = 3;            // components of the value
    float elapsed = 0.0f;        // within the current cycle
    float duration = 0.0f;
    void* target = nullptr;      // what the sink writes to
    float from[4] = {0, 0, 0, 0};
    float to[4] = {0, 0, 0, 0};
};
static_assert(sizeof(Record) == 48 + sizeof(void*), "keep the frame walk's record small");

// Rarely read fields, parallel to the records: kept out of the frame walk.
struct Info {
    float param[2] = {0, 0};     // shape settings, see Shape
    float delay = 0.0f;
    float delayLeft = 0.0f;      // read only while kDelayed is set
    int32_t loops = 1;           // -1 = endless
    uint32_t loopsDone = 0;      // wraps on endless loops; only its parity matters then
    uint32_t slot = 0;           // back-reference into the slot table
    const void* key = nullptr;   // what KillTweensOf matches
    Handle object;               // the Transform of a Transform sink
    Handle link;                 // the GameObject whose death kills the tween silently
};

// Cold data: only tweens that use any of it get one.
struct Hooks {
    std::function<void()> onComplete;
    std::function<void()> onUpdate;
    std::function<void()> onKill;
    std::function<Value4()> get;
    std::function<void(const Value4&)> set;
    std::function<Vector3()> endProvider;
    AnimationCurve curve;
};

}  // namespace engine::tween_detail
