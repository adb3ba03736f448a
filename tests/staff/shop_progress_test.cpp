// The shop a player built is there when they come back: the first level,
// entered through start-up with a saved shop in the record, is rebuilt
// before play begins (zones, stations at their levels, staff, guide, floor
// cash, prices, labels, the camera and the level goal), every purchase is
// saved at once, and a level opened by itself keeps nothing.
#include <fstream>
#include <iterator>

#include "data/game_saver_constant.h"
#include "data/save_file_store.h"
#include "feel/guide.h"
#include "floor/collector.h"
#include "floor/game_manager.h"
#include "factory/package_producer.h"
#include "factory/parts_producer.h"
#include "floor/player.h"
#include "floor/producer_manager.h"
#include "floor/washing_machine.h"
#include "flow/panel_fixture.h"
#include "platform/ui/text.h"
#include "player/camera_follow.h"
#include "player/player_move2.h"
#include "staff/helper.h"
#include "staff/hr.h"
#include "staff/shop_progress.h"
#include "staff/worker_manager.h"
#include "staff/worker_move.h"
#include "upgrades/director.h"
#include "upgrades/level_goal.h"
#include "upgrades/shop_view_distance.h"
#include "upgrades/ui_level_goal_label.h"
#include "upgrades/ui_target.h"
#include "upgrades/unlock_area.h"
#include "upgrades/upgrade_area.h"
#include "upgrades/upgrade_ui.h"

using namespace engine;
using namespace panel_test;

