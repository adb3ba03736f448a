// Tweens in a running World: Transform helpers, links to object lives, the
// tween phase of the frame, time scale, awaiting from routines.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/tween/tween_manager.h"
#include "platform/tween/tween_system.h"
#include "platform/tween/tweens.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {

// Runs tweens inside a stepped World and checks what game code can observe: positions, completion
// actions, handle state and logged errors. Tests start tweens through the Tweens helpers, advance
// the fixture's world by whole frames of 1/64 second, then compare transforms and logs. Durations
// are mostly written as a number of frames times kDt, so the frame on which a tween ends is known
// in advance. Several tests rely on the order inside a frame: routines, then Update, then tweens,
// then LateUpdate. Others end a tween early by destroying its target or link, by Kill or by
// Complete, and check whether its completion ran.
constexpr float kDt = 1.0f / 64.0f;  // exact in binary: frame counts add up

class TweenWorldTest : public test_support::WorldTest {
protected:
    void Frames(int n) { Step(n, kDt); }
    // The position is set while the object has no parent, so world and local position are equal
    // until a test calls SetParent.
    GameObject* Make(const std::string& name, Vector3 at = {}) {
        GameObject* go = GameObject::Create(name);
        go->transform()->setPosition(at);
        return go;
    }
};

// Records what the frame's phases saw of a flag set by a completion action.
class PhaseProbe : public Component {
    // Update and LateUpdate read through flag without a null check, so a test must set it after
    // AddComponent and before the first frame.
    ENGINE_COMPONENT(PhaseProbe)
    bool* flag = nullptr;
    std::vector<std::string> seen;
    void Update() override { seen.push_back(*flag ? "update:done" : "update:running"); }
    void LateUpdate() override { seen.push_back(*flag ? "late:done" : "late:running"); }
};
ENGINE_REGISTER_COMPONENT(PhaseProbe);

TEST_F(TweenWorldTest, MoveAdvancesInTheFrameAndCompletesOnItsLastFrame) {
    GameObject* item = Make("Item");
    int done = 0;
    // Eight units' worth of frames for four units of travel: with linear easing each frame adds
    // 0.5, so x is 2 after four frames and 4 after eight.
    Tweens::Move(item->transform(), {4, 0, 0}, 8 * kDt).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    Frames(4);
    EXPECT_FLOAT_EQ(item->transform()->position().x, 2.0f);
    Frames(4);
    EXPECT_EQ(item->transform()->position(), Vector3(4, 0, 0));
    EXPECT_EQ(done, 1);
}

TEST_F(TweenWorldTest, CompletionRunsBetweenUpdateAndLateUpdate) {
    bool done = false;
    GameObject* probeObject = Make("Probe");
    auto* probe = probeObject->AddComponent<PhaseProbe>();
    probe->flag = &done;
    // The tween lasts exactly one frame, so it starts and completes within the single frame
    // stepped below.
    Tweens::Move(Make("Item")->transform(), {1, 0, 0}, kDt).OnComplete([&] { done = true; });
    Frames(1);
    // Update still saw the flag unset and LateUpdate saw it set in the same frame, which places
    // the completion between the two.
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"update:running", "late:done"}));
}

