// The factory level as shipped: it starts small, and standing on each unlock
// zone with the money brings its station into the chain, up to the level goal.
#include "factory_fixture.h"
#include "floor/gold_manager.h"
#include "floor/collector.h"
#include "floor/player.h"
#include "staff/hr.h"
#include "staff/worker.h"
#include "staff/worker_move.h"
#include "upgrades/director.h"
#include "upgrades/level_goal.h"
#include "upgrades/unlock_area.h"

using namespace engine;

namespace {

class FactoryLevelTest : public test_support::WorldTest {
protected:
    void SetUp() override {
        Resources::SetRoot(LAUNDRY_ASSETS_DIR);
        test_support::LogCapture logs;
        ASSERT_TRUE(SceneManager::LoadScene("Level_3010102").isLoaded());
        Step(2);
        ASSERT_EQ(logs.Count(LogType::Error), 0) << logs.lines.front().second;
    }
    static ProducerManager* Roster() { return GameManager::Instance()->ProducerManager(); }
    static int ActiveWorkers() { return static_cast<int>(FindObjectsOfType<Worker>().size()); }
    // The player put down in the middle of the zone with the money to pay it.
    void StandOn(const std::string& zone, int money) {
        GameManager::Instance()->GoldManager()->SetNowMoney(money);
        GameObject* player = GameManager::Instance()->Player()->gameObject();
        Transform* area = GameObject::Find(zone)->transform()->Find("Area");
        player->transform()->setPosition(area->position());
    }
    // Waits until the zone has gone and its station has come out.
    void Buy(const std::string& zone) {
        const int price =
            GameObject::Find(zone)->transform()->Find("Area")->gameObject()->GetComponent<UnlockArea>()->GoldForUnlock();
        StandOn(zone, price);
        for (int i = 0; i < 20 * 60 && GameObject::Find(zone); ++i) Step();
        Step(120);
    }
    static std::vector<Producer*> Stations() {
        std::vector<Producer*> out;
        for (const auto& p : Roster()->PartsProducersList()) out.push_back(p.get());
        for (const auto& p : Roster()->PackageProducersList()) out.push_back(p.get());
        return out;
    }
};

}  // namespace

TEST_F(FactoryLevelTest, OneOfEachStationAndOneWorkerAtTheStart) {
    EXPECT_EQ(Roster()->PartsProducersList().size(), 1u);
    EXPECT_EQ(Roster()->PackageProducersList().size(), 1u);
    EXPECT_EQ(Roster()->TruckProducersList().size(), 1u);
    EXPECT_EQ(ActiveWorkers(), 1);
    EXPECT_NE(GameManager::Instance()->Player(), nullptr);
    EXPECT_EQ(FindObjectOfType<HR>(), nullptr) << "the hiring desk is bought";
}

// Every zone in the order it comes into sight, what it brings, and the goal's count after it.
TEST_F(FactoryLevelTest, TheZonesInTurnGrowTheChainToTheLevelGoal) {
    struct Step_ {
        const char* zone;
        size_t parts, tables, trucks;
        bool hr, director;
    };
    const Step_ steps[] = {
        {"UnlockPartsStation2", 2, 1, 1, false, false},   {"UnlockHRStation", 2, 1, 1, true, false},
        {"UnlockPackingStation2", 2, 2, 1, true, false},  {"UnlockTruck2", 2, 2, 2, true, false},
        {"UnlockDirectorStation", 2, 2, 2, true, true},   {"UnlockPartsStation3", 3, 2, 2, true, true},
        {"UnlockPackingStation3", 3, 3, 2, true, true},
    };
    LevelGoal* goal = FindObjectOfType<LevelGoal>();
    ASSERT_NE(goal, nullptr);
    ASSERT_EQ(goal->TotalCount(), static_cast<int>(std::size(steps)));
    int bought = 0;
    for (const Step_& step : steps) {
        SCOPED_TRACE(step.zone);
        GameObject* zone = GameObject::Find(step.zone);
        ASSERT_NE(zone, nullptr);
        ASSERT_TRUE(zone->activeInHierarchy()) << "in sight once the one before is bought";
        const int price = zone->transform()->Find("Area")->gameObject()->GetComponent<UnlockArea>()->GoldForUnlock();
        StandOn(step.zone, price);
        for (int i = 0; i < 20 * 60 && goal->BoughtCount() == bought; ++i) Step();
        ASSERT_EQ(goal->BoughtCount(), ++bought);
        Step(120);  // the station comes out after the zone has gone
        EXPECT_EQ(GameManager::Instance()->GoldManager()->NowMoney(), 0);
        EXPECT_EQ(Roster()->PartsProducersList().size(), step.parts);
        EXPECT_EQ(Roster()->PackageProducersList().size(), step.tables);
        EXPECT_EQ(Roster()->TruckProducersList().size(), step.trucks);
        EXPECT_EQ(FindObjectOfType<HR>() != nullptr, step.hr);
        EXPECT_EQ(FindObjectOfType<Director>() != nullptr, step.director);
    }
    EXPECT_TRUE(goal->IsComplete());
}

