// The guide on the laundry level as shipped (opened by itself, so play is on
// at once): where it points at the start, the arrow at the player's feet
// when the target is off the screen, the next target once dirty clothes are
// carried, and when it fades and comes back.
#include "feel/guide.h"

#include <gtest/gtest.h>

#include "customers/counter_producer.h"
#include "floor/collector.h"
#include "floor/game_manager.h"
#include "floor/player.h"
#include "floor/producer_manager.h"
#include "floor/gold_manager.h"
#include "floor/washing_machine.h"
#include "platform/engine.h"
#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "player/camera_follow.h"
#include "level_fixture.h"
#include "upgrades/director.h"
#include "upgrades/unlock_area.h"

using namespace engine;

namespace {

class GuideLevelTest : public feel_test::LaundryLevelTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(LoadLevel());
        guide = FindObjectOfType<Guide>();
        ASSERT_NE(guide, nullptr) << "the level carries a guide";
    }
    // The level's camera keeps to the walls, so the whole first shop stays in
    // view; the cases of a target off the screen or under the money bar need
    // one that follows the player anywhere.
    static void FollowThePlayerAnywhere() {
        auto* follow = FindObjectOfType<CameraFollow>();
        ASSERT_NE(follow, nullptr);
        follow->areaMin = follow->areaMax = Vector2{};
    }
    void Teleport(Vector3 p) {
        player->transform()->setPosition(p);
        Step(2);
    }

    Guide* guide = nullptr;
};

}  // namespace

TEST_F(GuideLevelTest, PointsAtTheDropOffFromAboveAtTheStartAndFromBelowOnceItIsUnderTheMoneyBar) {
    using Place = Guide::Arrow::Place;
    Step(60);  // fades in
    EXPECT_EQ(guide->Target().step, GuideStep::DropOff);
    EXPECT_EQ(guide->Target().position, drop->GetOutputAreaPosition());
    EXPECT_FLOAT_EQ(guide->Fade().Alpha(), 1.0f);
    // At the start the counter stands up the screen from the player with room above it: the arrow hovers over it.
    Guide::Arrow arrow = guide->DrawnArrow();
    ASSERT_EQ(arrow.place, Place::AtTarget) << "the counter is on the screen";
    Vector3 counter = Camera::main()->WorldToScreenPoint(drop->GetOutputAreaPosition());
    const Vector3 above = Camera::main()->WorldToScreenPoint(drop->GetOutputAreaPosition() + Vector3{0, guide->arrowHeight, 0});
    EXPECT_NEAR(arrow.tip.x, above.x, 1.0f);
    EXPECT_GE(arrow.tip.y, above.y) << "bouncing up from its place";
    EXPECT_GT(arrow.tip.y, counter.y + 50) << "above the counter on the screen";
    EXPECT_EQ(arrow.direction, (Vector2{0, -1}));

    // Far in front of the counter the camera lifts it to the top, under the money bar: the arrow points up from below.
    FollowThePlayerAnywhere();
    Teleport(drop->GetOutputAreaPosition() + Vector3{1, 0, -10});
    Step(60);  // the camera follows
    arrow = guide->DrawnArrow();
    ASSERT_EQ(arrow.place, Place::AtTarget) << "the counter is still on the screen";
    counter = Camera::main()->WorldToScreenPoint(drop->GetOutputAreaPosition());
    ASSERT_GT(counter.y, Screen::height() / 2) << "the counter is in the upper half";
    EXPECT_NEAR(arrow.tip.x, counter.x, 1.0f);
    EXPECT_LT(arrow.tip.y, counter.y);
    EXPECT_EQ(arrow.direction, (Vector2{0, 1}));
}

