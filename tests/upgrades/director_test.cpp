// The director station: its panel found in the real game interface once
// play begins, opened by the zone, and the three purchases reaching the
// real player mover, collector and washing machines.
#include <filesystem>

#include "floor/collector.h"
#include "floor/player.h"
#include "floor/washing_machine.h"
#include "player/player_move2.h"
#include "upgrades/director.h"
#include "upgrades/ui_target.h"
#include "upgrades/upgrade_ui.h"
#include "upgrades_fixture.h"

using namespace engine;
using namespace upgrades_test;

namespace {

// Compared exactly with the price text's colour: a price the player cannot pay must read this, one
// they can pay plain white.
const Color kNotEnough{1.0f, 0.55f, 0.5f, 1};  // the station prefab's colour

// Washing machine rows with one price list: (interval, price) per level.
std::string MachineRows(int price0, int price1) {
    // `price0` buys the step from level 0 to 1 and `price1` the step from 1 to 2; the last row has
    // nothing after it, so its price is 0. The tests' expected texts and intervals, such as
    // "2.5s->2.0s", come from these rows, so change both together.
    return R"([{"level": 0, "produceInterval": 2.5, "goldForUpdate": )" + std::to_string(price0) +
           R"(, "maxInputAreaCount": 6, "maxOutputAreaCount": 6},
               {"level": 1, "produceInterval": 2.0, "goldForUpdate": )" + std::to_string(price1) +
           R"(, "maxInputAreaCount": 8, "maxOutputAreaCount": 8},
               {"level": 2, "produceInterval": 1.5, "goldForUpdate": 0, "maxInputAreaCount": 10, "maxOutputAreaCount": 10}])";
}

