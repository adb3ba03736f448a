// TimelinePlayer: play, pause, time, speed, the three end behaviours.
#include "platform/anim/timeline_player.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {

// One eighth of a second is exact in binary floating point, so sums such as 10 frames = 1.25 s
// carry no rounding error into the checks.
constexpr float kDt = 0.125f;

// Counts the completed and stopped events of the timelines it makes. All timelines of one test
// share the two counters.
class TimelineTest : public test_support::WorldTest {
protected:
    // Sets duration and wrap mode before any frame runs. The listeners capture the fixture, so
    // they add to its counters for as long as the timeline raises events.
    TimelinePlayer* Make(TimelineWrapMode mode, float duration = 1.0f) {
        auto* t = GameObject::Create("Machine")->AddComponent<TimelinePlayer>();
        t->duration = duration;
        t->wrapMode = mode;
        t->AddCompletedListener([this] { ++completed; });
        t->AddStoppedListener([this] { ++stopped; });
        return t;
    }
    void Frames(int n) { Step(n, kDt); }
    int completed = 0;
    int stopped = 0;
};

TEST_F(TimelineTest, PlaysAtItsSpeedAndPausesWhereItIs) {
    TimelinePlayer* t = Make(TimelineWrapMode::Hold, 2.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(t->time(), 0.0f) << "not playing on awake by default";
    t->Play();
    t->SetSpeed(2.0f);
    Frames(2);
    // Two frames of 0.125 s at speed 2 give 0.5 s.
    EXPECT_FLOAT_EQ(t->time(), 0.5f);
    t->Pause();
    Frames(4);
    EXPECT_FLOAT_EQ(t->time(), 0.5f);
    EXPECT_EQ(t->state(), PlayState::Paused);
    t->Play();  // a paused timeline goes on from where it is
    Frames(1);
    // The speed survives the pause: 0.5 + 0.125 x 2 = 0.75, which is 0.375 of the 2 s duration.
    EXPECT_FLOAT_EQ(t->time(), 0.75f);
    EXPECT_FLOAT_EQ(t->normalizedTime(), 0.375f);
}

TEST_F(TimelineTest, TimeSetAtZeroAndPausedWaitsForTheNextPlay) {
    TimelinePlayer* t = Make(TimelineWrapMode::Hold);
    t->Play();
    Frames(3);
    // Three frames have brought the time to 0.375, so going back to 0 is a real change. Pausing
    // there must neither lose the position nor let the time run on.
    t->setTime(0.0f);
    t->Pause();
    Frames(3);
    EXPECT_FLOAT_EQ(t->time(), 0.0f);
    t->Play();
    Frames(1);
    EXPECT_FLOAT_EQ(t->time(), kDt);
    // A time past the end is held to the duration, so 7 becomes 1.
    t->setTime(7.0f);
    EXPECT_FLOAT_EQ(t->time(), 1.0f);
}

// One row of the end-behaviour table: the wrap mode and what must be seen after playing past the
// end.
struct EndCase {
    TimelineWrapMode mode;
    float timeAfter;     // 1.25 s of play on a 1 s timeline
    PlayState state;
    int completed;
    int stopped;
};

TEST_F(TimelineTest, WhatHappensAtTheEnd) {
    // Ten frames of 0.125 s overrun the 1 s duration by 0.25 s. Hold stays at 1 and is still
    // Playing, Loop wraps to 0.25, and None goes back to 0 and is the one mode that also raises
    // the stopped event.
    const EndCase cases[] = {
        {TimelineWrapMode::Hold, 1.0f, PlayState::Playing, 1, 0},
        {TimelineWrapMode::Loop, 0.25f, PlayState::Playing, 1, 0},
        {TimelineWrapMode::None, 0.0f, PlayState::Stopped, 1, 1},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // The counters belong to the fixture and would otherwise carry over from the previous row.
        completed = stopped = 0;
        TimelinePlayer* t = Make(c.mode);
        t->Play();
        Frames(10);
        EXPECT_FLOAT_EQ(t->time(), c.timeAfter);
        EXPECT_EQ(t->state(), c.state);
        EXPECT_EQ(completed, c.completed);
        EXPECT_EQ(stopped, c.stopped);
        // Hold and Loop are still playing here; a timeline left alive would go on through the next
        // row's frames and could add to the shared counters.
        Destroy(t->gameObject());
    }
}

TEST_F(TimelineTest, StopGoesBackToTheStartAndPlayStartsOver) {
    TimelinePlayer* t = Make(TimelineWrapMode::Loop);
    t->Play();
    Frames(3);
    t->Stop();
    EXPECT_EQ(stopped, 1);
    EXPECT_FLOAT_EQ(t->time(), 0.0f);
    t->Stop();
    EXPECT_EQ(stopped, 1) << "stopping a stopped timeline raises nothing";
    // Play after Stop begins at 0, so one frame gives exactly kDt and not the earlier 0.375 plus a
    // frame.
    t->Play();
    Frames(1);
    EXPECT_FLOAT_EQ(t->time(), kDt);
}

TEST_F(TimelineTest, FollowsGameTimeScaleUnlessSetToUnscaled) {
    TimelinePlayer* scaled = Make(TimelineWrapMode::Hold, 10.0f);
    TimelinePlayer* real = Make(TimelineWrapMode::Hold, 10.0f);
    real->unscaledTime = true;
    scaled->Play();
    real->Play();
    Time::setTimeScale(0.5f);
    // Both timelines see the same four frames: 4 x 0.125 = 0.5 s unscaled, and half of that, 0.25
    // s, at time scale 0.5.
    Frames(4);
    Time::setTimeScale(1.0f);
    EXPECT_FLOAT_EQ(scaled->time(), 0.25f);
    EXPECT_FLOAT_EQ(real->time(), 0.5f);
}

TEST_F(TimelineTest, BadSettingsAreRefusedWithAnErrorLine) {
    test_support::LogCapture logs;
    TimelinePlayer* t = Make(TimelineWrapMode::Hold);
    t->SetSpeed(-1.0f);
    // A negative speed is refused outright and not clamped to 0, so the default of 1 stays.
    EXPECT_FLOAT_EQ(t->playbackSpeed(), 1.0f);
    WriteResource("scenes/T.json", R"({"objects": [{"name": "M", "components": [
        {"type": "TimelinePlayer", "duration": -2, "wrapMode": "Bounce", "playOnAwake": true}]}]})");
    ASSERT_TRUE(SceneManager::LoadScene("T").isLoaded());
    auto* loaded = GameObject::Find("M")->GetComponent<TimelinePlayer>();
    // Bad values in a scene file fall back one by one: duration -2 becomes 0 and the unknown wrap
    // mode becomes None, while the valid playOnAwake still takes effect.
    EXPECT_FLOAT_EQ(loaded->duration, 0.0f);
    EXPECT_EQ(loaded->wrapMode, TimelineWrapMode::None);
    EXPECT_TRUE(loaded->isPlaying());
    // One error each for the speed, the duration and the wrap mode.
    EXPECT_EQ(logs.Count(LogType::Error), 3);
}

}  // namespace
