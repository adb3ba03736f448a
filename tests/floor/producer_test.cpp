// The producer framework: level rows, table repair, landing points, input
// hand-over, upgrades, the two counting sides and the area texts.
#include <cmath>

#include "floor_fixture.h"
#include "platform/ui/text_mesh.h"

using namespace engine;
using namespace floor_test;

namespace {

// Lets a test wait for a counter to change instead of guessing a frame number, which matters where
// the checks that follow describe one exact moment, such as a bundle that has been reserved but
// has not landed.
class ProducerTest : public FloorTest {
protected:
    // Steps until `done` holds (at most `limit` frames); returns the frames taken.
    template <class F> int StepUntil(F done, int limit = 400) {
        // The step comes before the check, so at least one frame passes even if the condition
        // already holds, and the loop ends on the first frame that satisfies it. Callers rely on
        // that: one frame more could land a bundle they expect to find in flight.
        for (int i = 1; i <= limit; ++i) {
            Step(1, kDt);
            if (done()) return i;
        }
        // ADD_FAILURE is not fatal, so the test is marked as failed but carries on with its
        // remaining checks. The returned limit alone does not tell a timeout from success on the
        // last frame.
        ADD_FAILURE() << "condition not reached in " << limit << " frames";
        return limit;
    }
};

// Heights such as 2 + 3 * 0.2 are not exact in float, hence a tolerance per axis. A failure is
// reported at the lines of this helper, so the label is what identifies the case.
void ExpectNear(const Vector3& a, const Vector3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-5f) << what;
}

}  // namespace

// A negative level becomes 0, an interval of 0 or less becomes 1, a negative gold price becomes
// 1000 while 0 is kept as a valid price, and a capacity below 1 becomes 1. The constructor and the
// setters must apply the same rules.
TEST(ProducerDataTest, ConstructorNormalises) {
    struct Case {
        int level;
        float interval;
        int gold;
        // One argument feeds both capacities, so a limit of 2 is expected back as 2 inputs and 2
        // outputs.
        int limit;
        ProducerData want;
    };
    // Writes the fields directly, past the constructor and the setters, so that the expected
    // values do not go through the normalisation being tested.
    auto row = [](int l, float i, int g, int in, int out) {
        ProducerData d;
        d.level = l, d.produceInterval = i, d.goldForUpdate = g, d.maxInputAreaCount = in, d.maxOutputAreaCount = out;
        return d;
    };
    const Case cases[] = {
        {-1, 0.0f, -5, 0, row(0, 1, 1000, 1, 1)},
        {2, 2.5f, 300, 1, row(2, 2.5f, 300, 1, 1)},
        {3, -1.0f, 0, 2, row(3, 1, 0, 2, 2)},
        {0, 0.5f, -1, 5, row(0, 0.5f, 1000, 5, 5)},
        {7, 1e-3f, 10, -4, row(7, 1e-3f, 10, 1, 1)},
    };
    for (const Case& c : cases) {
        ProducerData d(c.level, c.interval, c.gold, c.limit);
        EXPECT_EQ(d.Level(), c.want.level) << c.level;
        EXPECT_FLOAT_EQ(d.ProduceInterval(), c.want.produceInterval) << c.interval;
        EXPECT_EQ(d.GoldForUpdate(), c.want.goldForUpdate) << c.gold;
        EXPECT_EQ(d.MaxInputAreaCount(), c.want.maxInputAreaCount) << c.limit;
        EXPECT_EQ(d.MaxOutputAreaCount(), c.want.maxOutputAreaCount) << c.limit;
    }
    // The same row takes bad values first and good ones second, which also shows that a field
    // replaced by its default still accepts a later value.
    ProducerData d;
    d.SetLevel(-3), d.SetProduceInterval(-0.5f), d.SetGoldForUpdate(-2), d.SetMaxInputAreaCount(0), d.SetMaxOutputAreaCount(1);
    EXPECT_EQ(d.level, 0);
    EXPECT_EQ(d.produceInterval, 1.0f);
    EXPECT_EQ(d.goldForUpdate, 1000);
    EXPECT_EQ(d.maxInputAreaCount, 1);
    EXPECT_EQ(d.maxOutputAreaCount, 1);
    d.SetLevel(4), d.SetProduceInterval(0.25f), d.SetGoldForUpdate(0), d.SetMaxInputAreaCount(2), d.SetMaxOutputAreaCount(9);
    EXPECT_EQ(d.level, 4);
    EXPECT_EQ(d.produceInterval, 0.25f);
    EXPECT_EQ(d.goldForUpdate, 0);
    EXPECT_EQ(d.maxInputAreaCount, 2);
    EXPECT_EQ(d.maxOutputAreaCount, 9);
}

