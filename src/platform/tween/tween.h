// Tween: a small value handle to one running tween of a TweenManager.
//
// A handle names its tween by slot and generation (and its manager the same
// way), so it stays safe to use after the tween died, after its manager was
// destroyed, or when it was never set: every query then answers "not active"
// and every command does nothing.
//
// Setters return the handle by value so they chain on a temporary:
//   mgr.To(&pos, end, 0.5f).SetEase(Ease::OutBack).OnComplete([] { ... });
#pragma once
#include <cstdint>     // handle fields
#include <functional>  // callbacks

#include "platform/routine.h"  // Until: a routine may co_await a tween
#include "platform/tween/animation_curve.h"
#include "platform/tween/ease.h"

namespace engine {

class GameObject;
class TweenManager;

// Restart: every cycle runs start -> end. Yoyo: odd cycles run end -> start.
enum class LoopType : uint8_t { Restart, Yoyo };
// For relative rotations: turn about the world's axes or the object's own.
enum class AxisSpace : uint8_t { World, Self };

class Tween {
public:
    Tween() = default;

    // Alive: not killed, and not removed after completing (see SetAutoKill).
    bool IsActive() const;
    // Active, not paused and not complete (true while waiting out its delay).
    bool IsPlaying() const;
    // Reached its end; stays true for a kept (non-auto-killed) tween until Restart/Rewind.
    bool IsComplete() const;
    float Duration() const;    // one cycle, seconds
    float Elapsed() const;     // within the current cycle, seconds
    int CompletedLoops() const;

    Tween SetEase(Ease ease) const;
    // Replaces the easing: progress = curve value, the curve's time from 0 to
    // its last key stretched over the cycle (keys on 0..1 map directly).
    Tween SetEase(const AnimationCurve& curve) const;
    Tween SetDelay(float seconds) const;
    // cycles: total number of runs (1 = no repeat); -1 repeats without end.
    Tween SetLoops(int cycles, LoopType type = LoopType::Restart) const;
    // true (default): the tween is removed once complete. false: it stays, for Restart/Rewind.
    Tween SetAutoKill(bool autoKill) const;
    // true: advances on unscaled (real) time instead of game time.
    Tween SetIgnoreTimeScale(bool ignore) const;
    // The key that KillTweensOf / CompleteTweensOf match; set by every targeted factory.
    Tween SetTarget(const void* key) const;
    // The end value is an offset from the start value (read when the tween starts).
    Tween SetRelative(bool relative = true) const;
    // Bind to an object's life: once it is destroyed (or queued for
    // destruction) the tween dies silently, without its completion.
    // nullptr removes the link.
    Tween SetLink(GameObject* object) const;
    Tween OnComplete(std::function<void()> action) const;  // once, when the end is reached
    Tween OnUpdate(std::function<void()> action) const;    // after every step that applied a value
    Tween OnKill(std::function<void()> action) const;      // once, when the tween dies for any reason

    // Jump to the end value and run the completion once. An endless loop ends
    // at the end of its current cycle. Does nothing on a dead or complete tween.
    void Complete() const;
    // Stop without the completion (or with it when `complete`).
    void Kill(bool complete = false) const;
    void Pause() const;
    void Play() const;     // resumes a paused tween; a complete one stays complete
    void Restart() const;  // back to the start (delay included) and play
    void Rewind() const;   // back to the start value and pause there

    // `co_await tween` in a routine: resumes once it completed or died.
    Until ToUntil() const;

    explicit operator bool() const { return IsActive(); }
    bool operator==(const Tween&) const = default;

private:
    friend class TweenManager;
    Tween(uint32_t slot, uint32_t generation, uint16_t manager, uint16_t managerGeneration)
        : slot_(slot), generation_(generation), manager_(manager), managerGeneration_(managerGeneration) {}
    TweenManager* manager() const;

    uint32_t slot_ = 0;
    uint32_t generation_ = 0;  // 0 is never a live generation
    uint16_t manager_ = 0;     // 0 is never a live manager
    uint16_t managerGeneration_ = 0;
};

}  // namespace engine
