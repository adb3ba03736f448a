// Handles stay safe after their tween or their manager died.
#include <gtest/gtest.h>

#include <memory>

#include "platform/tween/tween_manager.h"

namespace engine {
namespace {

// Checks that a handle whose tween is gone, or never existed, answers as inactive and ignores
// commands. The managers are driven by hand through Update with a time in seconds, so the tests
// decide when finished or killed tweens are removed. On the empty handle here, chained setters
// still return something usable, and Complete must not call the callback.
TEST(TweenHandle, DefaultHandleIsInertEverywhere) {
    Tween t;
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_FALSE(t);
    t.SetEase(Ease::InQuad).SetLoops(-1).OnComplete([] { FAIL(); }).Complete();
    t.Kill();
    t.Restart();
    EXPECT_EQ(t.Duration(), 0.0f);
}

TEST(TweenHandle, StaleHandleDoesNotReachTheTweenThatReusedItsSlot) {
    TweenManager m;
    float a = 0.0f, b = 0.0f;
    Tween old = m.To(&a, 1.0f, 1.0f);
    old.Kill();
    m.Update(0.0f);  // the slot is freed here
    Tween fresh = m.To(&b, 1.0f, 1.0f).SetEase(Ease::Linear);
    EXPECT_FALSE(old.IsActive());
    old.Kill();
    // Had this reached the new tween, b would already be 1 and not the 0.5 expected after half a
    // second.
    old.Complete();
    EXPECT_TRUE(fresh.IsActive());
    m.Update(0.5f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_FALSE(old == fresh);
}

TEST(TweenHandle, HandleOfADestroyedManagerIsInert) {
    float v = 0.0f;
    Tween t;
    {
        auto m = std::make_unique<TweenManager>();
        t = m->To(&v, 1.0f, 1.0f);
        EXPECT_TRUE(t.IsActive());
    }
    EXPECT_FALSE(t.IsActive());
    // The target still exists, so a Complete that took effect would show as v = 1.
    t.Complete();
    EXPECT_FLOAT_EQ(v, 0.0f);
    // A new manager in the same registry slot does not answer for it either.
    TweenManager other;
    other.To(&v, 1.0f, 1.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST(TweenHandle, ManyTweensComeAndGo) {
    TweenManager m;
    std::vector<Vector3> points(1000);
    std::vector<Tween> handles;
    for (size_t i = 0; i < points.size(); ++i)
        handles.push_back(m.To(&points[i], {1, 0, 0}, 0.25f + 0.25f * static_cast<float>(i % 4)).SetEase(Ease::Linear));
    // Indices 0, 3, ... 999 make 334 kills, all before the first update, so those points never
    // move.
    for (size_t i = 0; i < handles.size(); i += 3) handles[i].Kill();
    m.Update(0.25f);
    // 250 tweens last 0.25 s and finish now; 84 of them, the multiples of 12, were already killed
    // and are added back, leaving 500.
    EXPECT_EQ(m.RecordCount(), 1000 - 334 - 250 + 84);  // killed ones and finished ones (i % 4 == 0) removed
    for (size_t i = 0; i < points.size(); ++i) {
        if (i % 3 == 0) EXPECT_FLOAT_EQ(points[i].x, 0.0f) << i;
        else EXPECT_FLOAT_EQ(points[i].x, 1.0f / static_cast<float>(i % 4 + 1)) << i;
    }
    // The longest duration is 1 s, so this finishes all that are left.
    m.Update(1.0f);
    EXPECT_EQ(m.RecordCount(), 0);
    EXPECT_EQ(m.ActiveCount(), 0);
}

}  // namespace
}  // namespace engine