// An empty table receives one default row. In a filled table, bad intervals and output capacities
// are replaced in place, while a bad input capacity is neither changed nor reported.
TEST_F(ProducerTest, DataCheckRepairsTheTableWithItsThreeMessages) {
    // Capturing starts before the load, so that messages logged while the scene is being set up
    // are caught as well.
    test_support::LogCapture logs;
    // The leading comma continues the object list that the registry helper begins. Row 0 has a bad
    // interval, row 1 a bad interval and output capacity, row 2 a bad input capacity.
    Load(RegistryObjects() + R"(,
        {"name": "Empty", "components": [{"type": "Producer"}]},
        {"name": "Broken", "components": [{"type": "Producer", "producerDatasList": [
            {"level": 0, "produceInterval": -2, "maxInputAreaCount": 4, "maxOutputAreaCount": 3},
            {"level": 1, "produceInterval": 0, "maxInputAreaCount": 5, "maxOutputAreaCount": 0},
            {"level": 2, "produceInterval": 1.5, "maxInputAreaCount": 0, "maxOutputAreaCount": 2}]}]})");
    Step(1, kDt);
    // Comparing the whole list fixes the order as well as the texts: the empty table first, then
    // row by row with the interval before the capacity. An additional error of any kind would fail
    // the test too.
    std::vector<std::string> errors;
    for (auto& [type, text] : logs.lines)
        if (type == LogType::Error) errors.push_back(text);
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "升级表未初始化，系统已自动初始化，请检查设置！",
                          "级别0生产机的生产时间间隔<=0，系统已重置为1，请检查设置！",
                          "级别1生产机的生产时间间隔<=0，系统已重置为1，请检查设置！",
                          "级别1生产机的收集区域数量上限<=0，系统已重置为1，请检查设置！",
                      }));

    Producer* empty = GameObject::Find("Empty")->GetComponent<Producer>();
    ASSERT_EQ(empty->producerDatasList.size(), 1u);
    const ProducerData& d = empty->producerDatasList[0];
    EXPECT_EQ(d.level, 0);
    EXPECT_EQ(d.produceInterval, 1.0f);
    EXPECT_EQ(d.goldForUpdate, 1000);
    EXPECT_EQ(d.maxInputAreaCount, 1);
    EXPECT_EQ(d.maxOutputAreaCount, 1);
    // The live values must come from the row that the repair added, so a producer without a
    // configured table still has usable limits.
    EXPECT_EQ(empty->ProduceInterval(), 1.0f);
    EXPECT_EQ(empty->MaxInputAreaCount(), 1);
    EXPECT_EQ(empty->MaxOutputAreaCount(), 1);

    Producer* broken = GameObject::Find("Broken")->GetComponent<Producer>();
    auto& rows = broken->producerDatasList;
    EXPECT_EQ(rows[0].produceInterval, 1.0f);
    EXPECT_EQ(rows[1].produceInterval, 1.0f);
    EXPECT_EQ(rows[1].maxOutputAreaCount, 1);
    EXPECT_EQ(rows[2].maxInputAreaCount, 0) << "input capacity is not repaired";
    EXPECT_EQ(rows[2].produceInterval, 1.5f);
    // The producer is at level 0, so its live capacities are the 4 and 3 of row 0, whatever was
    // repaired further down.
    EXPECT_EQ(broken->MaxInputAreaCount(), 4);
    EXPECT_EQ(broken->MaxOutputAreaCount(), 3);
}

