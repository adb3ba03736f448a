// The HR station: the staff rebuilt from the roster at start, hires cloned
// from the upgraded template, staff upgrades reaching every helper, and the
// worker submenu of the real game interface.
#include "floor/collector.h"
#include "platform/nav/nav_mesh_agent.h"
#include "staff/helper.h"
#include "staff/hr.h"
#include "staff/worker_manager.h"
#include "staff/worker_move.h"
#include "upgrades/ui_target.h"
#include "upgrades/upgrade_ui.h"
#include "upgrades/upgrades_fixture.h"

using namespace engine;
using namespace upgrades_test;

namespace {

// The shipped helper: speeds 3.0, 3.4, 3.8, 4.2, 4.6, 5.0 (prices 150, 350, 800, 1500, 2600),
// capacity 3, 4, 5, 6, 8, 10 (the same prices).
class HRTest : public UpgradesTest {
protected:
    // A level entered through start-up with the roster (hiring prices `prices`), the
    // shipped HR station (its zone at (0, 0, 1.7)) and the template at (3, 0, 3).
    void LoadStation(const std::string& prices, int count = 0, int speedLevel = 0) {
        // The controller exists and is already in GamePrepare when the level loads, so the roster
        // and the station start in that state; play begins only in the last lines of this method.
        game = &MakeController();
        game->ChangeState(EGameState::GamePrepare);
        nlohmann::json rows = nlohmann::json::array();
        // One row per price, read by the number already hired. The last row is the end of the
        // table, not a place: [100, 250, 0] allows two hires, and a list of n prices n - 1.
        for (int p : nlohmann::json::parse(prices)) rows.push_back({{"goldForHire", p}});
        // "#tpl" and "#staff" point at the ids given to the template and the roster object in this
        // same list. The player starts at z = -8, out of the zone, so a test has to call EnterZone
        // before it reads labels or taps buttons.
        LoadLevel(R"({"name": "GameManager", "components": [{"type": "GameManager"}, {"type": "ProducerManager"}]},
            {"name": "Gold", "components": [{"type": "GoldManager"}]},
            {"name": "Ground", "tag": "Floor", "position": [0, -0.5, 0],
             "components": [{"type": "BoxCollider", "size": [60, 1, 60]}, {"type": "NavMeshSource", "kind": 0}]},
            {"prefab": "carrier", "name": "Player", "position": [0, 0, -8]},
            {"name": "Staff", "id": "staff", "components": [{"type": "WorkerManager", "workerDatasList": )" +
                  rows.dump() + R"(, "workerCount": )" + std::to_string(count) + R"(, "workerSpeedLevel": )" +
                  std::to_string(speedLevel) + R"(}]},
            {"prefab": "hr_station", "name": "HR", "position": [0, 0, 0],
             "overrides": {"HR": {"workerTemplate": "#tpl", "workerParent": "#staff"}}},
            {"prefab": "helper", "name": "Template", "id": "tpl", "position": [3, 0, 3],
             "overrides": {"Helper": {"isOriginHelper": true}}})");
        // The interface has to be there before the frames below run: with no UITarget in the scene
        // the station's panel never becomes ready, as the last test shows.
        LoadGameUi();
        Step(1, kDt);
        hr = Get<HR>("HR");
        target = FindObjectOfType<UITarget>();
        player = GameObject::Find("Player");
        game->ChangeState(EGameState::GamePlaying);
        Step(3, kDt);
    }
    // Moves the player straight onto the zone's centre; the one frame lets the station notice and
    // fill the panel.
    void EnterZone() {
        player->transform()->setPosition({0, 0, 1.7f});
        Step(1, kDt);
    }
    void LeaveZone() {
        player->transform()->setPosition({0, 0, -8});
        Step(1, kDt);
    }
    // Goes through `hr`, so it can be used only after LoadStation has set it.
    WorkerManager* Roster() const { return hr->WorkerManager(); }
    // A snapshot of the roster: a helper hired later is not in a list taken earlier, so take it
    // again after a purchase. Entries may be null.
    std::vector<Helper*> Helpers() const {
        std::vector<Helper*> out;
        for (const auto& ref : Roster()->HelpersList()) out.push_back(ref.get());
        return out;
    }

    // All four stay null until LoadStation fills them; a test that loads its own level must look
    // its objects up itself.
    GameController* game = nullptr;
    HR* hr = nullptr;
    UITarget* target = nullptr;
    GameObject* player = nullptr;
};

}  // namespace

TEST_F(HRTest, RebuildsTheRosterAtStartFromTheSceneValues) {
    LoadStation("[100, 200, 300, 400, 0]", 2, 1);
    GameObject* tpl = hr->workerTemplate.get();
    EXPECT_FALSE(tpl->activeSelf()) << "the template stays inactive";
    std::vector<Helper*> helpers = Helpers();
    ASSERT_EQ(helpers.size(), 2u);
    for (Helper* h : helpers) {
        ASSERT_NE(h, nullptr);
        EXPECT_FALSE(h->isOriginHelper);
        EXPECT_TRUE(h->gameObject()->activeInHierarchy());
        EXPECT_EQ(h->transform()->parent(), GameObject::Find("Staff")->transform());
        // Level 1 is the second entry of the speed table, hence 3.4 and not 3.0.
        EXPECT_EQ(h->WorkerMove()->MoveLevel(), 1);
        EXPECT_FLOAT_EQ(h->Agent()->speed(), 3.4f);
    }
    // Cloned where the template stands (they have had a few frames to set off).
    EXPECT_LT((helpers[0]->transform()->position() - tpl->transform()->position()).magnitude(), 0.5f);
    // Rows count from 0, so with two hired the next hire costs the third price.
    EXPECT_EQ(hr->RestGoldForHire, 300) << "row 2 of the hiring table";
    EXPECT_EQ(hr->RestGoldForSpeed, 350) << "the template's level-1 price";
    EnterZone();
    EXPECT_EQ(target->WorkerHire()->PriceText()->text, "300");
    EXPECT_EQ(target->WorkerSpeed()->PriceText()->text, "350");
}

TEST_F(HRTest, AHireAfterTwoSpeedPurchasesWalksAtLevelTwo) {
    LoadStation("[100, 200, 0]");
    // Exactly what the test spends, in order: speed to level 1 (150), to level 2 (350), the hire
    // (100), speed to level 3 (800). One wrong price would leave money over or block a tap.
    SetMoney(150 + 350 + 100 + 800);
    EnterZone();
    ASSERT_TRUE(target->BackgroundMenu()->activeInHierarchy());
    ASSERT_TRUE(target->WorkerUpgradeSubmenu()->activeInHierarchy());
    Tap(target->WorkerSpeed()->Button());
    Tap(target->WorkerSpeed()->Button());
    EXPECT_EQ(Roster()->WorkerSpeedLevel(), 2);
    EXPECT_TRUE(Helpers().empty()) << "a speed purchase with nobody hired changes only the template";
    EXPECT_EQ(hr->WorkerMove()->MoveLevel(), 2);

    Tap(target->WorkerHire()->Button());
    std::vector<Helper*> helpers = Helpers();
    ASSERT_EQ(helpers.size(), 1u);
    // The new clone gets one frame before its level and speed are read; the raise further down is
    // checked with no frame in between.
    Step(1, kDt);
    EXPECT_EQ(helpers[0]->WorkerMove()->MoveLevel(), 2);
    EXPECT_FLOAT_EQ(helpers[0]->Agent()->speed(), 3.8f);

    Tap(target->WorkerSpeed()->Button());
    EXPECT_EQ(helpers[0]->WorkerMove()->MoveLevel(), 3) << "raised together with the template";
    EXPECT_FLOAT_EQ(helpers[0]->Agent()->speed(), 4.2f);
    EXPECT_EQ(hr->WorkerMove()->MoveLevel(), 3);
    EXPECT_EQ(Money(), 0);
    EXPECT_EQ(target->WorkerSpeed()->PriceText()->text, "1500");
}

TEST_F(HRTest, CapacityPurchaseRaisesTheTemplateAndEveryHelper) {
    // Three rows with two already hired: the roster is full from the start, so the hire label
    // reads as max while capacity can still be bought.
    LoadStation("[0, 0, 0]", 2);
    SetMoney(150);
    EnterZone();
    Tap(target->WorkerCapacity()->Button());
    EXPECT_EQ(Roster()->WorkerCapacityLevel(), 1);
    EXPECT_EQ(hr->Collector()->CollectorLevel(), 1);
    // Capacity level 1 is the second entry of 3, 4, 5, 6, 8, 10.
    for (Helper* h : Helpers()) EXPECT_EQ(h->Collector()->MaxCountInHand(), 4);
    EXPECT_EQ(target->WorkerCapacity()->PriceText()->text, "350");
    // The label counts levels from 1, so stored level 1 shows as "Lv 2", followed by the capacity
    // now and after the next purchase.
    EXPECT_EQ(target->WorkerCapacity()->LevelText()->text, "Lv 2: 4->5");
    EXPECT_EQ(target->WorkerHire()->LevelText()->text, "Staff 2 max") << "a roster of two places";
    EXPECT_EQ(Money(), 0) << "the whole price of 150 is taken";
    // The next level costs 350, so the button locks right after the purchase, without leaving the
    // zone.
    EXPECT_TRUE(target->WorkerCapacity()->Mask()->activeSelf()) << "0 money left";
    EXPECT_FALSE(target->WorkerCapacity()->Button()->interactable);
}

TEST_F(HRTest, BuyingTheLastHireShowsMax) {
    LoadStation("[100, 250, 0]");
    SetMoney(350);
    EnterZone();
    Tap(target->WorkerHire()->Button());
    EXPECT_EQ(target->WorkerHire()->PriceText()->text, "250");
    Tap(target->WorkerHire()->Button());
    UpgradeUI* hire = target->WorkerHire();
    EXPECT_EQ(hire->PriceText()->text, "MAX");
    // A finished track has no mask, yet its button is off; a price out of reach has both the mask
    // and a button that is off.
    EXPECT_FALSE(hire->Mask()->activeSelf());
    EXPECT_FALSE(hire->Button()->interactable);
    EXPECT_TRUE(Roster()->IsFullWorker());
    EXPECT_EQ(Helpers().size(), 2u);
    EXPECT_EQ(Money(), 0);

    // Re-entering with money does not enable it again.
    LeaveZone();
    // More than any price in the table, so a button that stays off is off because the roster is
    // full, not for lack of money.
    SetMoney(1000);
    EnterZone();
    EXPECT_FALSE(hire->Button()->interactable);
    test_support::LogCapture logs;
    // Called directly, past the disabled button: the station itself refuses a full roster, returns
    // false and takes no money.
    EXPECT_FALSE(hr->HireNewWorker());
    EXPECT_TRUE(logs.Contains("<color=grey>没有更多的工人可以雇佣了</color>", LogType::Log));
    EXPECT_EQ(Money(), 1000);
}

TEST_F(HRTest, APriceThePlayerCannotPayMasksTheButton) {
    LoadStation("[100, 0]");
    // One short of the price of 100, the nearest amount that must still be refused.
    SetMoney(99);
    EnterZone();
    UpgradeUI* hire = target->WorkerHire();
    EXPECT_TRUE(hire->Mask()->activeSelf());
    EXPECT_FALSE(hire->Button()->interactable);
    EXPECT_EQ(hire->PriceText()->color, hr->notEnoughMoneyColor);
    // A tap on a button that is not interactable must neither hire nor take money.
    Tap(hire->Button());
    EXPECT_TRUE(Helpers().empty());
    EXPECT_EQ(Money(), 99);
    LeaveZone();
    EXPECT_FALSE(target->WorkerUpgradeSubmenu()->activeInHierarchy());
}

TEST_F(HRTest, NoPanelWithoutTheGameInterface) {
    // Capturing starts before the level loads, so lines logged while the station starts up are
    // caught too.
    test_support::LogCapture logs;
    game = &MakeController();
    // LoadGameUi is not called here, so the station finds no UITarget.
    LoadLevel(R"({"name": "GameManager", "components": [{"type": "GameManager"}]},
        {"name": "Staff", "components": [{"type": "WorkerManager", "workerDatasList": [{"goldForHire": 0}]}]},
        {"prefab": "hr_station", "name": "HR"})");
    game->ChangeState(EGameState::GamePlaying);
    Step(3, kDt);
    EXPECT_FALSE(Get<HR>("HR")->PanelReady());
    EXPECT_TRUE(HasLine(DebugLines(logs), "<color=green>-Debug- 重设UI失败</color>"));
    EXPECT_TRUE(logs.Contains("no UITarget"));
}
