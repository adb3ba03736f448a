/*
 * Runs a clock from 0 to duration and tells listeners when it reaches the end. LateUpdate picks
 * the game or unscaled frame time and passes it to Advance, which scales it by the speed and
 * applies the wrap mode. Play, Pause, Resume and Stop only change the state that Advance checks,
 * apart from the resets on starting and stopping. Listeners run synchronously and may call back
 * into the player, so state is updated before they are raised.
 */
#include "platform/anim/timeline_player.h"

#include <cmath>      // fmod, isfinite
#include <exception>  // listeners' failures are logged
#include <string>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/reflect.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(TimelinePlayer);

namespace {
const char* WrapName(TimelineWrapMode m) {
    switch (m) {
        case TimelineWrapMode::Hold: return "Hold";
        case TimelineWrapMode::Loop: return "Loop";
        case TimelineWrapMode::None: return "None";
    }
    return "None";
}
}  // namespace

void TimelinePlayer::Reflect(Reflector& r) {
    r.Field("duration", duration);
    r.Field("playOnAwake", playOnAwake);
    std::string wrap = WrapName(wrapMode);
    r.Field("wrapMode", wrap);
    if (r.IsReading()) {
        if (wrap == "Hold") wrapMode = TimelineWrapMode::Hold;
        else if (wrap == "Loop") wrapMode = TimelineWrapMode::Loop;
        else if (wrap == "None") wrapMode = TimelineWrapMode::None;
        else LogError("TimelinePlayer: unknown wrapMode '" + wrap + "'; keeping " + WrapName(wrapMode) + " (Hold, Loop or None)");
    }
    r.Field("unscaledTime", unscaledTime);
}

void TimelinePlayer::Awake() {
    if (!std::isfinite(duration) || duration < 0.0f) {
        LogError("TimelinePlayer on '" + gameObject()->name() + "': duration must be 0 or more; using 0");
        duration = 0.0f;
    }
    if (playOnAwake) Play();
}

// Only a stopped timeline is rewound, so a time set while stopped is lost here. On a paused one
// this resumes, and on a playing one it changes nothing.
void TimelinePlayer::Play() {
    if (state_ == PlayState::Stopped) {
        time_ = 0.0f;
        holdRaised_ = false;
    }
    state_ = PlayState::Playing;
}

void TimelinePlayer::Pause() {
    if (state_ == PlayState::Playing) state_ = PlayState::Paused;
}

void TimelinePlayer::Resume() {
    if (state_ == PlayState::Paused) state_ = PlayState::Playing;
}

// A paused timeline counts as running and raises the event; one already stopped is reset silently.
void TimelinePlayer::Stop() {
    const bool wasRunning = state_ != PlayState::Stopped;
    state_ = PlayState::Stopped;
    time_ = 0.0f;
    holdRaised_ = false;
    if (wasRunning) Raise(stopped_);
}

// Moves the clock without raising anything. Going back before the end re-arms the completion event
// of Hold.
void TimelinePlayer::setTime(float seconds) {
    if (!std::isfinite(seconds)) seconds = 0.0f;
    time_ = Mathf::Clamp(seconds, 0.0f, duration > 0.0f ? duration : 0.0f);
    if (time_ < duration) holdRaised_ = false;
}

void TimelinePlayer::SetSpeed(float speed) {
    if (!std::isfinite(speed) || speed < 0.0f) {
        LogError("TimelinePlayer on '" + (gameObject() ? gameObject()->name() : std::string()) + "': playback speed " +
                 std::to_string(speed) + " refused; it must be 0 or more");
        return;
    }
    speed_ = speed;
}

void TimelinePlayer::Raise(std::vector<std::function<void()>>& listeners) {
    // By index: a listener may add another.
    for (size_t i = 0; i < listeners.size(); ++i) {
        // Called through a copy, because a listener that adds another can reallocate the vector
        // and destroy the function while it runs.
        std::function<void()> fn = listeners[i];
        if (!fn) continue;
        try {
            fn();
        } catch (const std::exception& e) {
            LogException(e);
        } catch (...) {
            LogError("TimelinePlayer: a listener threw something that is not a std::exception");
        }
    }
}

void TimelinePlayer::LateUpdate() {
    World* w = World::Current();
    if (!w) return;
    Advance(unscaledTime ? w->time().unscaledDeltaTime : w->time().deltaTime);
}

void TimelinePlayer::Advance(float dt) {
    // Written as a negated comparison so that a NaN step is refused along with zero and negative
    // ones.
    if (state_ != PlayState::Playing || !(dt > 0.0f)) return;
    time_ += dt * speed_;
    if (time_ < duration) return;
    switch (wrapMode) {
        case TimelineWrapMode::Hold:
            time_ = duration;
            if (!holdRaised_) {
                // Set before raising: a listener that seeks back or stops clears the flag, and
                // setting it afterwards would undo that.
                holdRaised_ = true;
                Raise(completed_);
            }
            return;
        case TimelineWrapMode::Loop: {
            // With duration 1 and time 2.5 this gives 2 passes and leaves time at 0.5. The cap of
            // 1000 bounds the calls in one step and keeps the conversion to int in range; a zero
            // duration counts as one pass per step.
            const int passes = duration > 0.0f ? static_cast<int>(std::fmin(time_ / duration, 1000.0f)) : 1;
            time_ = duration > 0.0f ? std::fmod(time_, duration) : 0.0f;
            // A listener that pauses or stops the timeline ends the remaining passes.
            for (int i = 0; i < passes && state_ == PlayState::Playing; ++i) Raise(completed_);
            return;
        }
        case TimelineWrapMode::None:
            time_ = duration;
            Raise(completed_);
            // Skipped if a listener already stopped the timeline, so the stopped event is not
            // raised twice.
            if (state_ == PlayState::Playing) Stop();
            return;
    }
}

}  // namespace engine