// A landing point is computed from a count that already includes the item being placed, so item n
// takes place n - 1. Without useStack the items pile up on the area itself; with it they go to the
// parent columns, filled one after the other, or in turn when useAverage is set too.
TEST_F(ProducerTest, LandingPointsOfTheThreeLayouts) {
    GameObject* go = GameObject::Create("P");
    auto* p = go->AddComponent<Producer>();
    GameObject* in = GameObject::Create("In");
    GameObject* out = GameObject::Create("Out");
    in->transform()->setPosition({1, 2, 3});
    out->transform()->setPosition({-1, 2, 3});
    p->inputArea = in->AddComponent<CollectingArea>();
    p->outputArea = out->AddComponent<CollectingArea>();
    p->inputStackInterval = 0.25f;
    p->outputStackInterval = 0.2f;
    std::vector<Ref<Transform>> parents;
    // The columns stand at x = 10, 20 and 30 with height 0, so in the expected points x tells
    // which column was chosen and y how high the item lies.
    for (int i = 0; i < 3; ++i) {
        GameObject* c = GameObject::Create("Column" + std::to_string(i));
        c->transform()->setPosition({10.0f * (i + 1), 0, 0});
        parents.push_back(c->transform());
    }
    Step(1, kDt);

    enum Side { Input, Output };
    struct Case {
        const char* name;
        Side side;
        bool useStack, useAverage;
        int stackMax, parentCount, count;
        Vector3 want;
        const char* info;   // info line expected, or nullptr
        bool error;         // a layout error line expected
    };
    // Item 5 has index 4. Filling columns of 3 gives column 4 / 3 = 1 and level 4 % 3 = 1, so x is
    // 20 and y is 0.2. Dealing in turn over 2 parents gives column 4 % 2 = 0 and level 4 / 2 = 2,
    // so x is 10 and y is 0.4. Item 8 has index 7, beyond the 6 places of two columns: less the 3
    // items of the first column, it lies at level 4 of the last, y = 0.8.
    const Case cases[] = {
        {"worked example, one after the other", Output, true, false, 3, 2, 5, {20, 0.2f, 0}, nullptr, false},
        {"worked example, in turn", Output, true, true, 3, 2, 5, {10, 0.4f, 0}, "<color=red>-输出区堆叠用了平均-</color>", false},
        {"first item, single column", Output, false, false, 3, 2, 1, {-1, 2, 3}, nullptr, false},
        {"fourth item, single column", Output, false, false, 3, 2, 4, {-1, 2.6f, 3}, nullptr, false},
        {"useAverage alone keeps the single column", Output, false, true, 3, 2, 2, {-1, 2.2f, 3}, nullptr, false},
        {"first item, one after the other", Output, true, false, 3, 2, 1, {10, 0, 0}, nullptr, false},
        {"first item, in turn", Output, true, true, 3, 3, 1, {10, 0, 0}, "<color=red>-输出区堆叠用了平均-</color>", false},
        {"column height 0 piles on the first parent", Output, true, false, 0, 2, 5, {10, 0.8f, 0}, nullptr, false},
        {"input side, single column, own interval", Input, false, false, 3, 2, 3, {1, 2.5f, 3}, nullptr, false},
        {"input side, one after the other", Input, true, false, 3, 2, 4, {20, 0, 0}, nullptr, false},
        {"input side, in turn", Input, true, true, 3, 2, 3, {10, 0.25f, 0}, "<color=red>-输入区堆叠用了平均-</color>", false},
        {"in turn over three parents", Output, true, true, 3, 3, 6, {30, 0.2f, 0}, "<color=red>-输出区堆叠用了平均-</color>", false},
        {"past the layout: keeps piling on the last column", Output, true, false, 3, 2, 8, {20, 0.8f, 0}, nullptr, true},
        {"in turn without parents: on the area", Output, true, true, 3, 0, 2, {-1, 2.2f, 3}, "<color=red>-输出区堆叠用了平均-</color>", true},
        {"stacked without parents: on the area", Input, true, false, 3, 0, 2, {1, 2.25f, 3}, nullptr, true},
        {"no item yet, in turn: the first place", Output, true, true, 3, 2, 0, {10, 0, 0}, "<color=red>-输出区堆叠用了平均-</color>", false},
    };
    for (const Case& c : cases) {
        StackData data;
        data.useStack = c.useStack;
        data.useAverage = c.useAverage;
        data.stackMaxItemsCount = c.stackMax;
        // A parent count of 0 leaves the list empty, the case in which the layout logs an error
        // and falls back to the single column on the area.
        data.parentsList.assign(parents.begin(), parents.begin() + c.parentCount);
        test_support::LogCapture logs;
        Vector3 got;
        if (c.side == Input) {
            p->inputStackData = data;
            // The input side places by the count of items handed over, the output side by the
            // count of places reserved. Both counts include items still in flight, so two items on
            // their way do not aim at the same place.
            p->SetNowInputAreaCount(c.count);
            got = p->GetEndInputPosition();
        } else {
            p->outputStackData = data;
            p->SetExpressionOutputCount(c.count);
            got = p->GetEndOutputPosition();
        }
        ExpectNear(got, c.want, c.name);
        EXPECT_EQ(logs.Count(LogType::Log), c.info ? 1 : 0) << c.name;
        if (c.info) EXPECT_TRUE(logs.Contains(c.info, LogType::Log)) << c.name;
        EXPECT_EQ(logs.Count(LogType::Error), c.error ? 1 : 0) << c.name;
    }

    // The in-turn line comes with every landing point computed.
    test_support::LogCapture logs;
    p->outputStackData.useStack = p->outputStackData.useAverage = true;
    p->outputStackData.parentsList = parents;
    p->GetEndOutputPosition();
    p->GetEndOutputPosition();
    EXPECT_EQ(logs.Count(LogType::Log), 2);
}

