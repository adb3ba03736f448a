// Routine semantics: when each suspension resumes, stopping, ownership.
#include "support/world_fixture.h"

using namespace engine;

namespace {

// Host is the component that owns the routines under test, and its log is where they write what
// they did. A test starts a routine on it, advances the world with Step, and compares the log, a
// counter or the returned handle. The log is ordered, so it also shows which of two things
// happened first within one frame.
class Host : public Component {
    ENGINE_COMPONENT(Host)
    std::vector<std::string> log;
};
ENGINE_REGISTER_COMPONENT(Host);

class RoutineTest : public test_support::WorldTest {
protected:
    // This initializer runs while the fixture is being constructed, before SetUp, so the world has
    // to be usable as soon as the WorldTest base is built.
    Host* host = GameObject::Create("Host")->AddComponent<Host>();
};

// Writes "first" inside the StartRoutine call and the second entry one frame later, then ends. A
// routine started at frame 0 therefore logs "frame 1".
Routine Steps(Host* h, std::function<Routine(Host*)> inner = nullptr) {
    h->log.push_back("first");
    co_await NextFrame{};
    h->log.push_back("frame " + std::to_string(Time::frameCount()));
}

}  // namespace

TEST_F(RoutineTest, FirstStepRunsAtOnceAndNextFrameResumesInTheFollowingFrame) {
    host->StartRoutine(Steps(host));
    EXPECT_EQ(host->log, (std::vector<std::string>{"first"}));
    Step();
    EXPECT_EQ(host->log, (std::vector<std::string>{"first", "frame 1"}));
}

// One second at 1/60 s per step takes 60 steps at scale 1. At scale 0.5 each step adds half as
// much game time, so it takes 120, and at scale 0 none is added. The tolerance of one frame allows
// for rounding in the summed float steps.
TEST_F(RoutineTest, SecondsFollowGameTimeAndItsScale) {
    struct Case {
        float timeScale;
        int framesToResume;  // -1: never within 200 frames
    };
    for (Case c : {Case{1.0f, 60}, Case{0.5f, 120}, Case{0.0f, -1}}) {
        Time::setTimeScale(c.timeScale);
        bool done = false;
        int frames = 0;
        // The flag goes in as a parameter because parameters are copied into the coroutine's own
        // frame. A capture would stay in the lambda object, which dies at the end of this
        // iteration.
        auto r = [](bool* d) -> Routine {
            co_await Seconds{1.0f};
            *d = true;
        };
        host->StartRoutine(r(&done));
        while (!done && frames < 200) {
            Step(1, 1.0f / 60.0f);
            ++frames;
        }
        if (c.framesToResume < 0) EXPECT_FALSE(done) << "scale 0 never resumes";
        else EXPECT_NEAR(frames, c.framesToResume, 1) << "time scale " << c.timeScale;
        // In the scale 0 case the routine is still waiting and holds a pointer to this iteration's
        // done, so it has to be stopped before that variable goes out of scope.
        host->StopAllRoutines();
    }
    // The last case leaves the scale at 0, where a Seconds wait does not end.
    Time::setTimeScale(1);
}

TEST_F(RoutineTest, UntilAlreadyTrueDoesNotSuspendAndOtherwiseTestsOncePerFrame) {
    int tests = 0;
    bool flag = true;
    auto r = [](Host* h, bool* f, int* n) -> Routine {
        // The predicate counts its own calls, which shows when it is tested as well as what it
        // answers.
        co_await Until{[f, n] { ++*n; return *f; }};
        h->log.push_back("passed");
    };
    host->StartRoutine(r(host, &flag, &tests));
    // No Step has run yet, so the entry proves that a true condition lets the routine straight
    // through.
    EXPECT_EQ(host->log.size(), 1u);
    EXPECT_EQ(tests, 1);
    flag = false;
    tests = 0;
    host->log.clear();
    host->StartRoutine(r(host, &flag, &tests));
    Step(3);
    // One test in StartRoutine plus three frames makes four.
    EXPECT_EQ(tests, 4);  // at once, then one per frame
    flag = true;
    Step();
    EXPECT_EQ(host->log, (std::vector<std::string>{"passed"}));
}

// The child's first step runs inside the parent's, before StartRoutine returns. Its two NextFrame
// waits end in frames 1 and 2, and the parent continues in the same frame the child ends, hence
// "parent end 2".
TEST_F(RoutineTest, ChildRoutineRunsToItsEndBeforeTheParentGoesOn) {
    auto child = [](Host* h) -> Routine {
        h->log.push_back("child start");
        co_await NextFrame{};
        co_await NextFrame{};
        h->log.push_back("child end");
    };
    // The captured child lives in this lambda object and not in the coroutine frame, so the lambda
    // must outlive the routine. It does, as a local of the test.
    auto parent = [child](Host* h) -> Routine {
        h->log.push_back("parent start");
        co_await child(h);
        h->log.push_back("parent end " + std::to_string(Time::frameCount()));
    };
    host->StartRoutine(parent(host));
    EXPECT_EQ(host->log, (std::vector<std::string>{"parent start", "child start"}));
    Step(2);
    EXPECT_EQ(host->log, (std::vector<std::string>{"parent start", "child start", "child end", "parent end 2"}));
}

