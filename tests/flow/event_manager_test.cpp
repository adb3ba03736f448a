// The event bus: registration, delivery, owners, queue limits and waiters.
#include "flow/event_manager.h"

#include "support/world_fixture.h"

using namespace engine;

namespace {

// The base class is constructed before the member initializer runs, so the world is already set up
// when the bus is fetched.
class EventManagerTest : public test_support::WorldTest {
protected:
    EventManager* bus = EventManager::Instance();
};

}  // namespace

TEST_F(EventManagerTest, UnregisteredKeyReturnsFalseAndCallsNothing) {
    int calls = 0;
    bus->AddListener(1, [&](IEvent&) { ++calls; return true; });
    EXPECT_FALSE(bus->TriggerEvent(GameEvent(2)));
    EXPECT_EQ(calls, 0);
    // The listener was added under the plain number 1, so this also shows that enum keys and
    // integer keys share one number space, with Game_Prepare equal to 1.
    EXPECT_TRUE(bus->TriggerEvent(GameEvent(EEventType::Game_Prepare)));
    EXPECT_EQ(calls, 1);
}

TEST_F(EventManagerTest, HandlerAddedDuringDeliveryRunsFromTheNextDelivery) {
    int inner = 0, outer = 0;
    bus->AddListener(3, [&](IEvent&) {
        // The guard adds the inner handler on the first delivery only. The inner handler must wait
        // for the second delivery, because a delivery under way does not pick up handlers added to
        // its key.
        if (++outer == 1) bus->AddListener(3, [&](IEvent&) { ++inner; return true; });
        return true;
    });
    bus->TriggerEvent(GameEvent(3));
    EXPECT_EQ(inner, 0);
    bus->TriggerEvent(GameEvent(3));
    EXPECT_EQ(inner, 1);
}

TEST_F(EventManagerTest, ThrowingHandlerIsLoggedAndTheOthersStillRun) {
    test_support::LogCapture logs;
    std::vector<int> called;
    bus->AddListener(4, [&](IEvent&) { called.push_back(1); return true; });
    bus->AddListener(4, [&](IEvent&) -> bool { throw std::runtime_error("bad handler"); });
    bus->AddListener(4, [&](IEvent&) { called.push_back(3); return true; });
    // The result stays true although one handler threw. The throwing handler sits between the
    // other two, so the 3 in the list proves that delivery went on past the exception.
    EXPECT_TRUE(bus->TriggerEvent(GameEvent(4)));
    EXPECT_EQ(called, (std::vector<int>{1, 3}));
    int errors = 0;
    for (auto& [t, text] : logs.lines)
        if (t == LogType::Error && text.find("]: Exception in EventTrigger: ") != std::string::npos) ++errors;
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(logs.Contains("bad handler"));
}

TEST_F(EventManagerTest, DestroyedOwnerIsSkippedAndRemovedButTheKeyStillCounts) {
    GameObject* owner = GameObject::Create("Owner");
    int calls = 0;
    bus->AddListener(5, [&](IEvent&) { ++calls; return true; }, owner);
    Destroy(owner);
    // Gives the engine a frame to carry out the destruction before the event is raised.
    Step();
    // The return value tells whether the key was ever registered, not whether a handler ran. After
    // this call the dead owner's entry is gone from the list, yet the key itself still yields
    // true.
    EXPECT_TRUE(bus->TriggerEvent(GameEvent(5)));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(bus->ListenerCount(5), 0u);
}

TEST_F(EventManagerTest, DetachRemovesOneRegistrationOfTheSameHandler) {
    int calls = 0;
    // One handler object is registered twice, so the bus has to recognise it again at detach time
    // and take out a single entry, leaving one call for the trigger below.
    EventHandle h = [&](IEvent&) { ++calls; return true; };
    bus->AddListener(6, h);
    bus->AddListener(6, h);
    EXPECT_TRUE(bus->DetachListener(6, h));
    bus->TriggerEvent(GameEvent(6));
    EXPECT_EQ(calls, 1);
    // False here means that the key is unknown. For a known key the result is true even when the
    // handler matches nothing, so callers cannot use it to learn whether something was removed.
    EXPECT_FALSE(bus->DetachListener(99, h));
    EXPECT_TRUE(bus->DetachListener(6, EventHandle([](IEvent&) { return true; }))) << "true also without a match";
    EXPECT_FALSE(bus->AddListener(6, EventHandle()));
}