// A refusal must leave the count, the item list and the item's parent untouched, and log exactly
// one error.
TEST_F(ProducerTest, AcceptInputRefusesWhatIsNotAnItemOrOfTheWrongKind) {
    Load(RegistryObjects() + "," + MachineObject("M", Rows({{1, 3, 3}})));
    Step(1, kDt);
    WashingMachine* m = Machine("M");
    test_support::LogCapture logs;

    GameObject* stone = GameObject::Create("Stone");
    m->AcceptInput(stone);
    m->AcceptInput(nullptr);
    // The stone has no item component, and null is refused in the same way: one line for each call
    // makes 2. The clean cloth below raises the total to 3, where it must stay once the dirty one
    // is accepted.
    EXPECT_EQ(logs.Count(LogType::Error), 2);
    EXPECT_TRUE(logs.Contains("接受的物品不是可收集物品"));

    GameObject* clean = MakeItem(ECollectableItemType::CleanCloth, {5, 1, 5});
    m->AcceptInput(clean);
    EXPECT_TRUE(logs.Contains("接受的物品与预设的接收区类型不符"));
    EXPECT_EQ(logs.Count(LogType::Error), 3);
    EXPECT_EQ(m->NowInputAreaCount(), 0);
    EXPECT_TRUE(m->InputAreaItemList().empty());
    EXPECT_EQ(clean->transform()->parent(), nullptr) << "a refused item stays where it was";

    GameObject* dirty = MakeItem(ECollectableItemType::DirtyCloth, {5, 1, 5});
    // Acceptance counts and lists the item and moves it under the template object manager at once,
    // but keeps its world position, so the change of parent causes no visible jump.
    m->AcceptInput(dirty);
    EXPECT_EQ(logs.Count(LogType::Error), 3);
    EXPECT_EQ(m->NowInputAreaCount(), 1);
    ASSERT_EQ(m->InputAreaItemList().size(), 1u);
    EXPECT_EQ(m->InputAreaItemList()[0].get(), dirty);
    EXPECT_EQ(dirty->transform()->parent(), GameManager::Instance()->TemplateObjectManager()->transform());
    EXPECT_EQ(dirty->transform()->position(), (Vector3{5, 1, 5}));
    EXPECT_EQ(m->inputAreaText->text, "1/3");
    EXPECT_EQ(m->ExpressionInputCount(), 0) << "counted as landed only by the carrier";
}