// A test calls LoadStation, then Play, then SetMoney, and only then EnterZone, because the buttons
// are judged against the money when the player enters the zone. The pointers below are null until
// LoadStation has run, and the helpers use them unchecked.
class DirectorTest : public UpgradesTest {
protected:
    // A level entered through start-up: the shipped player (speed 4.5, 5.0,
    // 5.5, 6.0, 6.5, 7.0 at 100, 250, 600, 1200, 2200, MAX; capacity 4, 5, 6,
    // 8, 11, 14 at the same prices), two machines (washing 200, 500, MAX
    // on the first; other prices on the second) and the station, its zone at
    // (6, 0, 0). With `withUi`, GameUI is loaded beside it.
    void LoadStation(bool withUi = true) {
        // The controller is put into GamePrepare before the level loads, so the station comes up
        // while play has not begun. That lets a test look at it before Play.
        game = &MakeController();
        game->ChangeState(EGameState::GamePrepare);
        // The ground box is 1 high and centred at y = -0.5, so its top is at y = 0, the height
        // PlayerTo uses. The two machines differ in price so that a test can tell whose price is
        // charged.
        LoadLevel(R"({"name": "GameManager", "components": [{"type": "GameManager"}, {"type": "ProducerManager"}]},
            {"name": "Gold", "components": [{"type": "GoldManager"}]},
            {"name": "Ground", "tag": "Floor", "position": [0, -0.5, 0],
             "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]},
            {"prefab": "carrier", "name": "Player", "position": [0, 0, 0]},
            {"prefab": "washing_machine", "name": "MachineA", "position": [-4, 0, 8],
             "overrides": {"WashingMachine": {"producerDatasList": )" + MachineRows(200, 500) + R"(}}},
            {"prefab": "washing_machine", "name": "MachineB", "position": [4, 0, 8],
             "overrides": {"WashingMachine": {"producerDatasList": )" + MachineRows(999, 999) + R"(}}},
            {"prefab": "director_station", "name": "Director", "position": [6, 0, 0]})");
        // Without the interface `target` stays null, so such a test must not call PanelShown or
        // read a button.
        if (withUi) LoadGameUi();
        Step(1, kDt);
        director = Get<Director>("Director");
        target = FindObjectOfType<UITarget>();
        player = GameObject::Find("Player");
    }
    // Play begins; the lookup takes its frame.
    void Play() {
        game->ChangeState(EGameState::GamePlaying);
        Step(3, kDt);
    }
    void PlayerTo(float x, float z) {
        // The player is placed there directly instead of walking; the one step afterwards lets the
        // zone notice before the caller looks.
        player->transform()->setPosition({x, 0, z});
        Step(1, kDt);
    }
    // (6, 0) is where LoadStation puts the station; LeaveZone goes back to the player's starting
    // point.
    void EnterZone() { PlayerTo(6, 0); }
    void LeaveZone() { PlayerTo(0, 0); }
    bool PanelShown() const {
        return target->BackgroundMenu()->activeInHierarchy() && target->PlayerUpgradeSubmenu()->activeInHierarchy();
    }
    PlayerMove2* Mover() const { return player->GetComponent<PlayerMove2>(); }
    Collector* Hands() const { return player->GetComponent<Collector>(); }
    static WashingMachine* Machine(const char* name) { return Get<WashingMachine>(name); }

    // The state of one button as the player sees it.
    struct Shown {
        // A copy taken at one moment: after a purchase or a new entry, call Look again.
        std::string label;
        bool interactable;
        bool mask;
        Color color;
    };
    static Shown Look(UpgradeUI* ui) {
        return {ui->PriceText()->text, ui->Button()->interactable, ui->Mask()->activeSelf(), ui->PriceText()->color};
    }

    GameController* game = nullptr;
    Director* director = nullptr;
    UITarget* target = nullptr;
    GameObject* player = nullptr;
};

TEST_F(DirectorTest, FindsThePanelOncePlayBeginsAndOpensItOnlyWhileThePlayerStandsInTheZone) {
    // Capturing starts before the level loads, so the check below that no lookup line was logged
    // covers loading as well as the visit before play.
    test_support::LogCapture logs;
    LoadStation();
    ASSERT_NE(target, nullptr);
    EnterZone();
    EXPECT_FALSE(PanelShown()) << "no panel before play";
    LeaveZone();
    EXPECT_FALSE(HasLine(DebugLines(logs), "<color=green>-Debug- 重设UI</color>"));

    Play();
    std::vector<std::string> lines = DebugLines(logs);
    EXPECT_TRUE(HasLine(lines, "<color=green>-Debug- 重设UI</color>"));
    EXPECT_TRUE(HasLine(lines, "<color=green>-Debug- 重设UI成功</color>"));
    EXPECT_TRUE(director->IsPanelReady());
    // The same object, not just an equal one: the station must hold the button of the loaded
    // interface.
    EXPECT_EQ(director->upgradeSpeedUI.get(), target->PlayerSpeed());
    EXPECT_FALSE(PanelShown());

    EnterZone();
    EXPECT_TRUE(PanelShown());
    EXPECT_FALSE(target->WorkerUpgradeSubmenu()->activeInHierarchy()) << "the HR station's submenu stays shut";
    EXPECT_EQ(Look(target->PlayerSpeed()).label, "100");
    EXPECT_EQ(Look(target->PlayerCapacity()).label, "100");
    EXPECT_EQ(Look(target->WashingSpeed()).label, "200");
    LeaveZone();
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(logs.Count(LogType::Error), 0);
}

TEST_F(DirectorTest, WithoutAUITargetTheStationReportsTheFailureAndNeverOpens) {
    test_support::LogCapture logs;
    LoadStation(/*withUi=*/false);
    Play();
    // The error line, then the failure line.
    int errorAt = -1, failedAt = -1;
    // `errorAt` keeps the first matching error and `failedAt` the last failure line. Should the
    // failure line be absent, `failedAt` stays -1 and the order check below fails too, since
    // `errorAt` is at least 0 by then.
    for (int i = 0; i < static_cast<int>(logs.lines.size()); ++i) {
        const auto& [type, text] = logs.lines[i];
        if (type == LogType::Error && text.find("UITarget") != std::string::npos && errorAt < 0) errorAt = i;
        if (test_support::WithoutStamp(text) == "<color=green>-Debug- 重设UI失败</color>") failedAt = i;
    }
    ASSERT_GE(errorAt, 0);
    EXPECT_GT(failedAt, errorAt);
    EXPECT_FALSE(HasLine(DebugLines(logs), "<color=green>-Debug- 重设UI成功</color>"));
    EXPECT_FALSE(director->IsPanelReady());

    // More than any single upgrade costs, so unchanged money after 120 steps in the zone cannot be
    // put down to a lack of it.
    SetMoney(5000);
    EnterZone();
    Step(120, kDt);
    EXPECT_EQ(Money(), 5000);
    EXPECT_EQ(Mover()->MoveLevel(), 0);
}

TEST_F(DirectorTest, ExactlyThePriceBuysAndShowsTheNextPrice) {
    LoadStation();
    Play();
    SetMoney(100);
    EnterZone();
    Shown speed = Look(target->PlayerSpeed());
    EXPECT_TRUE(speed.interactable);
    EXPECT_FALSE(speed.mask);
    EXPECT_EQ(speed.color, Color::white());
    // What the next level gives, beside the price.
    EXPECT_EQ(target->PlayerSpeed()->LevelText()->text, "Lv 1: 4.5->5.0");
    // The text counts levels from 1, the code from 0: "Lv 1" goes with level 0, and after the
    // purchase "Lv 2" with level 1.
    EXPECT_EQ(target->PlayerCapacity()->LevelText()->text, "Lv 1: 4->5");
    EXPECT_EQ(target->WashingSpeed()->LevelText()->text, "Lv 1: 2.5s->2.0s");

    Tap(target->PlayerSpeed()->Button());
    EXPECT_EQ(target->PlayerSpeed()->LevelText()->text, "Lv 2: 5.0->5.5");
    EXPECT_EQ(Money(), 0);
    EXPECT_EQ(Mover()->MoveLevel(), 1);
    EXPECT_FLOAT_EQ(Mover()->MoveSpeed(), 5.0f);
    EXPECT_EQ(director->RestGoldForSpeed, 250);
    speed = Look(target->PlayerSpeed());
    EXPECT_EQ(speed.label, "250");
    EXPECT_FALSE(speed.interactable) << "checked again after the purchase";
    EXPECT_TRUE(speed.mask);
    EXPECT_EQ(speed.color, kNotEnough);
}

// Phones stop apps without warning: a purchase reaches the slot at once.
TEST_F(DirectorTest, APurchaseIsSavedAtOnce) {
    GameSaver::Instance().Load();
    LoadStation();
    Play();
    SetMoney(100);
    EnterZone();
    const std::filesystem::path slot = root_ / "data" / "SaveData_1";
    // Loading or entering may already have written the slot. With it removed, and still absent
    // after a plain step, its return can only come from the tap. Removing a file that does not
    // exist is no error.
    std::filesystem::remove(slot);
    Step();
    ASSERT_FALSE(std::filesystem::exists(slot)) << "nothing else saves meanwhile";
    Tap(target->PlayerSpeed()->Button());
    // Checked first, so that a tap that bought nothing is not mistaken for a purchase that was not
    // saved.
    ASSERT_EQ(Mover()->MoveLevel(), 1);
    EXPECT_TRUE(std::filesystem::exists(slot)) << "the purchase saved the record";
}

TEST_F(DirectorTest, OneLessThanThePriceShowsTheMaskAndTheButtonIgnoresTaps) {
    LoadStation();
    Play();
    SetMoney(99);
    EnterZone();
    Shown capacity = Look(target->PlayerCapacity());
    EXPECT_EQ(capacity.color, kNotEnough);
    EXPECT_TRUE(capacity.mask);
    EXPECT_FALSE(capacity.interactable);
    Tap(target->PlayerCapacity()->Button());
    EXPECT_EQ(Money(), 99);
    EXPECT_EQ(Hands()->CollectorLevel(), 0);
}

TEST_F(DirectorTest, TheLastLevelReadsMaxWithTheButtonDisabledAndNoMask) {
    test_support::LogCapture logs;
    LoadStation();
    Play();
    SetMoney(5000);
    EnterZone();
    // The five prices add up to 4350, which leaves 650 of the 5000. Before the last purchase 2850
    // remain, enough for 2200, so no tap fails for lack of money.
    for (int price : {100, 250, 600, 1200, 2200}) {
        EXPECT_EQ(Look(target->PlayerSpeed()).label, std::to_string(price));
        Tap(target->PlayerSpeed()->Button());
    }
    EXPECT_EQ(Money(), 650);
    EXPECT_TRUE(Mover()->IsFullLevel());
    Shown speed = Look(target->PlayerSpeed());
    EXPECT_EQ(speed.label, "MAX");
    EXPECT_FALSE(speed.interactable);
    EXPECT_FALSE(speed.mask);
    EXPECT_EQ(target->PlayerSpeed()->LevelText()->text, "Lv 6: 7.0 max");

    Tap(target->PlayerSpeed()->Button());
    EXPECT_EQ(Money(), 650);
    // Calling the station directly goes round the disabled button: the upgrade itself must refuse
    // at the last level, not just the interface.
    EXPECT_FALSE(director->UpgradePlayerSpeed());
    EXPECT_TRUE(HasLine(DebugLines(logs), "<color=grey>玩家速度已经满级了</color>"));

    // Entering judges the buttons afresh, and 650 is still in hand; a full upgrade must not be
    // opened again by that.
    LeaveZone();
    EnterZone();
    speed = Look(target->PlayerSpeed());
    EXPECT_EQ(speed.label, "MAX");
    EXPECT_FALSE(speed.interactable) << "entering again keeps a full upgrade shut";
    EXPECT_FALSE(speed.mask);
}

TEST_F(DirectorTest, MoneyCollectedWhileThePanelIsOpenEnablesNothingUntilTheNextEntry) {
    LoadStation();
    Play();
    SetMoney(50);
    EnterZone();
    ASSERT_FALSE(Look(target->PlayerCapacity()).interactable);
    SetMoney(1000);
    // Several frames pass, so a button that followed the money from frame to frame would show up
    // here.
    Step(10, kDt);
    EXPECT_FALSE(Look(target->PlayerCapacity()).interactable);
    Tap(target->PlayerCapacity()->Button());
    EXPECT_EQ(Money(), 1000);

    LeaveZone();
    EnterZone();
    EXPECT_TRUE(Look(target->PlayerCapacity()).interactable);
    Tap(target->PlayerCapacity()->Button());
    EXPECT_EQ(Money(), 900);
    EXPECT_EQ(Hands()->CollectorLevel(), 1);
    EXPECT_EQ(Hands()->MaxCountInHand(), 5);
}

TEST_F(DirectorTest, AWashingUpgradeRaisesEveryMachineAtTheFirstMachinesPrice) {
    test_support::LogCapture logs;
    LoadStation();
    Play();
    // Exactly the first machine's price and far below the second's 999. A balance of 0 afterwards
    // shows that one payment covered both machines.
    SetMoney(200);
    EnterZone();
    EXPECT_EQ(Look(target->WashingSpeed()).label, "200");
    Tap(target->WashingSpeed()->Button());
    EXPECT_EQ(Money(), 0);
    for (const char* name : {"MachineA", "MachineB"}) {
        EXPECT_EQ(Machine(name)->NowLevel(), 1) << name;
        EXPECT_FLOAT_EQ(Machine(name)->ProduceInterval(), 2.0f) << name;
    }
    // The next price again comes from the first machine's list; the second's would give 999.
    EXPECT_EQ(director->RestGoldForWashing, 500);
    EXPECT_EQ(Look(target->WashingSpeed()).label, "500");
    EXPECT_TRUE(HasLine(DebugLines(logs), "<color=orange>升级洗衣机速度</color>"));
}

}  // namespace