TEST_F(TweenWorldTest, DestroyingTheMovingObjectDropsTheTweenAndItsCompletion) {
    GameObject* item = Make("Item");
    int done = 0;
    Tween t = Tweens::Jump(item->transform(), {3, 0, 0}, 1.0f, 1, 4 * kDt).OnComplete([&] { ++done; });
    Tween grow = Tweens::Scale(item->transform(), 2.0f, 4 * kDt).OnComplete([&] { ++done; });
    // Three of the four frames pass, so the next frame would be the completing one for both
    // tweens.
    Frames(3);
    Destroy(item);  // queued: the object still exists during the frame that would complete the tweens
    Frames(1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(grow.IsActive());
    // More frames than either tween had left, to show that the completions are dropped and not
    // merely delayed.
    Frames(10);
    EXPECT_EQ(done, 0);
}

TEST_F(TweenWorldTest, LinkedTweenDiesSilentlyWithItsLinkedObject) {
    GameObject* item = Make("Item");
    GameObject* owner = Make("Owner");
    int done = 0;
    // The link is a different object from the target. The item moves one unit a frame, so x is 2
    // when the owner is destroyed.
    Tween t = Tweens::Move(item->transform(), {8, 0, 0}, 8 * kDt).SetEase(Ease::Linear).SetLink(owner).OnComplete([&] { ++done; });
    Frames(2);
    Destroy(owner);
    Frames(1);
    // Read after the frame that processed the destruction. Comparing with it later shows the item
    // stays put, and comparing it with 2 shows that frame added no movement.
    const float stopped = item->transform()->position().x;
    Frames(10);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(done, 0);
    EXPECT_FLOAT_EQ(item->transform()->position().x, stopped);
    EXPECT_FLOAT_EQ(stopped, 2.0f);  // it did not move in the frame its link was queued for destruction
}

TEST_F(TweenWorldTest, ImmediatelyDestroyedTargetIsNeverTouchedAgain) {
    GameObject* item = Make("Item");
    int done = 0;
    Tween move = Tweens::Move(item->transform(), {1, 1, 1}, 1.0f).OnComplete([&] { ++done; });
    // A loop count of -1 repeats without end, so this tween can become inactive here only because
    // its target is gone, not by running out.
    Tween spin = Tweens::RotateBy(item->transform(), {0, 180, 0}, 0.5f).SetLoops(-1);
    Tween slide = Tweens::LocalMove(item->transform(), {0, 0, 9}, 1.0f);
    Frames(1);
    // The pointer is taken while the item exists, because it is passed to Complete after the
    // destruction, where it must match no tween and give 0.
    Transform* gone = item->transform();
    DestroyImmediate(item);
    move.Complete();  // no completion for a tween whose target is gone
    Frames(3);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(spin.IsActive());
    EXPECT_FALSE(slide.IsActive());
    EXPECT_EQ(Tweens::Complete(gone), 0);
}

TEST_F(TweenWorldTest, CompleteOfATransformFinishesEveryTweenOnItAndRunsTheirCompletions) {
    GameObject* item = Make("Item");
    std::vector<std::string> order;
    Tweens::LocalJump(item->transform(), {0, 0, 5}, 2.0f, 1, 1.0f).OnComplete([&] { order.push_back("jump"); });
    Tweens::LocalRotate(item->transform(), Vector3(0, 180, 0), 1.0f).OnComplete([&] { order.push_back("turn"); });
    // Two frames are 1/32 of a second, far from the one-second durations, so both tweens are still
    // running when Complete is called.
    Frames(2);
    EXPECT_TRUE(Tweens::IsTweening(item->transform()));
    // The return value counts the tweens finished by the call. Both completions have run by the
    // time it returns, in the order the tweens were started.
    EXPECT_EQ(Tweens::Complete(item->transform()), 2);
    EXPECT_EQ(order, (std::vector<std::string>{"jump", "turn"}));
    EXPECT_EQ(item->transform()->localPosition(), Vector3(0, 0, 5));
    // The rotation is compared by angle with a tolerance, since the quaternion reached need not
    // equal the expected one component by component.
    EXPECT_LT(Quaternion::Angle(item->transform()->localRotation(), Quaternion::Euler(0, 180, 0)), 0.01f);
    EXPECT_FALSE(Tweens::IsTweening(item->transform()));
}

TEST_F(TweenWorldTest, WorldAndLocalMovesUnderAParent) {
    GameObject* hand = Make("Hand", {10, 0, 0});
    GameObject* item = Make("Item", {0, 0, 0});
    item->transform()->SetParent(hand->transform(), true);
    // The local target is relative to the hand at (10, 0, 0), which is neither turned nor scaled,
    // so local (0, 1, 0) ends at world (10, 1, 0).
    Tweens::LocalMove(item->transform(), {0, 1, 0}, 4 * kDt).SetEase(Ease::Linear);
    Frames(4);
    EXPECT_EQ(item->transform()->position(), Vector3(10, 1, 0));
    // The same item now gets a world target. Reaching the world origin under a parent at x = 10
    // takes a local x of -10.
    Tweens::Move(item->transform(), {0, 0, 0}, 4 * kDt).SetEase(Ease::Linear);
    Frames(4);
    EXPECT_EQ(item->transform()->position(), Vector3(0, 0, 0));
    EXPECT_EQ(item->transform()->localPosition(), Vector3(-10, 0, 0));
}

TEST_F(TweenWorldTest, JumpFlyingToAMovingCarrierLandsOnIt) {
    GameObject* carrier = Make("Carrier", {5, 0, 0});
    GameObject* cash = Make("Cash");
    Transform* ct = carrier->transform();
    // The destination is a function, so it can follow the carrier during the flight. It captures
    // the carrier's Transform by pointer, so the carrier has to outlive the jump.
    Tweens::Jump(cash->transform(), [ct] { return ct->position() + Vector3(0, 1, 0); }, 2.0f, 1, 8 * kDt).SetLink(cash);
    Frames(4);
    // The carrier moves at half time. The landing point becomes (5, 0, 6) plus the offset (0, 1,
    // 0), which is (5, 1, 6); a target fixed at the start would give z = 0.
    ct->setPosition({5, 0, 6});
    Frames(4);
    EXPECT_EQ(cash->transform()->position(), Vector3(5, 1, 6));
}

TEST_F(TweenWorldTest, EndlessSpinAboutTheVerticalAxisKeepsLyingFlat) {
    GameObject* cash = Make("Cash", {1, 0.2f, 1});
    // A quarter turn about x lays the object flat, so its up vector is horizontal and up.y is 0.
    // The loop checks this after each frame.
    cash->transform()->setRotation(Quaternion::Euler(90, 0, 0));
    Tween spin = Tweens::RotateBy(cash->transform(), {0, 180, 0}, 16 * kDt).SetEase(Ease::Linear).SetLoops(-1);
    for (int i = 0; i < 100; ++i) {
        Frames(1);
        const Vector3 up = cash->transform()->up();
        ASSERT_NEAR(up.y, 0.0f, 1e-4f) << "frame " << i;
    }
    Frames(4);  // 104 frames: 6 passes and half of the seventh
    // Half a pass turns 90 degrees. The six whole passes come to 1080 degrees, three full turns,
    // so they leave no trace in the final pose.
    EXPECT_NEAR(Quaternion::Angle(cash->transform()->rotation(), Quaternion::Euler(90, 90, 0)), 0.0f, 0.05f);
    EXPECT_TRUE(spin.IsPlaying());
}

TEST_F(TweenWorldTest, GameTimeScaleSlowsTweensUnlessTheyIgnoreIt) {
    GameObject* a = Make("A");
    GameObject* b = Make("B");
    Time::setTimeScale(0.5f);
    // At half time scale eight frames give this tween only four frames' worth of time, so it
    // reaches 0.5, while the other one finishes at 1.
    Tweens::Move(a->transform(), {1, 0, 0}, 8 * kDt).SetEase(Ease::Linear);
    Tweens::Move(b->transform(), {1, 0, 0}, 8 * kDt).SetEase(Ease::Linear).SetIgnoreTimeScale(true);
    Frames(8);
    EXPECT_FLOAT_EQ(a->transform()->position().x, 0.5f);
    EXPECT_FLOAT_EQ(b->transform()->position().x, 1.0f);
    // Reached even when a check above fails, because EXPECT does not leave the test.
    Time::setTimeScale(1.0f);
}

// The handle is a by-value parameter, so it is kept in the coroutine across the suspension. The
// log is only pointed to and must outlive the routine.
Routine AwaitTween(Tween t, std::vector<std::string>* log) {
    log->push_back("waiting");
    co_await t;
    log->push_back("after " + std::to_string(Time::frameCount()));
}

TEST_F(TweenWorldTest, RoutineAwaitingATweenResumesAfterItCompletes) {
    GameObject* item = Make("Item");
    std::vector<std::string> log;
    Tween t = Tweens::Scale(item->transform(), 0.0f, 4 * kDt).OnComplete([&] { log.push_back("complete"); });
    world.StartRoutine(AwaitTween(t, &log));
    Frames(4);
    EXPECT_EQ(log, (std::vector<std::string>{"waiting", "complete"}));
    Frames(1);  // routines run before tweens in a frame: it sees the end in the next one
    // Four frames ran the tween and the fifth resumed the routine, hence frame count 5.
    EXPECT_EQ(log, (std::vector<std::string>{"waiting", "complete", "after 5"}));
    EXPECT_EQ(item->transform()->localScale(), Vector3(0, 0, 0));
}

TEST_F(TweenWorldTest, RoutineAwaitingAKilledOrDeadTweenGoesOn) {
    GameObject* item = Make("Item");
    std::vector<std::string> log;
    Tween t = Tweens::Move(item->transform(), {1, 0, 0}, 1.0f);
    world.StartRoutine(AwaitTween(t, &log));
    Frames(2);
    // Killed after two of its 64 frames. The waiting routine is not left hanging: it resumes in
    // the next frame, the third.
    t.Kill();
    Frames(1);
    EXPECT_EQ(log.back(), "after 3");
    log.clear();
    world.StartRoutine(AwaitTween(t, &log));  // already dead: no suspension at all
    // No frame was stepped after StartRoutine, so the whole body ran inside that call and the
    // frame count is still 3.
    EXPECT_EQ(log, (std::vector<std::string>{"waiting", "after 3"}));
}

TEST_F(TweenWorldTest, BadCallsLogAndGiveInertHandles) {
    test_support::LogCapture logs;
    // OnComplete is chained onto the handle of a refused tween, so the setters must accept an
    // inert handle and drop the action.
    Tween t = Tweens::Move(nullptr, {1, 0, 0}, 1.0f).OnComplete([] { FAIL() << "never runs"; });
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(Tweens::Jump(Make("X")->transform(), std::function<Vector3()>{}, 1.0f, 1, 1.0f).IsActive());
    Tween hop = Tweens::Jump(Make("Y")->transform(), {1, 0, 0}, 1.0f, 0, 4 * kDt);  // zero hops: one
    Frames(4);
    EXPECT_FALSE(hop.IsActive());
    // One error each for the null target, the empty destination function and the zero hop count.
    // The last is corrected to one hop and still plays.
    EXPECT_EQ(logs.Count(LogType::Error), 3);
}

TEST_F(TweenWorldTest, TweensBelongToTheirWorld) {
    GameObject* item = Make("Item");
    Tween t = Tweens::Move(item->transform(), {1, 0, 0}, 1.0f);
    ASSERT_TRUE(t.IsActive());
    {
        World other;  // becomes current while alive
        other.SetHeadless(true);
        EXPECT_EQ(other.FindSystem<TweenSystem>(), nullptr);
        // A full second, the whole duration of the item's tween. If worlds shared their tweens,
        // this step would finish it.
        other.Step(1.0f);
    }
    // The inner world took over as current, so the fixture's world is made current again before
    // the handle is asked.
    world.MakeCurrent();
    EXPECT_TRUE(t.IsActive());
    EXPECT_FLOAT_EQ(item->transform()->position().x, 0.0f);
}

}  // namespace