TEST_F(GuideLevelTest, AnOffScreenTargetGetsAnArrowAtThePlayersFeetPointingToIt) {
    // A camera following the player: far to the right the counter on the left leaves the screen.
    FollowThePlayerAnywhere();
    const Vector3 counter = drop->GetOutputAreaPosition();
    ASSERT_TRUE(StepUntil([&] {
        player->transform()->setPosition(counter + Vector3{14, 0, -2});
        return guide->DrawnArrow().place == Guide::Arrow::Place::AtFeet;
    }, 120)) << "no arrow at the feet with the counter 14 m away";
    const Guide::Arrow arrow = guide->DrawnArrow();
    const Vector3 feet = Camera::main()->WorldToScreenPoint(player->transform()->position());
    EXPECT_LT((arrow.tip - Vector2{feet.x, feet.y}).magnitude(), 250.0f) << "beside the feet";
    EXPECT_LT(arrow.direction.x, -0.8f) << "the counter lies to the left (world -x)";
}

TEST_F(GuideLevelTest, CarryingDirtyClothesPointsAtTheLeastFilledMachine) {
    ASSERT_TRUE(StepUntil([&] { return drop->NowOutputAreaCount() > 0; })) << "no customer left clothes";
    Teleport(drop->GetOutputAreaPosition());
    ASSERT_TRUE(StepUntil([&] { return player->Collector()->ItemsCountInHand() > 0; }, 120));
    Teleport(drop->GetOutputAreaPosition() + Vector3{0, 0, -4});
    EXPECT_EQ(guide->Target().step, GuideStep::Machine);
    const WashingMachine* target = nullptr;
    for (auto& ref : GameManager::Instance()->ProducerManager()->WashingMachinesList())
        if (const WashingMachine* m = ref.get(); m && m->isActiveAndEnabled() &&
                                                 (!target || m->NowInputAreaCount() < target->NowInputAreaCount()))
            target = m;
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(guide->Target().position, target->GetInputAreaPosition());
}

TEST(GuideFade, FadesOnceEveryStepIsLearnedAndReturnsAfterAnUnlock) {
    GuideFade fade;
    const float dt = 0.1f;
    fade.Update(GuideStep::DropOff, false, 4, 1.0f);
    EXPECT_FLOAT_EQ(fade.Alpha(), 1.0f);
    const GuideStep loop[] = {GuideStep::DropOff, GuideStep::Machine, GuideStep::MachineOutput, GuideStep::PickUp,
                              GuideStep::Cash};
    for (int round = 0; round < GuideFade::kTimesPerStep; ++round)
        for (GuideStep s : loop) {
            EXPECT_TRUE(fade.Shown()) << "round " << round;
            fade.Update(s, true, 4, dt);
        }
    EXPECT_TRUE(fade.Learned());
    EXPECT_FALSE(fade.Shown());
    fade.Update(GuideStep::DropOff, false, 4, 1.0f);
    EXPECT_FLOAT_EQ(fade.Alpha(), 0.0f) << "faded out";

    fade.Update(GuideStep::DropOff, false, 5, 1.0f);  // one more station
    EXPECT_TRUE(fade.Shown());
    EXPECT_FLOAT_EQ(fade.Alpha(), 1.0f);
    for (int i = 0; i < GuideFade::kTimesPerStep; ++i) fade.Update(GuideStep::Machine, true, 5, dt);
    EXPECT_FALSE(fade.Shown()) << "gone again after as many arrivals";

    GuideFade partly;  // steps done unevenly keep it showing
    for (int i = 0; i < 10; ++i) partly.Update(GuideStep::DropOff, true, 4, dt);
    EXPECT_FALSE(partly.Learned());
    EXPECT_TRUE(partly.Shown());
    partly.Update(GuideStep::None, false, 4, 1.0f);
    EXPECT_FLOAT_EQ(partly.Alpha(), 0.0f) << "nothing to point at: nothing drawn";
}