namespace {

constexpr int32_t kLaundry = 3010101;

UnlockArea* Zone(const std::string& name) {
    for (UnlockArea* z : FindObjectsOfType<UnlockArea>(true))
        if (z->transform()->parent()->gameObject()->name() == name) return z;
    return nullptr;
}

GameObject* Object(const std::string& name) {
    for (Transform* t : FindObjectsOfType<Transform>(true))
        if (t->gameObject()->name() == name && !t->parent()) return t->gameObject();
    return nullptr;
}

PlayerMove2* Mover() { return dynamic_cast<PlayerMove2*>(GameManager::Instance()->Player()->PlayerMoveComponent()); }
Collector* PlayerCollector() { return GameManager::Instance()->Player()->Collector(); }
WorkerManager* Roster() { return GameManager::Instance()->WorkerManager(); }
std::vector<WashingMachine*> Machines() {
    std::vector<WashingMachine*> out;
    for (const auto& ref : GameManager::Instance()->ProducerManager()->WashingMachinesList())
        if (ref) out.push_back(ref.get());
    return out;
}

std::string SlotText() {
    std::ifstream in(SaveFileStore::SlotPath(GameSaverConstant::g_identifier), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

ObjPlayer SavedRecord() {
    std::optional<ObjPlayer> slot = SaveFileStore::Load<ObjPlayer>(GameSaverConstant::g_identifier);
    return slot ? *slot : ObjPlayer();
}

class ShopProgressTest : public PanelTest {
protected:
    // The shop after three zones (the back machine, the third machine, the
    // director), 400 paid into the decoration, upgrades bought at both
    // stations, two helpers, the loop learned and 50 lying on the floor.
    static ObjShop GrownShop() {
        ObjShop shop;
        shop.levelID = kLaundry;
        shop.zones = {{"UnlockWashingMachineBack", 300, true},
                      {"UnlockWashingMachine3", 600, true},
                      {"UnlockDirectorStation", 1000, true},
                      {"UnlockDecoration", 400, false}};
        shop.upgrades = {{"playerSpeed", 2}, {"playerCapacity", 1}, {"washingSpeed", 2}, {"staffSpeed", 1},
                         {"staffCapacity", 1}};
        shop.staffHired = 2;
        shop.guideLearned = {"DropOff", "Machine", "MachineOutput", "PickUp", "Cash"};
        shop.floorCash = 50;
        return shop;
    }
    void SaveShop(const ObjShop& shop, int coins) {
        ObjPlayer& record = GameSaver::Instance().Record();
        record.shops = {shop};
        record.bag.GetItem(2010101)->count = coins;
        GameSaver::Instance().Save();
        GameSaver::Instance().ResetForTesting();  // the next run loads it from the slots
    }
    void Play() {
        Tap("startBtn");
        ASSERT_TRUE(StepUntil([] { return State() == EGameState::GamePlaying; }));
        Step(3);  // the stations find their panel
    }
};

TEST_F(ShopProgressTest, TheSavedShopIsRebuiltBeforePlay) {
    SaveShop(GrownShop(), 120);
    StartGame();
    ASSERT_EQ(State(), EGameState::GamePrepare);

    // Zones: bought ones gone with what they bring in play, no sparkle; the next one asks for the rest.
    for (const char* name : {"UnlockWashingMachineBack", "UnlockWashingMachine3", "UnlockDirectorStation"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(Zone(name), nullptr);
        EXPECT_FALSE(Zone(name)->gameObject()->activeSelf());
        for (const auto& burst : Zone(name)->particleObjList) EXPECT_FALSE(burst->activeSelf());
    }
    for (const char* name : {"WashingMachineBack", "WashingMachine3", "DirectorStation"})
        EXPECT_TRUE(Object(name)->activeInHierarchy()) << name;
    UnlockArea* decoration = Zone("UnlockDecoration");
    EXPECT_TRUE(decoration->gameObject()->activeInHierarchy());
    const int rest = decoration->GoldForUnlock() - 400;  // 400 paid in, saved
    EXPECT_GT(rest, 0);
    EXPECT_EQ(decoration->RestGoldForUnlock, rest);
    EXPECT_EQ(decoration->upgradeArea->PriceText()->text, std::to_string(rest));
    EXPECT_FALSE(Zone("UnlockDropOffCounter2")->gameObject()->activeInHierarchy()) << "not in sight yet";
    const LevelGoal* goal = FindObjectOfType<LevelGoal>();
    EXPECT_EQ(goal->BoughtCount(), 3);
    const auto* view = FindObjectOfType<ShopViewDistance>();
    EXPECT_FLOAT_EQ(FindObjectOfType<CameraFollow>()->CurrentDistance(), view->DistanceFor(3))
        << "the view stands where three zones put it from its first frame";

    // Stations at their levels, prices following them.
    EXPECT_EQ(Mover()->MoveLevel(), 2);
    EXPECT_EQ(PlayerCollector()->CollectorLevel(), 1);
    ASSERT_EQ(Machines().size(), 3u);
    for (WashingMachine* m : Machines()) EXPECT_EQ(m->NowLevel(), 2) << m->name();
    const Director* director = FindObjectOfType<Director>();
    ASSERT_NE(director, nullptr);
    EXPECT_EQ(director->RestGoldForSpeed, Mover()->GoldForUpgrade());
    EXPECT_EQ(director->RestGoldForCapacity, PlayerCollector()->GoldForUpdate());
    EXPECT_EQ(director->RestGoldForWashing, Machines().front()->GoldForUpdate());

    // Staff: two helpers at level 1, cloned and working; the hire price is the third's.
    const HR* hr = FindObjectOfType<HR>();
    EXPECT_EQ(Roster()->WorkerCount(), 2);
    ASSERT_EQ(Roster()->HelpersList().size(), 2u);
    for (const auto& h : Roster()->HelpersList()) {
        EXPECT_TRUE(h->gameObject()->activeInHierarchy());
        EXPECT_EQ(h->GetComponent<WorkerMove>()->MoveLevel(), hr->WorkerMove()->MoveLevel());
        EXPECT_EQ(h->GetComponent<Collector>()->CollectorLevel(), hr->Collector()->CollectorLevel());
    }
    EXPECT_EQ(Roster()->WorkerSpeedLevel(), 1);
    EXPECT_EQ(Roster()->WorkerCapacityLevel(), 1);
    EXPECT_EQ(hr->RestGoldForHire, Roster()->workerDatasList[2].goldForHire);
    EXPECT_EQ(hr->RestGoldForSpeed, hr->WorkerMove()->GoldForUpgrade());

    // The floor cash credited once, the guide not teaching the loop again.
    EXPECT_EQ(Coin().count, 170);
    EXPECT_EQ(GameSaver::Instance().Record().FindShop(kLaundry)->floorCash, 0);
    EXPECT_FALSE(FindObjectOfType<Guide>()->Fade().Shown());

    // In play the panels read the levels: the prices, MAX where the table ends.
    ASSERT_NO_FATAL_FAILURE(Play());
    const UITarget* target = FindObjectOfType<UITarget>(true);
    EXPECT_EQ(target->WorkerHire()->PriceText()->text, std::to_string(hr->RestGoldForHire));
    EXPECT_EQ(target->WashingSpeed()->PriceText()->text,
              Machines().front()->IsFullLevel() ? "MAX" : std::to_string(director->RestGoldForWashing));
    EXPECT_TRUE(FindObjectOfType<UILevelGoalLabel>()->label->text.ends_with(" 3/9"))
        << FindObjectOfType<UILevelGoalLabel>()->label->text;
}

// The factory's stations share the director's third track: all of them come
// back at the saved level, the director asking the price of the next one.
TEST_F(ShopProgressTest, TheFactorysStationsComeBackAtTheirSavedLevel) {
    ObjShop shop;
    shop.levelID = 3010102;
    shop.zones = {{"UnlockPartsStation2", 100, true}, {"UnlockHRStation", 300, true},
                  {"UnlockPackingStation2", 600, true}, {"UnlockTruck2", 1000, true},
                  {"UnlockDirectorStation", 1400, true}};
    shop.upgrades = {{"washingSpeed", 3}};
    GameSaver::Instance().Record().levels.currentLevelID = 3010102;
    SaveShop(shop, 0);
    StartGame();
    Play();
    ProducerManager* roster = GameManager::Instance()->ProducerManager();
    std::vector<Producer*> stations;
    for (const auto& p : roster->PartsProducersList()) stations.push_back(p.get());
    for (const auto& p : roster->PackageProducersList()) stations.push_back(p.get());
    ASSERT_EQ(stations.size(), 4u);
    for (Producer* p : stations) EXPECT_EQ(p->NowLevel(), 3) << p->gameObject()->name();
    const Director* director = FindObjectOfType<Director>();
    ASSERT_NE(director, nullptr);
    EXPECT_EQ(director->RestGoldForWashing, stations.front()->GoldForUpdate());
    EXPECT_GT(director->RestGoldForWashing, 0);
}

TEST_F(ShopProgressTest, SavedLevelsPastTheScenesTablesAreHeldWithinThem) {
    ObjShop shop;
    shop.levelID = kLaundry;
    shop.upgrades = {{"playerSpeed", 99}, {"washingSpeed", 99}, {"staffSpeed", 99}, {"staffCapacity", -4}};
    shop.staffHired = 1000;
    shop.zones = {{"NoSuchZone", 10, true}, {"UnlockWashingMachineBack", 99999, false}};
    SaveShop(shop, 0);
    test_support::LogCapture logs;
    StartGame();
    EXPECT_EQ(Mover()->MoveLevel(), Mover()->MaxLevel());
    for (WashingMachine* m : Machines()) EXPECT_TRUE(m->IsFullLevel());
    EXPECT_TRUE(FindObjectOfType<HR>()->IsFullSpeed());
    EXPECT_EQ(Roster()->WorkerCapacityLevel(), 0);
    EXPECT_TRUE(Roster()->IsFullWorker());
    EXPECT_EQ(Roster()->HelpersList().size(), static_cast<size_t>(Roster()->MaxWorkerCount()));
    EXPECT_EQ(Zone("UnlockWashingMachineBack")->RestGoldForUnlock, 0) << "paid in full: one money buys it";
    EXPECT_TRUE(Zone("UnlockWashingMachineBack")->gameObject()->activeSelf());
    EXPECT_EQ(logs.Count(LogType::Error), 0) << "nothing is upgraded past its table";

    ASSERT_NO_FATAL_FAILURE(Play());
    const UITarget* target = FindObjectOfType<UITarget>(true);
    EXPECT_EQ(target->WorkerSpeed()->PriceText()->text, "MAX");
    EXPECT_EQ(target->WorkerHire()->PriceText()->text, "MAX");
    EXPECT_NE(target->WorkerCapacity()->PriceText()->text, "MAX") << "a level below 0 buys nothing";
}

// Each purchase writes both slots in the frame it is made, with the coins it
// cost; frames without one write nothing.
TEST_F(ShopProgressTest, EveryPurchaseIsSavedAtOnce) {
    StartGame();
    ASSERT_NO_FATAL_FAILURE(Play());
    Step(2);
    const std::string before = SlotText();
    Step(30);
    EXPECT_EQ(SlotText(), before) << "no purchase, no save";

    struct Purchase {
        const char* what;
        void (*buy)();
        bool (*saved)(const ObjShop&);
    };
    const Purchase purchases[] = {
        {"a zone",
         [] {
             Zone("UnlockWashingMachineBack")->RestGoldForUnlock = 0;
             Zone("UnlockWashingMachineBack")->Unlock();
         },
         [](const ObjShop& s) { return s.Zone("UnlockWashingMachineBack") && s.Zone("UnlockWashingMachineBack")->bought; }},
        {"a hire", [] { FindObjectOfType<HR>()->HireNewWorker(); }, [](const ObjShop& s) { return s.staffHired == 1; }},
        {"a staff upgrade", [] { FindObjectOfType<HR>()->UpgradeWorkerSpeed(); },
         [](const ObjShop& s) { return s.Level("staffSpeed") == 1; }},
        {"a player upgrade", [] { PlayerCollector()->Upgrade(); },
         [](const ObjShop& s) { return s.Level("playerCapacity") == 1; }},
    };
    for (const Purchase& p : purchases) {
        SCOPED_TRACE(p.what);
        Coin().Reduce(10);
        p.buy();
        Step();
        const ObjPlayer saved = SavedRecord();
        const ObjShop* shop = saved.FindShop(kLaundry);
        ASSERT_NE(shop, nullptr);
        EXPECT_TRUE(p.saved(*shop));
        EXPECT_EQ(saved.bag.GetItem(2010101)->count, Coin().count) << "with the coins it cost";
    }
}

// A save made anywhere else in the frame of a purchase (the station's own,
// the zone's) already holds the purchase beside the coins it took.
TEST_F(ShopProgressTest, ASaveInTheMiddleOfAFrameHoldsThePurchaseMadeBeforeIt) {
    StartGame();
    ASSERT_NO_FATAL_FAILURE(Play());
    Coin().Add(300);
    Coin().Reduce(150);
    FindObjectOfType<HR>()->HireNewWorker();
    GameSaver::Instance().Save();
    const ObjPlayer saved = SavedRecord();
    ASSERT_NE(saved.FindShop(kLaundry), nullptr);
    EXPECT_EQ(saved.FindShop(kLaundry)->staffHired, 1);
    EXPECT_EQ(saved.bag.GetItem(2010101)->count, Coin().count);
}

// The record is written every frame but worked out again only on a change:
// a change on either side, after frames that changed nothing, still shows
// in the next frame's record.
TEST_F(ShopProgressTest, TheRecordFollowsChangesAfterFramesThatChangedNothing) {
    StartGame();
    ASSERT_NO_FATAL_FAILURE(Play());
    Step(5);
    ObjShop* shop = GameSaver::Instance().Record().FindShop(kLaundry);
    ASSERT_NE(shop, nullptr);
    UnlockArea* back = Zone("UnlockWashingMachineBack");
    ASSERT_TRUE(back->gameObject()->activeInHierarchy());
    ASSERT_EQ(shop->Zone("UnlockWashingMachineBack"), nullptr) << "nothing paid in yet";

    struct Change {
        const char* what;
        void (*make)(ObjShop&);
        bool (*written)(const ObjShop&);
    };
    const Change changes[] = {
        {"money paid into a zone in sight",
         [](ObjShop&) { Zone("UnlockWashingMachineBack")->RestGoldForUnlock -= 10; },
         [](const ObjShop& s) {
             const ObjShopZone* z = s.Zone("UnlockWashingMachineBack");
             return z && z->paid == 10 && !z->bought;
         }},
        {"the record's entry of a zone in sight changed by someone else",
         [](ObjShop& s) { s.zones.front().paid = 77; },
         [](const ObjShop& s) { return s.zones.size() == 1 && s.zones.front().paid == 10; }},
        {"the record's list emptied",
         [](ObjShop& s) { s.zones.clear(); },
         [](const ObjShop& s) {
             const ObjShopZone* z = s.Zone("UnlockWashingMachineBack");
             return z && z->paid == 10;
         }},
        {"a zone bought",
         [](ObjShop&) {
             Zone("UnlockWashingMachineBack")->RestGoldForUnlock = 0;
             Zone("UnlockWashingMachineBack")->Unlock();
         },
         [](const ObjShop& s) { return s.Zone("UnlockWashingMachineBack") && s.Zone("UnlockWashingMachineBack")->bought; }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        Step(3);  // frames that change nothing
        c.make(*shop);
        Step();
        EXPECT_TRUE(c.written(*shop));
    }
}

TEST_F(ShopProgressTest, ALevelOpenedByItselfKeepsNothing) {
    ASSERT_TRUE(SceneManager::LoadScene("Level_3010101").isLoaded());
    Step(5);
    Zone("UnlockWashingMachineBack")->Unlock();
    Step(2);
    EXPECT_FALSE(GameSaver::Instance().AlreadyLoaded()) << "the record is never touched";
    EXPECT_FALSE(std::filesystem::exists(SaveFileStore::SlotPath(GameSaverConstant::g_identifier)));
}

}  // namespace