// The frame walk's shortcut for one-axis moves lands on the same bits as the
// general step (an update hook keeps a tween on the general step), frame by
// frame and through a yoyo's turns, in every sink it takes.
TEST_F(TweenWorldTest, OneAxisMovesMatchTheGeneralStepBitForBit) {
    GameObject* parent = Make("Parent", {1, 2, 3});
    // With the parent turned and scaled, a move along one world axis changes several local
    // components, so the comparison covers the conversion to local space too.
    parent->transform()->setLocalEulerAngles({0, 35, 10});
    parent->transform()->setLocalScale({1.5f, 1.5f, 1.5f});
    // Each row pairs a label for failure messages with a function that starts the tween; the loop
    // adds the same easing, loops and link to both copies.
    struct Pair {
        const char* name;
        std::function<Tween(Transform*)> start;
    };
    const Pair kinds[] = {
        {"world position", [](Transform* t) { return Tweens::MoveAxis(t, 1, 2.5f, 20 * kDt); }},
        {"local position", [](Transform* t) { return Tweens::LocalMoveAxis(t, 0, -1.25f, 20 * kDt); }},
    };
    for (const Pair& k : kinds) {
        SCOPED_TRACE(k.name);
        GameObject* fast = Make("Fast");
        GameObject* general = Make("General");
        GameObject* link = Make("Link");
        // Both objects get the same parent and the same local start, so a difference in bits can
        // come only from how the tweens are stepped.
        for (GameObject* g : {fast, general}) {
            g->transform()->SetParent(parent->transform(), false);
            g->transform()->setLocalPosition({0.3f, 0.7f, -0.2f});
        }
        k.start(fast->transform()).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo).SetLink(link);
        k.start(general->transform()).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo).SetLink(link).OnUpdate([] {});
        // Passes last 20 frames, so 70 frames cover three whole passes and half of a fourth, with
        // turns after frames 20, 40 and 60.
        for (int f = 0; f < 70; ++f) {
            Frames(1);
            const Vector3 a = fast->transform()->localPosition(), b = general->transform()->localPosition();
            // Comparing bytes is stricter than comparing floats: it also tells 0 from -0.
            ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "frame " << f;
        }
        // Ends the endless tweens of this round, so none is left running when the next kind
        // starts.
        Destroy(link);  // both die silently with their link
        Frames(1);
        const Vector3 before = fast->transform()->localPosition();
        Frames(3);
        const Vector3 after = fast->transform()->localPosition();
        EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
    }
}