TEST_F(ProducerTest, UpgradeMovesToTheNextRowAndRefusesPastTheLast) {
    // Each triple is interval, input maximum and output maximum: the machine starts with 2 s, 3
    // and 4, and the next level has 1.5 s, 5 and 6.
    Load(RegistryObjects() + "," + MachineObject("M", Rows({{2, 3, 4}, {1.5f, 5, 6}})));
    Step(1, kDt);
    WashingMachine* m = Machine("M");
    EXPECT_FALSE(m->IsFullLevel());
    EXPECT_EQ(m->GoldForUpdate(), 100);
    EXPECT_EQ(m->outputAreaText->text, "0/4");
    // The wash has to be under way before the upgrade. With a pass time of 0 the later comparison
    // would hold even if upgrading reset the progress.
    DeliverDirty(m);
    Step(3, kDt);  // loaded and washing
    float passed = m->PassTime();
    EXPECT_GT(passed, 0.0f);

    test_support::LogCapture logs;
    m->UpgradeProducer();
    EXPECT_EQ(m->NowLevel(), 1);
    EXPECT_EQ(m->ProduceInterval(), 1.5f);
    EXPECT_EQ(m->MaxInputAreaCount(), 5);
    EXPECT_EQ(m->MaxOutputAreaCount(), 6);
    EXPECT_EQ(m->PassTime(), passed) << "an upgrade mid-wash keeps the progress";
    EXPECT_EQ(m->outputAreaText->text, "0/4") << "texts show the new maximum at their next refresh";
    EXPECT_TRUE(m->IsFullLevel());
    EXPECT_EQ(m->GoldForUpdate(), 200);

    // Level 1 is the last index of a two-row table, so this call logs the refusal and leaves the
    // level and limits as they were.
    m->UpgradeProducer();
    EXPECT_TRUE(logs.Contains("已升到满级，无法再升级了"));
    EXPECT_EQ(m->NowLevel(), 1);
    EXPECT_EQ(m->MaxOutputAreaCount(), 6);
}

// The two counters swap roles between the sides. On the input side the Now count rises at
// hand-over and the Expression count at landing; on the output side the Expression count rises
// when the place is reserved and the Now count at landing. Fullness follows the early counter on
// both sides, so an area cannot be overbooked by items in flight.
TEST_F(ProducerTest, EarlyAndLateCountsOnBothSides) {
    Load(RegistryObjects() + "," + MachineObject("M", Rows({{1, 2, 1}})));
    Step(1, kDt);
    WashingMachine* m = Machine("M");
    GameObject* maxMarker = m->outputArea->maxMarker.get();

    // Input: registered at hand-over, counted as landed when the flight ends.
    DeliverDirty(m, 0.5f);
    EXPECT_EQ(m->NowInputAreaCount(), 1);
    EXPECT_EQ(m->ExpressionInputCount(), 0);
    DeliverDirty(m, 0.5f);
    EXPECT_TRUE(m->IsInputAreaFull()) << "full as soon as both places are handed over";
    // Two frames cover the 0.5 s flights: after the first both cloths are in the air, after the
    // second both have landed, so the count goes from 0 straight to 2.
    Step(1, kDt);
    EXPECT_EQ(m->ExpressionInputCount(), 0) << "still flying";
    Step(1, kDt);
    EXPECT_EQ(m->ExpressionInputCount(), 2);

    // Output: the place is reserved when the wash ends, the item counted when it lands.
    StepUntil([&] { return m->ExpressionOutputCount() == 1; });
    EXPECT_TRUE(m->IsOutputAreaFull());
    EXPECT_EQ(m->NowOutputAreaCount(), 0) << "the bundle is still flying";
    EXPECT_TRUE(m->OutputAreaItemList().empty());
    EXPECT_TRUE(maxMarker->activeSelf()) << "the marker shows with the reservation";
    // The text shows the landed count while the marker follows the reservation, so for this short
    // time the marker is on beside a text of 0/1.
    EXPECT_EQ(m->outputAreaText->text, "0/1");
    EXPECT_EQ(TakeTop(m), nullptr) << "nothing to load before it lands";
    Step(1, kDt);
    EXPECT_EQ(m->NowOutputAreaCount(), 1);
    ASSERT_EQ(m->OutputAreaItemList().size(), 1u);
    EXPECT_EQ(m->outputAreaText->text, "1/1");
    EXPECT_EQ(m->OutputAreaItemList()[0]->GetComponent<CollectableItem>()->CollectableItemType(),
              ECollectableItemType::CleanCloth);
    EXPECT_TRUE(Problems().empty());

    // Taking it releases the place at once.
    GameObject* taken = TakeTop(m);
    ASSERT_NE(taken, nullptr);
    // The two output counters rose on different frames but must fall together here. If the
    // reserved count stayed at 1, the area would remain full with nothing on it.
    EXPECT_EQ(m->NowOutputAreaCount(), 0);
    EXPECT_EQ(m->ExpressionOutputCount(), 0);
    EXPECT_FALSE(m->IsOutputAreaFull());
    EXPECT_FALSE(maxMarker->activeSelf());
    EXPECT_TRUE(m->OutputAreaItemList().empty());
}

