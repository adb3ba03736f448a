// TweenManager: owns and advances every tween of one world.
//
// What it must do: run many small value animations (10,000 at once is the
// design load) with easing, delays, loops and completion actions, and let
// callers hold handles that stay safe after a tween died.
// How: tweens live in one dense array of plain records walked front to back
// by Update(); a slot table with generations maps handles to records.
// Callbacks sit in a separate cold block, allocated only when used. Kills are
// deferred: a killed record is flagged dead at once and removed (swap with the
// last record) at the end of the next Update, so callbacks may create, kill or
// complete any tween, their own included, at any time.
// Assumes: main thread only; targets given as raw pointers outlive their
// tweens. Transform-bound and linked tweens check their object's life before
// every step and die silently (no completion) once it is destroyed or queued
// for destruction.
//
// Timing: a tween created before Update() advances in that Update by the full
// step; one created inside an Update (by a callback) starts in the next one.
// The start value is read when the tween starts, after its delay.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/math.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_record.h"

namespace engine {

class Transform;

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Advances every playing tween: game-time tweens by deltaTime, unscaled
    // ones by unscaledDeltaTime. Completion actions run inside.
    void Update(float deltaTime, float unscaledDeltaTime);
    void Update(float deltaTime) { Update(deltaTime, deltaTime); }

    // Easing of new tweens (OutQuad unless changed).
    Ease defaultEase = Ease::OutQuad;

    // Value tweens straight into memory (the pointee must outlive the tween).
    Tween To(float* target, float end, float duration);
    Tween To(Vector3* target, const Vector3& end, float duration);
    Tween To(Quaternion* target, const Quaternion& end, float duration);  // shortest path
    Tween To(Color* target, const Color& end, float duration);
    // Value tweens over a getter / setter pair.
    Tween To(std::function<float()> get, std::function<void(float)> set, float end, float duration);
    Tween To(std::function<Vector3()> get, std::function<void(Vector3)> set, const Vector3& end, float duration);
    Tween To(std::function<Quaternion()> get, std::function<void(Quaternion)> set, const Quaternion& end, float duration);
    Tween To(std::function<Color()> get, std::function<void(Color)> set, const Color& end, float duration);

    // One component (0 = x, 1 = y, 2 = z) of a vector; the others are left as they are.
    Tween ToAxis(Vector3* target, int axis, float end, float duration);
    // Hops from the start to `end`, peaking `height` above the straight line, `jumps` times.
    Tween Jump(Vector3* target, const Vector3& end, float height, int jumps, float duration);
    // The same towards an end point read from `end` at every step (a moving target).
    Tween Jump(Vector3* target, std::function<Vector3()> end, float height, int jumps, float duration);
    // Turns by Euler angles (degrees) over the duration; no shortest-path folding,
    // so a 360 turns fully round: the shape for endless spinning.
    Tween RotateBy(Quaternion* target, const Vector3& eulerDelta, float duration, AxisSpace space = AxisSpace::World);
    // Shakes around the start value and returns to it: `vibrato` half-swings,
    // `elasticity` 0..1 how far each swing goes back past the start.
    Tween Punch(Vector3* target, const Vector3& punch, float duration, int vibrato = 10, float elasticity = 1.0f);
    Tween PunchRotation(Quaternion* target, const Vector3& punchEuler, float duration, int vibrato = 10, float elasticity = 1.0f);

    // Commands on every live tween whose key (SetTarget) is `key`; return how many.
    int KillTweensOf(const void* key, bool complete = false);
    int CompleteTweensOf(const void* key);
    bool IsTweening(const void* key) const;
    int KillAll(bool complete = false);
    // Live tweens (killed ones excluded even before their record is removed).
    int ActiveCount() const;
    // Records held, dead ones included until the next Update.
    int RecordCount() const { return static_cast<int>(records_.size()); }

    // The manager a handle names, or null when it is gone.
    static TweenManager* Resolve(uint16_t id, uint16_t generation);

    // --- used by Tween handles and the Transform helpers ---
    tween_detail::Record* Find(const Tween& t);
    const tween_detail::Record* Find(const Tween& t) const;
    tween_detail::Hooks& HooksOf(tween_detail::Record& r);
    tween_detail::Info& InfoOf(tween_detail::Record& r) { return info_[IndexOf(r)]; }
    uint32_t IndexOf(const tween_detail::Record& r) const { return static_cast<uint32_t>(&r - records_.data()); }
    tween_detail::Hooks* HooksIfAny(const tween_detail::Record& r) const;
    Tween Create(tween_detail::Shape shape, tween_detail::Sink sink, void* target, uint8_t dims, float duration);
    // The same for a Transform sink: the tween checks the Transform's life at every step.
    Tween CreateOn(tween_detail::Shape shape, tween_detail::Sink sink, Transform* target, uint8_t dims, float duration);
    void CompleteRecord(uint32_t dense);
    void KillRecord(uint32_t dense, bool complete);
    void RestartRecord(uint32_t dense, bool play);
    uint32_t DenseOf(const Tween& t) const;  // assumes Find(t) succeeded

private:
    struct Slot {
        uint32_t generation = 1;
        uint32_t dense = 0;
    };

    void Step(uint32_t dense, float scaled, float unscaled);  // the general case of one tween's frame
    bool StepTurn(uint32_t dense, float dt);                  // a plain turn's frame, when it is one
    bool StepAxis(uint32_t dense, float dt);                  // a plain one-axis move's frame, when it is one
    void StartRecord(uint32_t dense);
    void Apply(uint32_t dense, float eased);
    float EasedAt(const tween_detail::Record& r, float position) const;
    tween_detail::Value4 Read(const tween_detail::Record& r) const;
    void Write(tween_detail::Record& r, const tween_detail::Value4& v);
    Transform* TargetTransform(const tween_detail::Record& r) const;
    bool GuardAlive(uint32_t dense);
    void Invoke(std::function<void()>& fn, bool once);
    void Compact();

    std::vector<tween_detail::Record> records_;
    std::vector<tween_detail::Info> info_;                     // parallel to records_
    std::vector<std::unique_ptr<tween_detail::Hooks>> hooks_;  // parallel to records_
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    uint32_t deadCount_ = 0;
    uint32_t firstDead_ = UINT32_MAX;  // lowest dense index flagged dead since the last Compact
    bool updating_ = false;
    uint16_t id_ = 0;
    uint16_t idGeneration_ = 0;
};

}  // namespace engine