// The hiring desk hires factory workers, and its staff upgrades reach the
// worker who was there from the start as well as the hires.
TEST_F(FactoryLevelTest, TheHiringDeskHiresWorkersAndUpgradesEveryOne) {
    StandOn("UnlockPartsStation2", 100);
    for (int i = 0; i < 20 * 60 && !GameObject::Find("UnlockHRStation"); ++i) Step();
    ASSERT_NE(GameObject::Find("UnlockHRStation"), nullptr);
    StandOn("UnlockHRStation", 300);
    HR* hr = nullptr;
    for (int i = 0; i < 20 * 60 && !(hr = FindObjectOfType<HR>()); ++i) Step();
    ASSERT_NE(hr, nullptr);
    Step(2);
    GameManager::Instance()->GoldManager()->SetNowMoney(100000);
    ASSERT_TRUE(hr->HireNewWorker());
    Step(2);
    EXPECT_EQ(ActiveWorkers(), 2);
    ASSERT_TRUE(hr->UpgradeWorkerSpeed());
    ASSERT_TRUE(hr->UpgradeWorkerCapacity());
    for (Worker* w : FindObjectsOfType<Worker>()) {
        SCOPED_TRACE(w->gameObject()->name());
        EXPECT_EQ(w->GetComponent<WorkerMove>()->MoveLevel(), 1);
        EXPECT_EQ(w->GetComponent<Collector>()->CollectorLevel(), 1);
    }
    // The new stations work with the hired hands: parts and boxes move on.
    PartsProducer* parts2 = GameObject::Find("PartsStation2")->GetComponent<PartsProducer>();
    for (int i = 0; i < 120 * 30 && parts2->PartsMade() < 5; ++i) Step(1, 1.0f / 30);
    EXPECT_GE(parts2->PartsMade(), 5);
}

// The director's third track speeds up every parts and packing station at
// rising prices, up to its last level; a station unlocked afterwards starts
// at the level reached.
TEST_F(FactoryLevelTest, TheDirectorsStationTrackSpeedsUpEveryStation) {
    for (const char* zone : {"UnlockPartsStation2", "UnlockHRStation", "UnlockPackingStation2", "UnlockTruck2",
                             "UnlockDirectorStation"})
        Buy(zone);
    Director* director = FindObjectOfType<Director>();
    ASSERT_NE(director, nullptr);
    ASSERT_EQ(Stations().size(), 4u);
    EXPECT_EQ(director->WashingGives(), "Lv 1: 3.0s->2.6s");
    int purchases = 0, lastPrice = 0;
    while (!director->IsFullWahsing()) {
        SCOPED_TRACE("purchase " + std::to_string(purchases + 1));
        const int price = director->GoldForWashing();
        EXPECT_GT(price, lastPrice);
        std::vector<float> before;
        for (Producer* p : Stations()) before.push_back(p->ProduceInterval());
        ASSERT_TRUE(director->UpgradeWashingSpeed());
        ++purchases;
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_LT(Stations()[i]->ProduceInterval(), before[i]) << Stations()[i]->gameObject()->name();
            EXPECT_EQ(Stations()[i]->NowLevel(), purchases);
        }
        lastPrice = price;
        ASSERT_LT(purchases, 50);
    }
    EXPECT_GE(purchases, 4) << "at least five levels";
    EXPECT_FALSE(director->UpgradeWashingSpeed());
    EXPECT_EQ(director->WashingGives().rfind(" max"), director->WashingGives().size() - 4);

    Buy("UnlockPartsStation3");
    ASSERT_EQ(Roster()->PartsProducersList().size(), 3u);
    Producer* late = Roster()->PartsProducersList().back().get();
    EXPECT_EQ(late->NowLevel(), purchases);
    EXPECT_FLOAT_EQ(late->ProduceInterval(), Stations().front()->ProduceInterval());
}
