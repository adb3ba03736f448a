// The first playable shop: the level scene as shipped, opened by itself,
// with a scripted carrier doing the player's part.
#include "customers/auto_door.h"
#include "customers_fixture.h"
#include "floor/collector.h"
#include "platform/nav/navigation_system.h"
#include "platform/physics/box_collider.h"

using namespace engine;
using namespace customers_test;

namespace {

class LevelSceneTest : public CustomersTest {
protected:
    // Replaces the base setup without calling it, so that scenes load from the shipped assets.
    void SetUp() override { Resources::SetRoot(LAUNDRY_ASSETS_DIR); }

    // The carrier's part done by hand: every landed dirty bundle goes to the
    // least-filled machine, every washed one to the pick-up counter, and cash
    // is collected. Returns the bundles collected.
    static int CarryEverything(CounterProducer* drop, const std::vector<WashingMachine*>& machines,
                               NewCounterProducer* pick) {
        // The target is cleared on every pass, so the least-filled machine is chosen anew for each
        // bundle. The comparison is strict, which gives ties to the earlier machine: counts of 2,
        // 1, 1 pick the second. The search ends when all machines are full or nothing is left to
        // take.
        for (WashingMachine* target = nullptr;; target = nullptr) {
            for (WashingMachine* m : machines)
                if (!m->IsInputAreaFull() && (!target || m->NowInputAreaCount() < target->NowInputAreaCount())) target = m;
            if (!target) break;
            // Taken only once a machine with room is known, so no bundle is lifted without a place
            // to go.
            GameObject* dirty = TakeTop(drop);
            if (!dirty) break;
            Deliver(target, dirty);
        }
        // Here too room is checked before a bundle is taken. Running out of washed bundles ends
        // only the inner loop, and the next machine gets its turn.
        for (WashingMachine* m : machines)
            while (!pick->IsInputAreaFull())
                if (GameObject* clean = TakeTop(m)) Deliver(pick, clean);
                else break;
        int collected = 0;
        for (GameObject* go : World::Current()->objects()) {
            if (!go || go->destroyQueued() || !go->activeInHierarchy() || go->name() != "Cash (Clone)") continue;
            // Cash already collected can still be in the world, so it is skipped to avoid counting
            // it twice.
            if (auto* item = go->GetComponent<CollectableItem>(); item && !item->IsCollected()) {
                item->OnMoneyCollected();
                ++collected;
            }
        }
        return collected;
    }
};

}  // namespace

// Runs three minutes of shop time and then compares three independent counts: cash thrown by the
// counter, cash picked up by the carrier and money added to the balance.
TEST_F(LevelSceneTest, LoadsCleanlyAndServesCustomersInTheFirstMinutes) {
    test_support::LogCapture logs;
    SceneManager::LoadScene("Level_3010101");
    Step(1, 1.0f / 30);
    for (auto& l : logs.lines) EXPECT_NE(l.first, LogType::Error) << l.second;
    GameManager* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(gm->CounterManager(), nullptr);
    ASSERT_NE(gm->CustomerProducer(), nullptr);
    ASSERT_NE(gm->Player(), nullptr);
    Counter* counter = GameObject::Find("DropOffCounter")->GetComponent<Counter>();
    CounterProducer* drop = counter->CounterProducer();
    NewCounterProducer* pick = GameObject::Find("PickUpCounter")->GetComponent<NewCounterProducer>();
    // Read once before the run, so the carrier would not serve a machine that appears later.
    std::vector<WashingMachine*> machines = FindObjectsOfType<WashingMachine>();
    ASSERT_EQ(machines.size(), 1u) << "the shop starts with one machine";
    GoldManager* gold = gm->GoldManager();
    Animator* door = GameObject::Find("Entrance")->transform()->Find("HingeLeft")->gameObject()->GetComponent<Animator>();
    // The scene may start with money, so only the difference is compared at the end.
    int startMoney = gold->NowMoney();
    bool doorOpened = false;
    long long cashSeen = 0;
    int collected = 0;
    // 180 seconds at 30 steps a second, 5400 steps in all.
    for (int i = 0; i < 180 * 30; ++i) {
        Step(1, 1.0f / 30);
        // Carrying follows the step, so it works on what landed in that same step.
        collected += CarryEverything(drop, machines, pick);
        // Remembered once seen, because the door closes again behind customers and may be shut at
        // the end.
        doorOpened = doorOpened || door->GetBool("Open");
        cashSeen = pick->CashThrown();
        // The counter's stored number and its list must agree after every step, not only at the
        // end; the first mismatch stops the test.
        ASSERT_EQ(counter->EntityCount, static_cast<int>(counter->CustomerList().size()));
    }
    EXPECT_TRUE(doorOpened);
    EXPECT_GE(gm->CustomerProducer()->ServedCount(), 8) << "customers every few seconds";
    EXPECT_GT(cashSeen, 0);
    // Both numbers are taken after the last step with nothing run between them, so equality means
    // that no thrown copy was left lying or lost.
    EXPECT_EQ(collected, cashSeen);
    EXPECT_EQ(gold->NowMoney() - startMoney, collected * gold->CashValue());
    int errors = logs.Count(LogType::Error);
    EXPECT_EQ(errors, 0);
}