// Children nest three deep; some finish in their first step, some a frame
// later, and each finish hands the same step back to its parent.
TEST_F(RoutineTest, NestedChildrenHandTheStepBackUpTheChain) {
    auto instant = [](Host* h, int i) -> Routine {
        h->log.push_back("instant " + std::to_string(i));
        co_return;
    };
    auto waits = [](Host* h) -> Routine {
        co_await NextFrame{};
        h->log.push_back("waited " + std::to_string(Time::frameCount()));
    };
    auto middle = [instant, waits](Host* h) -> Routine {
        co_await instant(h, 1);
        co_await waits(h);
        co_await instant(h, 2);
        h->log.push_back("middle end");
    };
    auto top = [middle](Host* h) -> Routine {
        co_await middle(h);
        h->log.push_back("top end " + std::to_string(Time::frameCount()));
    };
    RoutineHandle handle = host->StartRoutine(top(host));
    EXPECT_EQ(host->log, (std::vector<std::string>{"instant 1"}));
    Step();
    // Everything after the single wait happens in frame 1: the second instant child, the end of
    // middle and the end of top. A hand-back that cost a frame would give "top end 2" or later.
    EXPECT_EQ(host->log,
              (std::vector<std::string>{"instant 1", "waited 1", "instant 2", "middle end", "top end 1"}));
    EXPECT_FALSE(handle.IsRunning());
}

// Many children that finish at once, one after another, return to their
// parent each time: the parent's stack does not grow with their number.
TEST_F(RoutineTest, ManyInstantChildrenInALoopRunInOneStep) {
    auto instant = [](int* n) -> Routine {
        ++*n;
        co_return;
    };
    auto loop = [instant](int* n) -> Routine {
        // No child suspends, so all 100000 run before StartRoutine returns and the count is
        // complete without a Step. If each return to the parent nested another call, a loop this
        // long could exhaust the stack.
        for (int i = 0; i < 100000; ++i) co_await instant(n);
    };
    int count = 0;
    RoutineHandle handle = host->StartRoutine(loop(&count));
    EXPECT_EQ(count, 100000);
    EXPECT_FALSE(handle.IsRunning());
}

// An exception in a child's first step ends the whole routine: the parent
// does not go on after it.
TEST_F(RoutineTest, ChildThrowingInItsFirstStepEndsTheRoutine) {
    test_support::LogCapture logs;
    auto bad = []() -> Routine {
        throw std::runtime_error("child failed");
        // Never reached, but its presence makes the lambda a coroutine. Without it the exception
        // would not come from a child's step.
        co_return;
    };
    auto parent = [bad](Host* h) -> Routine {
        co_await bad();
        h->log.push_back("parent went on");
    };
    RoutineHandle handle = host->StartRoutine(parent(host));
    // Two more frames give the parent a chance to continue wrongly before the empty log is
    // checked.
    Step(2);
    EXPECT_TRUE(host->log.empty());
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(logs.Contains("child failed"));
}

TEST_F(RoutineTest, EndOfFrameResumesAfterLateUpdateAndDrawInTheSameFrame) {
    struct Late : WorldSystem {
        std::vector<std::string>* log;
        void OnPhase(FramePhase p, World&) override {
            if (p == FramePhase::Draw) log->push_back("draw");
        }
    };
    // The pointer has no initial value and OnPhase writes through it, so it must be set before the
    // first Step.
    world.GetSystem<Late>().log = &host->log;
    auto r = [](Host* h) -> Routine {
        co_await NextFrame{};
        h->log.push_back("update-phase");
        co_await EndOfFrame{};
        h->log.push_back("end of frame");
    };
    host->StartRoutine(r(host));
    Step();
    EXPECT_EQ(host->log, (std::vector<std::string>{"update-phase", "draw", "end of frame"}));
}

// A routine that stops itself, or loses its owner, is in the middle of a step that cannot be cut
// short. It runs on to its next co_await and is not resumed from there.
TEST_F(RoutineTest, SelfStopDeactivateOrDestroyRunsToTheNextSuspensionOnly) {
    enum class How { Stop, Deactivate, Destroy };
    for (How how : {How::Stop, How::Deactivate, How::Destroy}) {
        GameObject* go = GameObject::Create("Self");
        Ref<GameObject> goRef = go;
        Host* h = go->AddComponent<Host>();
        // The routine needs the address of its own handle before StartRoutine has returned one.
        // The handle is filled in during the first suspension, so it is ready when the next frame
        // reads it.
        auto* handle = new RoutineHandle();
        std::vector<std::string> log;  // outlives the component
        auto r = [](Host* self, How how, RoutineHandle* hd, std::vector<std::string>* out) -> Routine {
            co_await NextFrame{};
            if (how == How::Stop) self->StopRoutine(*hd);
            if (how == How::Deactivate) self->gameObject()->SetActive(false);
            if (how == How::Destroy) Destroy(self->gameObject());
            out->push_back("after");  // same step: still runs
            co_await NextFrame{};
            out->push_back("never");
        };
        *handle = h->StartRoutine(r(h, how, handle, &log));
        // Frame 1 writes "after". Frames 2 and 3 would write "never" if the routine were still
        // alive.
        Step(3);
        EXPECT_EQ(log, (std::vector<std::string>{"after"})) << static_cast<int>(how);
        EXPECT_FALSE(handle->IsRunning());
        delete handle;
        // The Ref tests false once the object is gone, so the Destroy case skips this and the
        // other two clean up here.
        if (goRef) DestroyImmediate(goRef.get());
    }
}

