// The money: local counter and label, the record's coin item, refusals, saturation, the flying icon.
#include <climits>
#include <filesystem>

#include "collector_fixture.h"
#include "data/game_consts.h"
#include "data/game_saver.h"
#include "floor/coin_book.h"
#include "floor/game_manager.h"
#include "floor/gold_manager.h"
#include "flow/event_manager.h"
#include "platform/ui/text.h"

using namespace engine;
using carry_test::FloorTest;

namespace {

// Checks the GoldManager in its two modes: with a counter of its own shown on a label, and in
// start-up mode, where the money is the coin item of the saved record and changes are announced as
// events. LoadMoney selects the mode, prepares the record when needed, builds the scene and fills
// gold and label, so each scene test calls it before anything else. Credits arrive through
// AddBundleMoney, StartDoCash or a collected cash item, either at once or when a flying icon
// reaches the counter. CoinBook keeps a separate total of what was credited.
class MoneyTest : public FloorTest {
public:
    // The record is completed from the built tables (loaded once per process).
    MoneyTest() {
        // copy_file does not create missing parent directories, so the target directory has to
        // exist before the tables are copied.
        std::filesystem::create_directories(root_ / "Data");
        for (const char* table : {"LEVEL", "ITEMS"})
            std::filesystem::copy_file(std::filesystem::path(LAUNDRY_ASSETS_DIR) / "Data" / table,
                                       root_ / "Data" / table,
                                       std::filesystem::copy_options::overwrite_existing);
    }
    // LoadMoney replaces the static detector, and that change would otherwise carry over into
    // later tests.
    ~MoneyTest() override { GameManager::StartGameDetector = &GameManager::GameControllerExists; }

    // A registry, a money manager with its label and a flying-icon set-up under a canvas.
    void LoadMoney(const std::string& goldFields, bool startUp = false) {
        // The mode has to be chosen before the scene loads, since the tests read it straight after
        // loading. The unary plus turns both lambdas into plain function pointers, which gives the
        // two branches one type.
        GameManager::StartGameDetector = startUp ? +[] { return true; } : +[] { return false; };
        if (startUp) {
            // The record is reset first so that coins left by an earlier load cannot leak in. The
            // count of 100 differs from the nowMoney values used in the scenes, which shows where
            // the money was read from.
            GameSaver::Instance().ResetForTesting();
            ObjPlayer& record = GameSaver::Instance().Record();
            ASSERT_NE(record.bag.GetItem(GameConsts::Coin), nullptr);
            record.bag.GetItem(GameConsts::Coin)->count = 100;
        }
        // goldFields is pasted between a comma and the closing brace, so it must contain at least
        // one field and no trailing comma.
        LoadFloor(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                        {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
                        {"name": "Icon", "active": false, "components": [{"type": "RectTransform", "anchoredPosition": [0, 0]}]},
                        {"name": "Mid", "components": [{"type": "RectTransform", "anchoredPosition": [100, 200]}]},
                        {"name": "End", "components": [{"type": "RectTransform", "anchoredPosition": [400, 900]}]}]},
                     {"name": "Gold", "components": [{"type": "GoldManager", "moneyText": "Canvas/Label",
                        "startTransform": "Canvas/Icon", "midTransform": "Canvas/Mid", "endTransfrom": "Canvas/End", )" +
                  goldFields + "}]}");
        gold = Get<GoldManager>("Gold");
        label = Get<Text>("Label");
    }
    GoldManager* gold = nullptr;
    Text* label = nullptr;
};

TEST_F(MoneyTest, ThreeBundlesOfFiveCreditFifteenAtOnceAndTheLabelFollows) {
    LoadMoney(R"("cashValue": 5, "nowMoney": 7)");
    EXPECT_FALSE(gold->IsStartUpMode());
    EXPECT_EQ(label->text, "$ 7");
    for (int i = 0; i < 3; ++i) {
        GameObject* cash = CarryStation::MakeItem(ECollectableItemType::Money, 0.0f, "Cash");
        // Without useFlyMoney the credit is made inside this call, so no Step is needed: 7 + 3 x 5
        // = 22.
        cash->GetComponent<CollectableItem>()->OnMoneyCollected();
    }
    EXPECT_EQ(gold->NowMoney(), 22);
    EXPECT_EQ(label->text, "$ 22");
    gold->SetNowMoney(3);
    EXPECT_EQ(label->text, "$ 3");
    EXPECT_TRUE(label->enabled());
}

TEST_F(MoneyTest, WithTheFlyingIconEachCreditComesWhenItsIconArrives) {
    // The random offset displaces the mid point but not the leg times, so the arrival frames below
    // can be checked despite it.
    LoadMoney(R"("cashValue": 5, "useFlyMoney": true, "flyToMidTime": 0.3, "flyToEndTime": 0.5,
                 "startMinRandomOffset": -10, "startMaxRandomOffset": 10)");
    gold->StartDoCash();
    Step(10);
    gold->StartDoCash();  // a second flight, 10 frames behind
    EXPECT_EQ(gold->FlightsInProgress(), 2);
    GameObject* icon = nullptr;
    // The scene's own Icon is an inactive template that stays under the canvas. Flights use
    // copies, told apart by the "(Clone)" suffix.
    for (Transform* t : GameObject::Find("Canvas")->transform()->children())
        if (t->gameObject()->name() == "Icon (Clone)") icon = t->gameObject();
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->activeSelf());

