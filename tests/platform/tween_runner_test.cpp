// The tween runner: timing, loops, completion, kill, pause, handles.
// Steps are powers of two so that time adds up exactly.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/tween/tween_manager.h"

namespace engine {
namespace {

// Each test builds a TweenManager of its own, starts tweens on local variables, moves time by hand
// through Update and then checks values, callback counts and handle states. Advance splits a span
// of seconds into equal updates, so no clock takes part. The tweens write through pointers or
// setters into the test's locals, which must therefore outlive the updates. Tests that expect
// logged errors put a LogCapture in place first, because it only hears lines written while it is
// alive.
constexpr float kStep = 0.125f;

// Runs whole steps until the span is covered: 0.5 s at 0.125 means four updates, begun at t = 0,
// 0.125, 0.25 and 0.375. A span that is no multiple of the step is rounded up, and a span of zero
// makes no update. The small margin keeps rounding in t from adding one step too many.
void Advance(TweenManager& m, float seconds, float step = kStep) {
    for (float t = 0.0f; t < seconds - 1e-6f; t += step) m.Update(step);
}

// Captures error lines and keeps them off stderr.
class LogCapture {
public:
    // The echo setting is saved before it is switched off, so that the destructor can put back
    // whatever was in force. The subscribed lambda holds this, so the object must stay where it is
    // until it unsubscribes.
    LogCapture() {
        echo_ = LogStream::Echo();
        LogStream::SetEcho(false);
        id_ = LogStream::Subscribe([this](const std::string& text, const std::string&, LogType type) {
            // Every type except plain Log is kept, so a test that counts lines counts all of those
            // together.
            if (type != LogType::Log) lines.push_back(text);
        });
    }
    // Unsubscribing comes first: after this no line can reach the lambda, whose this is about to
    // become invalid.
    ~LogCapture() {
        LogStream::Unsubscribe(id_);
        LogStream::SetEcho(echo_);
    }
    std::vector<std::string> lines;

private:
    int id_ = 0;
    bool echo_ = true;
};

TEST(TweenRunner, MoveReachesItsEndAtItsDuration) {
    TweenManager m;
    Vector3 p{0, 0, 0};
    int completed = 0;
    Tween t = m.To(&p, {8, 0, -4}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    // Four steps make half of the duration, so x is 8 * 0.5 = 4 and z is -4 * 0.5 = -2.
    Advance(m, 0.5f);
    EXPECT_FLOAT_EQ(p.x, 4.0f);
    EXPECT_FLOAT_EQ(p.z, -2.0f);
    EXPECT_TRUE(t.IsPlaying());
    // Seven of the eight steps are done here, at 0.875 s; the completion may not run early.
    Advance(m, 0.375f);
    EXPECT_EQ(completed, 0);
    Advance(m, 0.125f);
    EXPECT_EQ(p, Vector3(8, 0, -4));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
    // A further second shows that the finished tween is no longer advanced and its callback does
    // not run again.
    Advance(m, 1.0f);
    EXPECT_EQ(completed, 1);
}

TEST(TweenRunner, StartValueIsReadWhenTheDelayEnds) {
    TweenManager m;
    float v = 0.0f;
    m.To(&v, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Advance(m, 0.25f);
    EXPECT_FLOAT_EQ(v, 0.0f);
    v = 6.0f;  // moved by someone else while waiting
    Advance(m, 0.25f);   // delay just ended: no time left over
    EXPECT_FLOAT_EQ(v, 6.0f);
    // The start is 6, as read at the end of the delay, so halfway to 10 is 6 + 0.5 * 4 = 8. A
    // start read at creation would give 5.
    Advance(m, 0.5f);
    EXPECT_FLOAT_EQ(v, 8.0f);
}

TEST(TweenRunner, DelayRemainderCountsTowardsTheTween) {
    TweenManager m;
    float v = 0.0f;
    m.To(&v, 1.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.25f);
    // A single update covers the 0.25 s delay and leaves 0.5 s for the tween itself. If the rest
    // were dropped, v would still be 0.
    m.Update(0.75f);
    EXPECT_FLOAT_EQ(v, 0.5f);
}

TEST(TweenRunner, EndlessRestartLoopNeverCompletes) {
    TweenManager m;
    float v = 0.0f;
    int completed = 0;
    Tween t = m.To(&v, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1).OnComplete([&] { ++completed; });
    // Twenty steps reach 2.5 s: two whole cycles and half of the third.
    Advance(m, 2.5f);
    EXPECT_FLOAT_EQ(v, 0.5f);
    EXPECT_EQ(t.CompletedLoops(), 2);
    Advance(m, 100.0f, 0.5f);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_EQ(completed, 0);
    // One huge step on a short endless loop stays bounded and keeps the phase.
    m.Update(1e7f + 0.25f);
    EXPECT_TRUE(t.IsPlaying());
    // Only the range is checked, since floats near 1e7 lie 1 apart and the quarter second does not
    // survive the addition.
    EXPECT_GE(v, 0.0f);
    EXPECT_LE(v, 1.0f);
}

// One row of the yoyo table. At 1.25 s the second cycle has run back a quarter of the way, from 1
// to 0.75, whatever the count. An even count ends at the start value and an odd one at the end
// value; atEnd is not read for the endless row, so its -1 is only a filler.
struct YoyoCase {
    int cycles;
    float at1_25;  // value 1.25 s in
    float atEnd;
};

TEST(TweenRunner, YoyoRunsBackOnOddCyclesAndEndsWhereItsLastCycleEnds) {
    const YoyoCase cases[] = {{2, 0.75f, 0.0f}, {3, 0.75f, 1.0f}, {-1, 0.75f, -1.0f}};
    for (const YoyoCase& c : cases) {
        SCOPED_TRACE(c.cycles);
        TweenManager m;
        float v = 0.0f;
        int completed = 0;
        Tween t = m.To(&v, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(c.cycles, LoopType::Yoyo).OnComplete([&] { ++completed; });
        Advance(m, 1.25f);
        EXPECT_FLOAT_EQ(v, c.at1_25);
        if (c.cycles > 0) {
            // Covers what is left of the run, 0.75 s for two cycles and 1.75 s for three, so the
            // last update falls exactly on the end.
            Advance(m, static_cast<float>(c.cycles) - 1.25f);
            EXPECT_FLOAT_EQ(v, c.atEnd);
            EXPECT_EQ(completed, 1);
        } else {
            Advance(m, 1.0f);  // 2.25 s: forward again
            EXPECT_FLOAT_EQ(v, 0.25f);
            EXPECT_TRUE(t.IsActive());
        }
    }
}

TEST(TweenRunner, YoyoMirrorsTheEaseInTime) {
    TweenManager m;
    float v = 0.0f;
    m.To(&v, 1.0f, 1.0f).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
    // A quarter into the way back, the ease is read at 0.75, not started afresh; a fresh InQuad
    // would give 1 - 0.25 * 0.25 = 0.9375.
    Advance(m, 1.25f);
    EXPECT_FLOAT_EQ(v, 0.5625f);  // InQuad(0.75) on the way back
}

TEST(TweenRunner, CompleteJumpsToTheEndAndRunsTheCompletionOnce) {
    TweenManager m;
    Vector3 p{1, 1, 1};
    int completed = 0;
    Tween t = m.To(&p, {5, 5, 5}, 2.0f).SetDelay(1.0f).OnComplete([&] { ++completed; });
    t.Complete();  // still in its delay: the start is read, then the end applied
    EXPECT_EQ(p, Vector3(5, 5, 5));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
    // Both calls go through a handle whose tween has ended and must do nothing. The three seconds
    // after them would cover the whole delay and duration if the tween were still there.
    t.Complete();
    t.Kill(true);
    Advance(m, 3.0f);
    EXPECT_EQ(completed, 1);
}

TEST(TweenRunner, CompleteOnYoyoEndsAtTheStart) {
    TweenManager m;
    float v = 2.0f;
    // The last of two yoyo cycles ends where the first began, so completing writes 2 and not 9. No
    // update has run yet, so the start has to be read from v during the call.
    m.To(&v, 9.0f, 1.0f).SetLoops(2, LoopType::Yoyo).Complete();
    EXPECT_FLOAT_EQ(v, 2.0f);
}

TEST(TweenRunner, CompleteEndsAnEndlessLoopAtTheEndOfItsCycle) {
    TweenManager m;
    float v = 0.0f;
    int completed = 0;
    Tween t = m.To(&v, 1.0f, 1.0f).SetLoops(-1).OnComplete([&] { ++completed; });
    Advance(m, 1.5f);
    // An endless loop has no last cycle to jump to, so the current one, here half done, is taken
    // to its end.
    t.Complete();
    EXPECT_FLOAT_EQ(v, 1.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST(TweenRunner, KillStopsWithoutCompletion) {
    TweenManager m;
    float v = 0.0f;
    int completed = 0, killed = 0;
    Tween t = m.To(&v, 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
    Advance(m, 0.5f);
    // A plain kill leaves the value where the last update put it, at 0.5, and runs OnKill but not
    // OnComplete.
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    Advance(m, 1.0f);
    EXPECT_FLOAT_EQ(v, 0.5f);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(killed, 1);
}

TEST(TweenRunner, KillWithCompleteRunsTheCompletion) {
    TweenManager m;
    float v = 0.0f;
    int completed = 0, killed = 0;
    // Killed before any update, with completion asked for: the end value is applied and both
    // callbacks run, once each.
    m.To(&v, 1.0f, 1.0f).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; }).Kill(true);
    EXPECT_FLOAT_EQ(v, 1.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(killed, 1);
}

TEST(TweenRunner, PauseHoldsAndPlayResumes) {
    TweenManager m;
    float v = 0.0f;
    Tween t = m.To(&v, 1.0f, 1.0f).SetEase(Ease::Linear);
    Advance(m, 0.25f);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_TRUE(t.IsActive());
    // Time spent in pause is not made up later: after these five seconds the tween goes on from
    // 0.25, and another quarter second gives 0.5.
    Advance(m, 5.0f);
    EXPECT_FLOAT_EQ(v, 0.25f);
    t.Play();
    Advance(m, 0.25f);
    EXPECT_FLOAT_EQ(v, 0.5f);
}

TEST(TweenRunner, KeptTweenCanBeRestartedAndRewound) {
    TweenManager m;
    float v = 0.0f;
    int completed = 0;
    // Without auto-kill the tween outlives its end, so its handle stays active while IsComplete is
    // true and IsPlaying false.
    Tween t = m.To(&v, 4.0f, 1.0f).SetEase(Ease::Linear).SetAutoKill(false).OnComplete([&] { ++completed; });
    Advance(m, 1.0f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsPlaying());
    t.Play();  // a complete tween stays complete
    EXPECT_FALSE(t.IsPlaying());
    // Restart writes the start value at once, before any update, and the new run may complete
    // again, which brings the count to 2.
    t.Restart();
    EXPECT_FLOAT_EQ(v, 0.0f);
    Advance(m, 1.0f);
    EXPECT_FLOAT_EQ(v, 4.0f);
    EXPECT_EQ(completed, 2);
    // Rewind also writes the start value at once but leaves the tween stopped, so the second that
    // follows changes nothing.
    t.Rewind();
    EXPECT_FLOAT_EQ(v, 0.0f);
    EXPECT_FALSE(t.IsPlaying());
    Advance(m, 1.0f);
    EXPECT_FLOAT_EQ(v, 0.0f);
}

TEST(TweenRunner, UnscaledTweensUseTheUnscaledStep) {
    TweenManager m;
    float game = 0.0f, real = 0.0f;
    m.To(&game, 1.0f, 1.0f).SetEase(Ease::Linear);
    m.To(&real, 1.0f, 1.0f).SetEase(Ease::Linear).SetIgnoreTimeScale(true);
    // The first argument is the scaled step and the second the unscaled one; each tween must take
    // only its own.
    m.Update(0.0f, 0.5f);  // paused game time
    EXPECT_FLOAT_EQ(game, 0.0f);
    EXPECT_FLOAT_EQ(real, 0.5f);
}

TEST(TweenRunner, ZeroDurationCompletesOnTheFirstStep) {
    TweenManager m;
    float v = 0.0f;
    int completed = 0;
    m.To(&v, 3.0f, 0.0f).OnComplete([&] { ++completed; });
    m.To(&v, 3.0f, -1.0f);  // negative durations count as zero
    // A step of zero has to be enough, since a tween without length has nothing to wait for, and v
    // must come out as a plain 3 although the duration is zero.
    m.Update(0.0f);
    EXPECT_FLOAT_EQ(v, 3.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(m.ActiveCount(), 0);
}

TEST(TweenRunner, CustomCurveReplacesTheEase) {
    TweenManager m;
    float v = 0.0f;
    // Up to 1.5 by the middle, then settling back to 1: an overshoot of the curve's own.
    const AnimationCurve overshoot({{0.0f, 0.0f, 3.0f, 3.0f}, {0.5f, 1.5f, 0.0f, 0.0f}, {1.0f, 1.0f, -1.0f, -1.0f}});
    // The curve gives 1.5 at the middle, so v is 15, beyond the end value. Limiting the curve's
    // output to 0..1 would break this.
    m.To(&v, 10.0f, 1.0f).SetEase(overshoot);
    Advance(m, 0.5f);
    EXPECT_FLOAT_EQ(v, 15.0f);
    Advance(m, 0.5f);
    EXPECT_FLOAT_EQ(v, 10.0f);
}

TEST(TweenRunner, CurveTimeIsStretchedOverTheCycle) {
    TweenManager m;
    float v = 0.0f;
    m.To(&v, 10.0f, 1.0f).SetEase(AnimationCurve::Linear(0.0f, 0.0f, 4.0f, 1.0f));  // keys over 4 time units
    // A quarter of the cycle is read at curve time 1 of 4, which gives 0.25 and so 2.5. Reading
    // the curve at plain 0.25 would give only 0.625.
    Advance(m, 0.25f);
    EXPECT_FLOAT_EQ(v, 2.5f);
    Advance(m, 0.75f);
    EXPECT_FLOAT_EQ(v, 10.0f);
}

TEST(TweenRunner, EmptyCurveKeepsTheEaseAndSaysSo) {
    LogCapture log;
    TweenManager m;
    float v = 0.0f;
    m.To(&v, 1.0f, 1.0f).SetEase(Ease::Linear).SetEase(AnimationCurve());
    Advance(m, 0.5f);
    EXPECT_FLOAT_EQ(v, 0.5f);
    // Four updates have run by now, so exactly one line means the message comes from the SetEase
    // call and not from each update.
    ASSERT_EQ(log.lines.size(), 1u);
}

TEST(TweenRunner, TweensAdvanceInCreationOrderEvenAfterRemovals) {
    // Of two tweens on one target the newer one must write last.
    TweenManager m;
    float v = 0.0f;
    std::vector<int> order;
    std::vector<Tween> all;
    // Each callback appends its own index, copied at creation, so order shows the sequence in
    // which the manager visits the tweens.
    for (int i = 0; i < 8; ++i) all.push_back(m.To(&v, 1.0f, 10.0f).OnUpdate([&order, i] { order.push_back(i); }));
    all[0].Kill();
    all[3].Kill();
    m.Update(0.125f);  // removes the two killed ones
    // Drops what the first pass recorded; only the order after the removal matters. Filling a gap
    // with the last tween, for example, would bring 7 to the front.
    order.clear();
    m.Update(0.125f);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 4, 5, 6, 7}));
}

TEST(TweenRunner, ValueTweenOverGetterAndSetter) {
    TweenManager m;
    int shown = 0;
    float value = 10.0f;
    m.To([&] { return value; }, [&](float x) { value = x; shown = static_cast<int>(x); }, 20.0f, 2.0f).SetEase(Ease::Linear);
    Advance(m, 1.0f);
    EXPECT_EQ(shown, 15);
    Color c = Color::black();
    m.To([&] { return c; }, [&](Color x) { c = x; }, Color(1, 0, 0, 0), 1.0f).SetEase(Ease::Linear);
    // Black starts with alpha 1 and the end has alpha 0, so r rises and a falls to the same 0.5:
    // alpha is blended like the other channels.
    Advance(m, 0.5f);
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_FLOAT_EQ(c.a, 0.5f);
}

TEST(TweenRunner, RelativeEndIsAnOffsetFromTheStart) {
    TweenManager m;
    Vector3 p{1, 2, 3};
    // The given end is added to the start axis by axis, so y ends at 2 + 10 = 12 while x and z
    // stay.
    m.To(&p, {0, 10, 0}, 1.0f).SetRelative();
    Advance(m, 1.0f);
    EXPECT_EQ(p, Vector3(1, 12, 3));
}

TEST(TweenRunner, CallbacksMayKillCreateAndCompleteTweens) {
    TweenManager m;
    float a = 0.0f, b = 0.0f, c = 0.0f;
    Tween tb;
    Tween tc = m.To(&c, 1.0f, 10.0f);
    Tween ta = m.To(&a, 1.0f, 1.0f).SetEase(Ease::Linear);
    // The callback is attached after creation because it needs the handle ta itself. It also
    // relies on tb being inactive at first, which lets the branch run once.
    ta.OnUpdate([&] {
        if (a >= 0.5f && !tb.IsActive()) {
            ta.Kill();  // its own record: removed only after the pass
            tc.Complete();
            tb = m.To(&b, 1.0f, 1.0f).SetEase(Ease::Linear);
        }
    });
    // In the fourth pass a reaches 0.5, and the callback kills its own tween, completes an older
    // one and adds a new one, all while the manager is still walking its tweens.
    Advance(m, 0.5f);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FLOAT_EQ(c, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.0f);  // created inside the pass: starts in the next one
    Advance(m, 0.25f);
    EXPECT_FLOAT_EQ(b, 0.25f);
    EXPECT_FLOAT_EQ(a, 0.5f);
}

TEST(TweenRunner, CompletionMayChainATweenOnTheSameTarget) {
    TweenManager m;
    float v = 0.0f;
    m.To(&v, 1.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] { m.To(&v, 0.0f, 0.5f).SetEase(Ease::Linear); });
    // The first tween ends on the fourth step; the chained one gets the remaining two, 0.25 s of
    // its 0.5 s, and is halfway from 1 to 0.
    Advance(m, 0.75f);  // the second tween started one step after the first ended
    EXPECT_FLOAT_EQ(v, 0.5f);
    EXPECT_EQ(m.CompleteTweensOf(&v), 1);
    EXPECT_FLOAT_EQ(v, 0.0f);
}

TEST(TweenRunner, AThrowingCallbackIsLoggedAndTheRunGoesOn) {
    LogCapture log;
    TweenManager m;
    float v = 0.0f, w = 0.0f;
    // The throwing tween is the older one and ends while the second is still under way, so w can
    // only reach 1 if the manager carries on after the exception.
    m.To(&v, 1.0f, 0.25f).OnComplete([] { throw std::runtime_error("boom"); });
    m.To(&w, 1.0f, 0.5f);
    Advance(m, 0.5f);
    EXPECT_FLOAT_EQ(w, 1.0f);
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines[0].find("boom"), std::string::npos);
}

TEST(TweenRunner, TargetCommands) {
    TweenManager m;
    Vector3 p, q;
    int completed = 0;
    m.To(&p, {1, 0, 0}, 1.0f).OnComplete([&] { ++completed; });
    m.ToAxis(&p, 1, 5.0f, 1.0f).OnComplete([&] { ++completed; });
    m.To(&q, {1, 0, 0}, 1.0f);
    EXPECT_TRUE(m.IsTweening(&p));
    // Both tweens count as belonging to p. The first writes (1, 0, 0) and the axis tween then
    // changes y alone, which gives (1, 5, 0).
    EXPECT_EQ(m.CompleteTweensOf(&p), 2);
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(p, Vector3(1, 5, 0));
    EXPECT_FALSE(m.IsTweening(&p));
    EXPECT_EQ(m.KillTweensOf(&q), 1);
    EXPECT_FALSE(m.IsTweening(&q));
    EXPECT_EQ(m.ActiveCount(), 0);
    // ActiveCount drops at once, but the records are cleared away by an update, so even a step of
    // zero is needed before RecordCount is checked.
    m.Update(0.0f);
    EXPECT_EQ(m.RecordCount(), 0);
}

TEST(TweenRunner, UpdateFromInsideACallbackIsRefused) {
    LogCapture log;
    TweenManager m;
    float v = 0.0f;
    // If the inner call were carried out, its full second would take v to 1; a result of 0.25
    // shows that only the outer step counted.
    m.To(&v, 1.0f, 1.0f).SetEase(Ease::Linear).OnUpdate([&] { m.Update(1.0f); });
    m.Update(0.25f);
    EXPECT_FLOAT_EQ(v, 0.25f);
    EXPECT_FALSE(log.lines.empty());
}

}  // namespace
}  // namespace engine