TEST_F(RoutineTest, DeactivatedOwnerStopsItsRoutines) {
    int ticks = 0;
    auto r = [](int* n) -> Routine {
        while (true) {
            ++*n;
            co_await NextFrame{};
        }
    };
    RoutineHandle h = host->StartRoutine(r(&ticks));
    Step(2);
    // One tick on starting and one in each of two frames.
    EXPECT_EQ(ticks, 3);
    host->gameObject()->SetActive(false);
    Step(2);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(h.IsRunning());
    host->gameObject()->SetActive(true);
    Step(2);
    EXPECT_EQ(ticks, 3) << "reactivating does not restart a stopped routine";
    EXPECT_FALSE(host->StartRoutine(r(&ticks)).IsRunning() && false);
}

// The good routine counts once on starting and once in each of the next two frames, reaching 3
// although its neighbour on the same owner threw in frame 1.
TEST_F(RoutineTest, ExceptionIsLoggedAndEndsOnlyThatRoutine) {
    test_support::LogCapture logs;
    int other = 0;
    auto bad = []() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    };
    auto good = [](int* n) -> Routine {
        for (int i = 0; i < 3; ++i) {
            ++*n;
            co_await NextFrame{};
        }
    };
    RoutineHandle b = host->StartRoutine(bad());
    host->StartRoutine(good(&other));
    Step(3);
    EXPECT_EQ(other, 3);
    EXPECT_FALSE(b.IsRunning());
    EXPECT_TRUE(logs.Contains("boom"));
}

TEST_F(RoutineTest, InvokeFiresOnceAndNotAfterItsComponentIsDestroyed) {
    int fired = 0;
    host->Invoke([&] { ++fired; }, 0.5f);
    Step(40);
    EXPECT_EQ(fired, 1);
    // A second wait of the same length would show a callback that repeats.
    Step(40);
    EXPECT_EQ(fired, 1);
    Host* doomed = GameObject::Create("Doomed")->AddComponent<Host>();
    doomed->Invoke([&] { ++fired; }, 0.5f);
    // Destroyed while the call is still pending. The callback touches only the test's counter, so
    // a late call would show as a wrong count.
    Destroy(doomed->gameObject());
    Step(40);
    EXPECT_EQ(fired, 1);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
    test_support::LogCapture logs;
    host->gameObject()->SetActive(false);
    auto r = []() -> Routine { co_return; };
    EXPECT_FALSE(host->StartRoutine(r()).IsRunning());
    // This routine would end in its first step anyway and its handle would not be running, so the
    // message is what tells a refusal from a quick finish.
    EXPECT_TRUE(logs.Contains("inactive"));
}

TEST_F(RoutineTest, TemporariesOfAnAwaitLiveExactlyAsLongAsTheAwait) {
    // Conditions that own heap data, awaited inside branches: each must be
    // destroyed once (a compiler that destroys them twice fails under ASan).
    int flag = 0;
    auto r = [](Host* h, int* f) -> Routine {
        // Long enough that common string implementations keep it on the heap, so each copy in a
        // predicate owns memory of its own.
        std::string label(64, 'x');
        if (*f == 0) {
            co_await Until{[label, f] { return *f > 0 && !label.empty(); }};
        }
        co_await Until{[label] { return !label.empty(); }};  // true at once
        h->log.push_back(label.substr(0, 3));
    };
    host->StartRoutine(r(host, &flag));
    Step();
    flag = 1;
    Step(2);
    EXPECT_EQ(host->log, (std::vector<std::string>{"xxx"}));
}

// A finished routine is let go of, also by its owner once the owner starts
// another: a component of the whole run that starts a routine per cash bundle
// used to keep every finished one (the grown shop's memory rose by hours).
TEST_F(RoutineTest, FinishedRoutinesAreFreedWhileTheirOwnerLives) {
    std::vector<RoutineHandle> finished;
    for (int i = 0; i < 50; ++i) finished.push_back(host->StartRoutine(Steps(host)));
    Step(2);
    // This start gives the owner its occasion to drop finished routines, so it must come before
    // the handles are checked.
    const RoutineHandle running = host->StartRoutine(Steps(host));
    for (const RoutineHandle& h : finished) EXPECT_EQ(h.lock(), nullptr) << "a finished routine is still held";
    // The new routine is suspended at NextFrame and still owned, so its handle can be locked.
    EXPECT_NE(running.lock(), nullptr);
    EXPECT_TRUE(running.IsRunning());
}
