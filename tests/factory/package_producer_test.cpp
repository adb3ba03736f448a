// The package producer: the wait before a part is taken, the jump onto the
// table, work, carried-over time, a full output, the figure and effects.
#include "factory_fixture.h"
#include "platform/anim/animator.h"
#include "platform/anim/timeline_player.h"

using namespace engine;
using namespace factory_test;
using floor_test::kDt;

namespace {

// Runs one packing station named "K" beside the registry objects. Its state is read from two
// sides: the producer's own flags, and what the figure and the particles show.
class PackageProducerTest : public FactoryTest {
protected:
    // A row holds the interval in seconds, the input limit and the output limit: {0.5f, 4, 1}
    // packs in 0.5 s and is full after one box. The single step lets the station start and
    // register before the test looks at it.
    PackageProducer* LoadOne(const std::vector<Row>& rows, float wait = 1.0f) {
        Load(floor_test::RegistryObjects() + "," + PackageObject("K", Rows(rows), wait));
        Step(1, kDt);
        return Station<PackageProducer>("K");
    }
    // Reads the figure's animator parameter, not k->IsWorking(); the figure's return to rest is
    // checked one frame after the producer's flag falls.
    static bool Working(const PackageProducer* k) { return k->universalAnimator->animator->GetBool("IsWorking"); }
    static bool Asleep(const PackageProducer* k) { return k->workerSleepParticle->activeSelf(); }
};

}  // namespace

TEST_F(PackageProducerTest, IdentityWiringAndRegistration) {
    PackageProducer* k = LoadOne({{2, 4, 4}});
    EXPECT_EQ(k->ProducerType(), EProducerType::Package);
    EXPECT_EQ(k->InputItemType(), ECollectableItemType::Parts);
    EXPECT_EQ(k->OutputItemType(), ECollectableItemType::Boxes);
    EXPECT_EQ(k->inputArea->CollectableItemType(), ECollectableItemType::Parts);
    EXPECT_EQ(k->outputArea->CollectableItemType(), ECollectableItemType::Boxes);
    EXPECT_EQ(k->inputArea->RootProducer(), k);
    EXPECT_EQ(k->inputAreaText->text, "0/4");
    EXPECT_EQ(k->outputAreaText->text, "0/4");
    EXPECT_EQ(GameManager::Instance()->ProducerManager()->PackageProducersList().front().get(), k);
    EXPECT_TRUE(k->inputEmptyParticle->activeSelf()) << "nothing to pack, room for a box";
    EXPECT_TRUE(Asleep(k));
}

// One part through the states, frame by frame (frames of 0.25 s, wait 1 s,
// jump 0.5 s, interval 2 s).
TEST_F(PackageProducerTest, APartWaitsThenJumpsThenIsPackedIntoABox) {
    PackageProducer* k = LoadOne({{2, 4, 4}});
    test_support::LogCapture logs;
    // A Ref, because the part is destroyed when work starts and the test then checks that the
    // reference has become empty.
    Ref<GameObject> part = DeliverLanded(k, ECollectableItemType::Parts);
    StepChecked(1);  // first frame with the part waiting: the 1 s starts here
    EXPECT_FALSE(k->inputEmptyParticle->activeSelf());
    // Three more frames make 0.75 s since the wait began; the fourth completes the 1 s.
    StepChecked(3);
    EXPECT_FALSE(k->HasInput()) << "not ready before 1 s has passed";
    StepChecked(1);
    EXPECT_TRUE(k->HasInput()) << "ready at the end of the frame 1 s later";
    EXPECT_FALSE(k->HasStartedJump());
    StepChecked(1);
    EXPECT_TRUE(k->HasStartedJump()) << "taken in the next frame";
    EXPECT_EQ(k->ConsumeGo(), part.get());
    EXPECT_EQ(k->NowInputAreaCount(), 1) << "the part stays counted while it jumps";
    EXPECT_TRUE(logs.Contains("<color=green>-Debug- 饼跳</color>", LogType::Log));
    // Two frames of 0.25 s cover the 0.5 s jump.
    StepChecked(2);  // the jump ends
    EXPECT_TRUE(k->HasJumpOnTable());
    EXPECT_TRUE(logs.Contains("<color=green>-Debug- 跳完了</color>", LogType::Log));
    EXPECT_FALSE(k->IsWorking());
    EXPECT_TRUE(Asleep(k)) << "asleep while the part moves to the table";
    EXPECT_EQ(part->transform()->position(), k->pizzaTransform->position());

    StepChecked(1);  // work starts, the part is used up
    EXPECT_TRUE(k->IsWorking());
    EXPECT_TRUE(logs.Contains("<color=green>-Debug- 开始做饼</color>", LogType::Log));
    EXPECT_TRUE(Working(k));
    EXPECT_FALSE(Asleep(k));
    EXPECT_FALSE(part) << "used up";
    // The part leaves the input count as work starts, not when it is picked up, and the coming box
    // appears in ExpressionOutputCount in the same frame.
    EXPECT_EQ(k->NowInputAreaCount(), 0);
    EXPECT_EQ(k->ExpressionInputCount(), 0);
    EXPECT_EQ(k->ExpressionOutputCount(), 1) << "one box in preparation";
    EXPECT_TRUE(k->TimelinePlayer()->isPlaying());
    EXPECT_FLOAT_EQ(k->TimelinePlayer()->playbackSpeed(), 1.0f);
    // The frame that starts the work already counts towards the 2 s interval.
    EXPECT_EQ(k->PassTime(), kDt);

    // 0.25 s plus six frames is 1.75 s, still short of the interval; the seventh frame reaches 2 s
    // and makes the box.
    StepChecked(6);
    EXPECT_TRUE(Working(k)) << "works until the box is made";
    EXPECT_EQ(k->NowOutputAreaCount(), 0);
    StepChecked(1);
    EXPECT_EQ(k->NowOutputAreaCount(), 1);
    EXPECT_EQ(k->ExpressionOutputCount(), 0);
    // The qualified call bypasses the package producer's override, so the two counts can be told
    // apart: the override is back at 0 once the box lies in the output, while the base still
    // counts it.
    EXPECT_EQ(k->Producer::ExpressionOutputCount(), 1) << "the base reservation of the box";
    EXPECT_FALSE(k->IsWorking());
    EXPECT_FALSE(k->HasStartedJump());
    EXPECT_FALSE(k->HasJumpOnTable());
    StepChecked(1);
    EXPECT_FALSE(Working(k));
    EXPECT_TRUE(Asleep(k)) << "asleep again from the next frame";
    EXPECT_EQ(k->TimelinePlayer()->state(), PlayState::Paused);
    EXPECT_EQ(k->outputAreaText->text, "1/4");
    EXPECT_TRUE(k->inputEmptyParticle->activeSelf());
}