// The spawner lets at most maxCustomerCount customers in, and a drop-off
// queue never holds more customers than its counter can be promised items:
// every place up to those bounds, of every counter the shop can unlock, must
// lie inside the walls and be walkable from the entrance.
TEST_F(LevelSceneTest, EveryQueuePlaceTheGateAllowsIsInsideTheWallsAndWalkableFromTheDoor) {
    SceneManager::LoadScene("Level_3010101");
    Step(1, 1.0f / 30);
    Bounds room;
    auto wall = [](const char* name) { return GameObject::Find("Walls")->transform()->Find(name)->gameObject()->GetComponent<BoxCollider>()->bounds(); };
    // The room is bounded by the inner faces of the walls: the right face of the left one, the
    // left face of the right one, and so on. The height from -1 to 1 lets places at floor level
    // count as inside.
    room.SetMinMax({wall("Left").max().x, -1, wall("Back").max().z}, {wall("Right").min().x, 1, wall("FrontLeft").min().z});
    CustomerProducer* spawner = GameManager::Instance()->CustomerProducer();
    const int customers = spawner->maxCustomerCount;
    ASSERT_GT(customers, 0) << "the shop bounds its customers";
    auto& nav = World::Current()->GetSystem<NavigationSystem>();
    // The mesh must exist before it is sampled or searched for paths below.
    nav.EnsureBuilt();
    // One unit in from the entrance, since the front wall lies on the +Z side of the room.
    const Vector3 door = GameObject::Find("Entrance")->transform()->position() + Vector3(0, 0, -1);
    auto check = [&](const std::string& what, const Vector3& place) {
        SCOPED_TRACE(what);
        EXPECT_TRUE(room.Contains(place)) << place.x << ", " << place.z;
        // The small sideways reach keeps a place off the mesh from being matched to walkable
        // ground farther away.
        const NavMeshHit hit = nav.mesh().SamplePosition(place, {0.2f, 1, 0.2f});
        ASSERT_TRUE(hit.hit) << "no mesh under " << place.x << ", " << place.z;
        std::vector<Vector3> corners;
        EXPECT_EQ(nav.mesh().CalculatePath(door, place, corners), NavPathStatus::Complete);
    };
    int counters = 0;
    // Inactive objects are included, so counters that are still locked are checked as well.
    for (Counter* c : FindObjectsOfType<Counter>(true)) {
        ++counters;
        // The smaller bound decides: 10 customers and an output capacity of 6 give places 0 to 5.
        const int places = std::min(customers, c->counterProducer->producerDatasList[0].maxOutputAreaCount);
        // Places run along world Z whatever the start point's rotation: with interval 2, place 3
        // is 6 units from the start.
        for (int r = 0; r < places; ++r)
            check(c->gameObject()->name() + " place " + std::to_string(r),
                  c->counterData.queueStartPoint->position() + Vector3(0, 0, 1) * (c->counterData.queueInterval * r));
    }
    int picks = 0;
    for (NewCounterProducer* p : FindObjectsOfType<NewCounterProducer>(true)) {
        ++picks;
        // No promised output limits a pick-up queue, so all admitted customers could stand in one.
        for (int r = 0; r < customers; ++r) check(p->gameObject()->name() + " place " + std::to_string(r), p->GetQuenePosition(r));
    }
    // Without these counts the test would pass if the searches found nothing.
    EXPECT_EQ(counters, 2);
    EXPECT_EQ(picks, 2);
}
