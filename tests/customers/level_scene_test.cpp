// The first playable shop: the level scene as shipped, opened by itself,
// with a scripted carrier doing the player's part.
#include "customers/auto_door.h"
#include "customers_fixture.h"
#include "floor/collector.h"

using namespace engine;
using namespace customers_test;

namespace {

class LevelSceneTest : public CustomersTest {
protected:
    void SetUp() override { Resources::SetRoot(LAUNDRY_ASSETS_DIR); }

    // The carrier's part done by hand: every landed dirty bundle goes to the
    // least-filled machine, every washed one to the pick-up counter, and cash
    // is collected. Returns the bundles collected.
    static int CarryEverything(CounterProducer* drop, const std::vector<WashingMachine*>& machines,
                               NewCounterProducer* pick) {
        for (WashingMachine* target = nullptr;; target = nullptr) {
            for (WashingMachine* m : machines)
                if (!m->IsInputAreaFull() && (!target || m->NowInputAreaCount() < target->NowInputAreaCount())) target = m;
            if (!target) break;
            GameObject* dirty = TakeTop(drop);
            if (!dirty) break;
            Deliver(target, dirty);
        }
        for (WashingMachine* m : machines)
            while (!pick->IsInputAreaFull())
                if (GameObject* clean = TakeTop(m)) Deliver(pick, clean);
                else break;
        int collected = 0;
        for (GameObject* go : World::Current()->objects()) {
            if (!go || go->destroyQueued() || !go->activeInHierarchy() || go->name() != "Cash (Clone)") continue;
            if (auto* item = go->GetComponent<CollectableItem>(); item && !item->IsCollected()) {
                item->OnMoneyCollected();
                ++collected;
            }
        }
        return collected;
    }
};

}  // namespace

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
    std::vector<WashingMachine*> machines{GameObject::Find("WashingMachineLeft")->GetComponent<WashingMachine>(),
                                          GameObject::Find("WashingMachineRight")->GetComponent<WashingMachine>()};
    GoldManager* gold = gm->GoldManager();
    Animator* door = GameObject::Find("Entrance")->transform()->Find("HingeLeft")->gameObject()->GetComponent<Animator>();
    int startMoney = gold->NowMoney();
    bool doorOpened = false;
    long long cashSeen = 0;
    int collected = 0;
    for (int i = 0; i < 180 * 30; ++i) {
        Step(1, 1.0f / 30);
        collected += CarryEverything(drop, machines, pick);
        doorOpened = doorOpened || door->GetBool("Open");
        cashSeen = pick->CashThrown();
        ASSERT_EQ(counter->EntityCount, static_cast<int>(counter->CustomerList().size()));
    }
    EXPECT_TRUE(doorOpened);
    EXPECT_GE(gm->CustomerProducer()->ServedCount(), 8) << "customers every few seconds";
    EXPECT_GT(cashSeen, 0);
    EXPECT_EQ(collected, cashSeen);
    EXPECT_EQ(gold->NowMoney() - startMoney, collected * gold->CashValue());
    int errors = logs.Count(LogType::Error);
    EXPECT_EQ(errors, 0);
}
