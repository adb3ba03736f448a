// The factory level as shipped: its stations and workers register, and
// standing on an unlock zone with the money brings the second station into
// the chain (the packing table's zone brings a third worker with it).
#include "factory_fixture.h"
#include "floor/gold_manager.h"
#include "floor/player.h"
#include "staff/worker.h"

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
};

}  // namespace

TEST_F(FactoryLevelTest, OneOfEachStationAndTwoWorkersAtTheStart) {
    EXPECT_EQ(Roster()->PartsProducersList().size(), 1u);
    EXPECT_EQ(Roster()->PackageProducersList().size(), 1u);
    EXPECT_EQ(Roster()->TruckProducersList().size(), 1u);
    EXPECT_EQ(ActiveWorkers(), 2);
    EXPECT_NE(GameManager::Instance()->Player(), nullptr);
}

TEST_F(FactoryLevelTest, UnlockZonesBringTheSecondStationsIntoTheChain) {
    StandOn("UnlockPartsStation2", 300);
    for (int i = 0; i < 10 * 60 && Roster()->PartsProducersList().size() < 2; ++i) Step();
    ASSERT_EQ(Roster()->PartsProducersList().size(), 2u) << "paid and unlocked";
    EXPECT_EQ(GameManager::Instance()->GoldManager()->NowMoney(), 0);

    StandOn("UnlockPackingStation2", 500);
    for (int i = 0; i < 10 * 60 && Roster()->PackageProducersList().size() < 2; ++i) Step();
    ASSERT_EQ(Roster()->PackageProducersList().size(), 2u);
    EXPECT_EQ(ActiveWorkers(), 3) << "the second table comes with its worker";

    // The new stations work: their parts and boxes move on.
    PartsProducer* parts2 = GameObject::Find("PartsStation2")->GetComponent<PartsProducer>();
    PackageProducer* table2 = GameObject::Find("PackingStation2")->GetComponent<PackageProducer>();
    for (int i = 0; i < 120 * 30 && (parts2->PartsMade() < 5 || table2->BoxesMade() < 1); ++i) Step(1, 1.0f / 30);
    EXPECT_GE(parts2->PartsMade(), 5);
    EXPECT_GE(table2->BoxesMade(), 1);
}
