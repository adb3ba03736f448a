// TimelinePlayer: plays a timeline of `duration` seconds: play, pause,
// resume, stop, time, playback speed, and what happens at the end.
//
// Time advances after the frame's updates (LateUpdate) by the frame's game
// time (or unscaled time) × the playback speed. At the end:
//   Hold  - time stays at the end, still playing (completion raised once);
//   Loop  - time wraps round (completion raised at every pass);
//   None  - completion raised, then it stops: time goes back to 0 and the
//           stopped event is raised.
// Stop() from code also raises the stopped event. What the timeline drives
// is decoration; drawing code reads time() / normalizedTime().
#pragma once
#include <functional>
#include <vector>

#include "platform/component.h"

namespace engine {

enum class TimelineWrapMode { Hold, Loop, None };
enum class PlayState { Stopped, Playing, Paused };

class TimelinePlayer final : public Component {
    ENGINE_COMPONENT(TimelinePlayer)

    // Settings (scene fields of the same names; wrapMode as "Hold", "Loop" or "None").
    float duration = 1.0f;  // seconds at speed 1
    bool playOnAwake = false;
    TimelineWrapMode wrapMode = TimelineWrapMode::None;
    bool unscaledTime = false;

    void Play();    // from the start when stopped; resumes when paused
    void Pause();
    void Resume();  // the same as Play for a paused timeline
    void Stop();    // back to 0, stopped event

    PlayState state() const { return state_; }
    bool isPlaying() const { return state_ == PlayState::Playing; }
    float time() const { return time_; }
    void setTime(float seconds);  // clamped to [0, duration]
    float normalizedTime() const { return duration > 0.0f ? time_ / duration : 1.0f; }
    // Speed of playback (1 = normal). Negative speeds are refused.
    float playbackSpeed() const { return speed_; }
    void SetSpeed(float speed);

    // Listeners live as long as this component (no removal needed for owners on the same object).
    void AddCompletedListener(std::function<void()> fn) { completed_.push_back(std::move(fn)); }
    void AddStoppedListener(std::function<void()> fn) { stopped_.push_back(std::move(fn)); }

    void Awake() override;
    void LateUpdate() override;
    void Reflect(Reflector& r) override;

    // Advances by `dt` seconds of playback clock (before speed); LateUpdate calls it.
    void Advance(float dt);

private:
    void Raise(std::vector<std::function<void()>>& listeners);
    float time_ = 0.0f;
    float speed_ = 1.0f;
    PlayState state_ = PlayState::Stopped;
    bool holdRaised_ = false;
    std::vector<std::function<void()>> completed_;
    std::vector<std::function<void()>> stopped_;
};

}  // namespace engine