TEST_F(PackageProducerTest, ALongFrameCarriesItsExcessIntoTheNextBox) {
    world.time().maximumDeltaTime = 3.0f;  // let one frame last 2.5 s
    PackageProducer* k = LoadOne({{2, 4, 4}}, 0.25f);
    DeliverLanded(k, ECollectableItemType::Parts);
    // A second part waits at the input, so there is a next box to carry time into.
    DeliverLanded(k, ECollectableItemType::Parts);
    ASSERT_TRUE(StepUntil([&] { return k->IsWorking(); }, 40));
    const float before = k->PassTime();
    // Work has just begun, so `before` is what the starting frame added. Subtracting it brings the
    // timer to exactly 2.5 s; less the interval of 2 s, 0.5 s remains.
    StepChecked(1, 2.5f - before);  // the timer reaches 2.5 s
    EXPECT_EQ(k->NowOutputAreaCount(), 1);
    EXPECT_FLOAT_EQ(k->PassTime(), 0.5f) << "0.5 s carries over";
}

TEST_F(PackageProducerTest, AFullOutputLeavesPartsUntakenAndTheFigureAsleep) {
    // An output limit of 1 makes the first box fill the output.
    PackageProducer* k = LoadOne({{0.5f, 4, 1}}, 0.25f);
    DeliverLanded(k, ECollectableItemType::Parts);
    ASSERT_TRUE(StepUntil([&] { return k->NowOutputAreaCount() == 1; }, 40));
    EXPECT_TRUE(k->IsOutputAreaFull());
    DeliverLanded(k, ECollectableItemType::Parts);
    DeliverLanded(k, ECollectableItemType::Parts);
    // 12 frames are 3 s, far beyond the 0.25 s wait, so the full output is what holds the parts
    // back.
    StepChecked(12);
    EXPECT_FALSE(k->HasInput());
    EXPECT_FALSE(k->HasStartedJump()) << "parts wait while the output is full";
    EXPECT_EQ(k->NowInputAreaCount(), 2);
    EXPECT_FALSE(k->inputEmptyParticle->activeSelf());
    EXPECT_TRUE(Asleep(k));
    EXPECT_FALSE(Working(k));

    // Taking the one box frees the output's single place.
    ASSERT_NE(TakeTop(k), nullptr);
    ASSERT_TRUE(StepUntil([&] { return k->IsWorking(); }, 20)) << "room again: the next part is packed";
}

TEST_F(PackageProducerTest, APartDestroyedOnTheTableIsReportedAndStillCounted) {
    PackageProducer* k = LoadOne({{2, 4, 4}}, 0.25f);
    DeliverLanded(k, ECollectableItemType::Parts);
    // The jump must have started, since ConsumeGo is the part taken for the table and it is
    // destroyed in mid-flight.
    ASSERT_TRUE(StepUntil([&] { return k->HasStartedJump(); }, 20));
    test_support::LogCapture logs;
    Destroy(k->ConsumeGo());
    ASSERT_TRUE(StepUntil([&] { return k->IsWorking(); }, 20));
    EXPECT_TRUE(logs.Contains("被消耗的物体不应为空"));
    // Count and list part ways here: the count is lowered when work starts, but the destroyed
    // part's entry is still in the list.
    EXPECT_EQ(k->NowInputAreaCount(), 0) << "the input count falls although no part left the list";
    EXPECT_EQ(k->InputAreaItemList().size(), 1u);
}