TEST_F(EventManagerTest, ParametersArriveBoxed) {
    int count = 0, amount = 0;
    bus->AddListener(EEventType::Logic_AddItem, [&](IEvent& e) {
        count = EventParam<int>(e.GetParam1());
        amount = EventParam<int>(e.GetParam2());
        return true;
    });
    bus->TriggerEvent(GameEvent(EEventType::Logic_AddItem, 15, 5));
    EXPECT_EQ(count, 15);
    EXPECT_EQ(amount, 5);
}

TEST_F(EventManagerTest, LimitedQueueDeliversWholeFrameDurationsPlusOne) {
    bus->m_limitQueueProcesing = true;
    // With 0.02 s frames, 0.05 / 0.02 = 2.5, of which 2 whole frames count, plus one, giving 3
    // events per frame. Events 0 to 2 go out in the first step, and 3 and 4 stay queued in order
    // for the second.
    bus->m_queueProcessTime = 0.05f;
    std::vector<int> got;
    bus->AddListener(7, [&](IEvent& e) { got.push_back(EventParam<int>(e.GetParam1())); return true; });
    for (int i = 0; i < 5; ++i) bus->QueueEvent(GameEvent(7, i));
    Step(1, 0.02f);
    EXPECT_EQ(got, (std::vector<int>{0, 1, 2}));
    Step(1, 0.02f);
    EXPECT_EQ(got, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(EventManagerTest, UnlimitedQueueAlsoDeliversEventsQueuedByHandlersInTheSameFrame) {
    int calls = 0;
    bus->AddListener(8, [&](IEvent&) {
        // Deliveries one and two each queue another event and the third does not, so the chain
        // ends at 3. A single step has to work through all of them, since the queue is drained
        // until it is empty.
        if (++calls < 3) bus->QueueEvent(GameEvent(8));
        return true;
    });
    bus->QueueEvent(GameEvent(8));
    Step();
    EXPECT_EQ(calls, 3);
}

TEST_F(EventManagerTest, WaitersReceiveOrTimeOut) {
    auto a = std::make_shared<EventWaiter>(9);
    auto b = std::make_shared<EventWaiter>(9);
    // A timeout of zero means no time limit. The other waiters use the default of ten seconds.
    auto forever = std::make_shared<EventWaiter>(10, 0.0f);
    auto timeout = std::make_shared<EventWaiter>(11);
    bus->StartRoutine(bus->WaitEvent(a));
    bus->StartRoutine(bus->WaitEvent(b));
    bus->StartRoutine(bus->WaitEvent(forever));
    // Lets the routines start and begin waiting before the event is raised.
    Step(3);
    EXPECT_FALSE(bus->TriggerEvent(GameEvent(9))) << "waiters without registrations: still false";
    // The waiters' states are read after one more step, which gives their routines a chance to run
    // again after the event.
    Step();
    EXPECT_EQ(a->m_state, EEventWaiterState::Received);
    EXPECT_EQ(b->m_state, EEventWaiterState::Received);
    bus->StartRoutine(bus->WaitEvent(timeout));
    // 599 frames of 1/60 s make about 9.98 s. The three further frames below bring it to about
    // 10.03 s, past the limit.
    Step(599, 1.0f / 60);  // just under ten seconds
    EXPECT_EQ(timeout->m_state, EEventWaiterState::Waiting) << "not yet: more than ten seconds are needed";
    Step(3, 1.0f / 60);
    EXPECT_EQ(timeout->m_state, EEventWaiterState::OutOfTime);
    // Another 30 s, three times the default limit, without ending the waiter that has none.
    Step(600, 1.0f / 20);
    EXPECT_EQ(forever->m_state, EEventWaiterState::Waiting);
}