TEST_F(GuideLevelTest, MoneyEnoughForTheCheapestBuyPointsThere) {
    // What the level offers: its unlock zones and the director's upgrades.
    int cheapest = 0;
    Vector3 where{};
    auto offer = [&](int price, Vector3 at) {
        if (price > 0 && (cheapest == 0 || price < cheapest)) cheapest = price, where = at;
    };
    for (const UnlockArea* z : FindObjectsOfType<UnlockArea>()) offer(z->RestGoldForUnlock, z->transform()->position());
    ASSERT_FALSE(FindObjectsOfType<UnlockArea>().empty()) << "the level has an unlock zone";
    for (const Director* d : FindObjectsOfType<Director>())
        for (int price : {d->RestGoldForSpeed, d->RestGoldForCapacity, d->RestGoldForWashing})
            offer(price, d->showUIZone->transform()->position());
    ASSERT_GT(cheapest, 0);

    GoldManager* gold = GameManager::Instance()->GoldManager();
    gold->SetNowMoney(cheapest - 1);
    Step(2);
    EXPECT_STREQ(GuideStepName(guide->Target().step), "DropOff") << "one coin short: no buy";
    gold->SetNowMoney(cheapest);
    Step(2);
    EXPECT_STREQ(GuideStepName(guide->Target().step), "Unlock");
    EXPECT_EQ(guide->Target().position, where);
}

// After the loop is learned the guide goes; a player who then stands still
// while work waits gets it back until the next arrival. Moving, or nothing
// to do, keeps the stall from counting.
TEST(GuideFade, AStallAfterTheLoopIsLearnedBringsItBackUntilTheNextArrival) {
    GuideFade fade;
    const float dt = 0.1f;
    for (int round = 0; round < GuideFade::kTimesPerStep; ++round)
        for (GuideStep s : {GuideStep::DropOff, GuideStep::Machine, GuideStep::MachineOutput, GuideStep::PickUp,
                            GuideStep::Cash})
            fade.Update(s, true, 4, dt);
    ASSERT_FALSE(fade.Shown());
    const auto idle = [&](float seconds, bool stalled) {
        for (float t = 0; t < seconds; t += dt) {
            fade.NoteStall(stalled, dt);
            fade.Update(GuideStep::DropOff, false, 4, dt);
        }
    };
    idle(GuideFade::kStallSeconds * 2, false);
    EXPECT_FALSE(fade.Shown()) << "busy (or nothing waiting): no stall";
    idle(GuideFade::kStallSeconds - 1.0f, true);
    idle(0.5f, false);  // a step in between starts the count again
    idle(GuideFade::kStallSeconds - 1.0f, true);
    EXPECT_FALSE(fade.Shown()) << "never a whole stall in one piece";
    idle(1.5f, true);
    EXPECT_TRUE(fade.Shown()) << "a whole stall";
    idle(1.0f, true);
    EXPECT_FLOAT_EQ(fade.Alpha(), 1.0f) << "faded back in";
    fade.Update(GuideStep::DropOff, true, 4, dt);
    EXPECT_FALSE(fade.Shown()) << "gone again at the next arrival";
}

// Over a machine's output the arrow hovers just over the pad's count: a tall
// one would reach up the screen onto the counters beyond.
TEST_F(GuideLevelTest, OverAMachinesOutputTheArrowStaysBelowTheCountersUpTheScreen) {
    WashingMachine* machine = nullptr;
    for (auto& ref : GameManager::Instance()->ProducerManager()->WashingMachinesList())
        if (WashingMachine* m = ref.get(); m && m->isActiveAndEnabled()) machine = m;
    ASSERT_NE(machine, nullptr);
    Step(60);
    ASSERT_TRUE(StepUntil([&] {
        machine->SetNowOutputAreaCount(3);
        return guide->Target().step == GuideStep::MachineOutput;
    }, 60))
        << "clean clothes waiting and a pick-up with room: the machine's output";
    const Guide::Arrow arrow = guide->DrawnArrow();
    ASSERT_EQ(arrow.place, Guide::Arrow::Place::AtTarget);
    Camera* camera = Camera::main();
    const Vector3 pad = camera->WorldToScreenPoint(machine->GetOutputAreaPosition());
    const Vector3 counter = camera->WorldToScreenPoint(drop->GetOutputAreaPosition());
    const float k = Screen::height() / Canvas::kReferenceHeight;
    EXPECT_GT(arrow.tip.y, pad.y) << "over the pad";
    EXPECT_LT(arrow.tip.y + 150.0f * k, counter.y) << "its tail ends below the drop-off's pad up the screen";
}