TEST_F(ProducerTest, TakingAnOutputItemHidesTheMarkerWhileAPlaceIsStillReserved) {
    Load(RegistryObjects() + "," + MachineObject("M", Rows({{1, 4, 2}})));
    Step(1, kDt);
    WashingMachine* m = Machine("M");
    DeliverDirty(m);
    DeliverDirty(m);
    StepUntil([&] { return m->ExpressionOutputCount() == 2; });
    EXPECT_TRUE(m->outputArea->maxMarker->activeSelf());
    EXPECT_EQ(m->NowOutputAreaCount(), 1) << "the first has landed, the second flies";
    // The take lowers the reserved count from 2 to 1, below the limit of 2, which hides the
    // marker. The landed count goes to 0 and returns to 1 when the flying bundle arrives.
    ASSERT_NE(TakeTop(m), nullptr);
    EXPECT_FALSE(m->outputArea->maxMarker->activeSelf());
    EXPECT_EQ(m->ExpressionOutputCount(), 1);
    Step(2, kDt);
    EXPECT_EQ(m->NowOutputAreaCount(), 1);
    EXPECT_TRUE(Problems().empty());
}

TEST_F(ProducerTest, RearrangeClosesGapsInASingleColumnOnly) {
    Load(RegistryObjects() + "," + MachineObject("M", Rows({{0.25f, 4, 4}})));
    Step(1, kDt);
    WashingMachine* m = Machine("M");
    for (int i = 0; i < 3; ++i) DeliverDirty(m);
    StepUntil([&] { return m->NowOutputAreaCount() == 3; });
    Step(2, kDt);
    Vector3 base = m->GetOutputAreaPosition();
    // The third place is two steps of 0.5 above the base.
    ExpectNear(m->OutputAreaItemList()[2]->transform()->position(), base + Vector3{0, 1.0f, 0}, "third place");

    // A factory producer's taker removes an item from the bottom.
    m->OutputAreaItemList().erase(m->OutputAreaItemList().begin());
    // With the bottom item gone, the remaining two lie at 0.5 and 1.0 but have list indexes 0 and
    // 1. Three frames are longer than the 0.5 s a rearrangement takes, so a move in stack mode
    // would show here.
    m->outputStackData.useStack = true;
    m->RearrangeOutputAreaItems();
    Step(3, kDt);
    ExpectNear(m->OutputAreaItemList()[0]->transform()->position(), base + Vector3{0, 0.5f, 0}, "stack mode leaves it");

    m->outputStackData.useStack = false;
    // In a single column item i is sent to base + i * 0.5, so the two items sink from 0.5 to 0 and
    // from 1.0 to 0.5. The move spans two frames, which lets the first check catch it half way.
    m->RearrangeOutputAreaItems();
    Step(1, kDt);
    EXPECT_GT(m->OutputAreaItemList()[0]->transform()->position().y, base.y) << "moving, not jumping";
    Step(1, kDt);
    ExpectNear(m->OutputAreaItemList()[0]->transform()->position(), base, "first place after 0.5 s");
    ExpectNear(m->OutputAreaItemList()[1]->transform()->position(), base + Vector3{0, 0.5f, 0}, "second place");
}