    int firstCredit = -1;
    int secondCredit = -1;
    // Counting starts at 11 because ten frames have already passed since the first StartDoCash;
    // firstCredit is therefore measured from that call.
    for (int frame = 11; frame <= 80 && secondCredit < 0; ++frame) {
        Step();
        if (firstCredit < 0 && gold->NowMoney() == 5) firstCredit = frame;
        if (gold->NowMoney() == 10) secondCredit = frame;
    }
    // 0.8 s is 48 frames; the end leg is checked once a frame, so up to a frame (and rounding) later.
    EXPECT_GE(firstCredit, 48);
    EXPECT_LE(firstCredit, 50);
    // Both flights last equally long, so their credits keep the ten frames between their starts.
    EXPECT_EQ(secondCredit - firstCredit, 10);
    Step();
    EXPECT_EQ(gold->FlightsInProgress(), 0);
    int clones = 0;
    // The comparison adds 1 for a copy and 0 for any other child, the template included.
    for (Transform* t : GameObject::Find("Canvas")->transform()->children())
        clones += t->gameObject()->name() == "Icon (Clone)";
    EXPECT_EQ(clones, 0) << "every icon is gone once credited";
}

TEST_F(MoneyTest, TheIconFliesThroughTheDisplacedMidPointToTheCounter) {
    // Equal ends of the offset range fix the draw at 3, so the mid point (100, 200) becomes
    // exactly (103, 203).
    LoadMoney(R"("cashValue": 1, "useFlyMoney": true, "flyToMidTime": 0.5, "flyToEndTime": 0.5,
                 "startMinRandomOffset": 3, "startMaxRandomOffset": 3)");
    gold->StartDoCash();
    GameObject* icon = nullptr;
    for (Transform* t : GameObject::Find("Canvas")->transform()->children())
        if (t->gameObject()->name() == "Icon (Clone)") icon = t->gameObject();
    ASSERT_NE(icon, nullptr);
    auto* rect = icon->GetComponent<RectTransform>();
    Step(30);
    EXPECT_NEAR(rect->anchoredPosition.x, 103.0f, 1e-3f) << "mid point + right x 3";
    EXPECT_NEAR(rect->anchoredPosition.y, 203.0f, 1e-3f) << "mid point + up x 3";
    Step(30);  // the end leg begins the frame after the mid leg ends
    EXPECT_NEAR(rect->anchoredPosition.x, 400.0f, 1e-2f);
    EXPECT_NEAR(rect->anchoredPosition.y, 900.0f, 1e-2f);
    // After 60 frames the icon is on the counter but not yet credited; its arrival is noticed in
    // the following frame.
    EXPECT_EQ(gold->NowMoney(), 0);
    Step();
    EXPECT_EQ(gold->NowMoney(), 1);
}

TEST_F(MoneyTest, NegativeWritesAreRefusedInBothModes) {
    for (bool startUp : {false, true}) {
        SCOPED_TRACE(startUp ? "start-up" : "opened by itself");
        LoadMoney(R"("cashValue": 5, "nowMoney": 40)", startUp);
        // This is 40 from the scene in the first round and 100 from the record in the second, so
        // the refusals are checked against whichever amount the mode uses.
        const int before = gold->NowMoney();
        test_support::LogCapture logs;
        gold->SetNowMoney(-1);
        EXPECT_TRUE(logs.Contains("金钱修改为负"));
        EXPECT_EQ(gold->NowMoney(), before);
        // In the first round the bundle would give 40 - 1000 = -960. The credit is dropped as a
        // whole, not cut off at 0.
        gold->cashValue = -1000;  // a bundle worth less than nothing cannot push the money below 0
        gold->AddBundleMoney();
        EXPECT_EQ(gold->NowMoney(), before);
        // The scene is unloaded so that the next round does not load a second Floor with its own
        // managers beside this one.
        SceneManager::UnloadSceneAsync("Floor");
        Step(2);
    }
}

TEST_F(MoneyTest, MoneySaturatesAtTheInt32LimitInsteadOfWrapping) {
    EXPECT_EQ(GoldManager::SaturatingAdd(INT_MAX - 2, 5), INT_MAX);
    EXPECT_EQ(GoldManager::SaturatingAdd(INT_MIN + 1, -5), INT_MIN);
    EXPECT_EQ(GoldManager::SaturatingAdd(10, 5), 15);

    // 2147483645 is INT_MAX - 2, so a bundle of 5 raises the money by 2, and the three bundles
    // after it by nothing.
    LoadMoney(R"("cashValue": 5, "nowMoney": 2147483645)");
    gold->AddBundleMoney();
    EXPECT_EQ(gold->NowMoney(), INT_MAX);
    gold->AddBundleMoney(3);
    EXPECT_EQ(gold->NowMoney(), INT_MAX);
    EXPECT_EQ(label->text, "$ 2147483647");
    EXPECT_EQ(CoinBook::Current().credited(), 2) << "the book holds what the money really rose by";
}

TEST_F(MoneyTest, ABundleWorthSeveralCreditsThemAllAtOnceAndTheBookFollows) {
    LoadMoney(R"("cashValue": 5, "nowMoney": 10)");
    gold->AddBundleMoney(3);
    EXPECT_EQ(gold->NowMoney(), 25);
    // With useFlyMoney unset, StartDoCash credits immediately as well: 25 + 2 x 5 = 35.
    gold->StartDoCash(2);
    EXPECT_EQ(gold->NowMoney(), 35);
    gold->SetNowMoney(0);  // spending is not in the book
    // The book holds 15 + 10 = 25. The initial 10 was never credited, and setting the money to 0
    // takes nothing out.
    EXPECT_EQ(CoinBook::Current().credited(), 25);
}

TEST_F(MoneyTest, InStartUpModeTheMoneyIsTheCoinItemAndEveryWriteRaisesItsEvent) {
    LoadMoney(R"("cashValue": 5, "nowMoney": 7)", true);
    EXPECT_TRUE(gold->IsStartUpMode());
    EXPECT_EQ(gold->NowMoney(), 100);
    EXPECT_EQ(gold->nowMoney, 100) << "read into nowMoney before the first frame";
    EXPECT_FALSE(label->enabled()) << "the game panels show the money instead";

    std::vector<std::pair<int, int>> adds, reduces;  // (new count, amount)
    // The listeners are added after loading, so the lists record just the three writes below.
    EventManager::Instance()->AddListener(
        EEventType::Logic_AddItem, EventHandle([&](IEvent& e) {
            adds.push_back({EventParam<int32_t>(e.GetParam1()), EventParam<int32_t>(e.GetParam2())});
            return true;
        }));
    EventManager::Instance()->AddListener(
        EEventType::Logic_ReduceItem, EventHandle([&](IEvent& e) {
            reduces.push_back({EventParam<int32_t>(e.GetParam1()), EventParam<int32_t>(e.GetParam2())});
            return true;
        }));

    gold->AddBundleMoney();
    // SetNowMoney takes a new total, and the event carries the difference: from 105 to 60 is a
    // reduction by 45.
    gold->SetNowMoney(60);
    gold->SetNowMoney(60);  // the current value: a reduction by 0
    EXPECT_EQ(GameSaver::Instance().Record().bag.GetItem(GameConsts::Coin)->count, 60);
    EXPECT_EQ(adds, (std::vector<std::pair<int, int>>{{105, 5}}));
    EXPECT_EQ(reduces, (std::vector<std::pair<int, int>>{{60, 45}, {60, 0}}));
    EXPECT_EQ(label->text, "") << "the label stays untouched";

    // The count is changed in the record, behind the manager's back. Reaching INT_MAX afterwards
    // shows that a credit starts from the record; from the last written 60 it would give 65. It
    // also shows that this mode saturates too.
    GameSaver::Instance().Record().bag.GetItem(GameConsts::Coin)->count = INT_MAX - 1;
    gold->AddBundleMoney();
    EXPECT_EQ(gold->NowMoney(), INT_MAX);
}

}  // namespace
