// The parts producer: no carry-over, a full output that blocks and resumes,
// the two output layouts and their faults, the decoration's pace.
#include "factory_fixture.h"
#include "platform/anim/timeline_player.h"
#include "platform/tween/tween_animation.h"

using namespace engine;
using namespace factory_test;
using floor_test::kDt;

namespace {

// Runs one parts station named "P". Its timing tests start with one frame already on the clock,
// because LoadOne runs the first Update.
class PartsProducerTest : public FactoryTest {
protected:
    // A row's middle number, the input limit, is 0 because this station takes nothing in; the last
    // is the output limit that the text shows, as in "0/3".
    PartsProducer* LoadOne(const std::vector<Row>& rows, Layout layout = {}, bool collectable = true) {
        Load(floor_test::RegistryObjects() + "," + PartsObject("P", Rows(rows), layout, collectable));
        Step(1, kDt);  // Start, then the first Update
        return Station<PartsProducer>("P");
    }
    // Steps until the producer has made `parts` parts in all (or gives up).
    int StepUntilMade(PartsProducer* p, int parts, int frames = 200) {
        // Counts the parts lying in the output, so a part that was taken must be replaced before
        // the target is reached. The default 200 frames are 50 s; a shortfall comes back as a
        // smaller number for the caller to compare.
        for (int i = 0; i < frames && p->NowOutputAreaCount() < parts; ++i) StepChecked(1);
        return p->NowOutputAreaCount();
    }
    // World position of the output's i-th part, index 0 being the lowest of a column. The index is
    // not checked, so assert the count first.
    static Vector3 At(const Producer* p, int i) { return p->OutputAreaItemList()[static_cast<size_t>(i)]->transform()->position(); }
};

}  // namespace

TEST_F(PartsProducerTest, IdentityWiringAndRegistration) {
    PartsProducer* p = LoadOne({{1, 0, 3}});
    EXPECT_EQ(p->ProducerType(), EProducerType::Part);
    EXPECT_EQ(p->InputItemType(), ECollectableItemType::_NULL);
    EXPECT_EQ(p->OutputItemType(), ECollectableItemType::Parts);
    EXPECT_EQ(p->outputArea->RootProducer(), p);
    EXPECT_EQ(p->outputArea->CollectableItemType(), ECollectableItemType::Parts);
    EXPECT_EQ(p->outputAreaText->text, "0/3");
    auto& list = GameManager::Instance()->ProducerManager()->PartsProducersList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].get(), p);
}

TEST_F(PartsProducerTest, ALongFrameMakesOnePartAndCarriesNothingOver) {
    world.time().maximumDeltaTime = 3.0f;  // let one frame last 2.5 s
    PartsProducer* p = LoadOne({{2, 0, 5}});
    // The load step left 0.25 s on the timer, so it reaches 2.75 s against an interval of 2 s.
    StepChecked(1, 2.5f);
    EXPECT_EQ(p->NowOutputAreaCount(), 1);
    EXPECT_EQ(p->PassTime(), 0.0f) << "the 0.75 s beyond the interval are dropped";
    // Had the 0.75 s been kept, 1.5 s more would give 2.25 s and a second part here. Starting from
    // 0, it takes the next 0.5 s to reach 2 s.
    StepChecked(1, 1.5f);
    EXPECT_EQ(p->NowOutputAreaCount(), 1) << "the next cycle started from 0, not from 0.75";
    EXPECT_EQ(p->PassTime(), 1.5f);
    StepChecked(1, 0.5f);
    EXPECT_EQ(p->NowOutputAreaCount(), 2);
}

TEST_F(PartsProducerTest, AFullOutputBlocksUntilACarrierTakesAPart) {
    PartsProducer* p = LoadOne({{1, 0, 3}});
    GameObject* marker = p->outputArea->maxMarker.get();
    ASSERT_EQ(StepUntilMade(p, 3), 3);
    EXPECT_TRUE(p->IsOutputAreaFull());
    EXPECT_TRUE(marker->activeSelf());
    EXPECT_EQ(p->outputAreaText->text, "3/3");
    // 5 s, or five intervals, pass without a part, and the timer rests at 0 instead of saving up
    // time.
    StepChecked(20);
    EXPECT_EQ(p->NowOutputAreaCount(), 3) << "no fourth part while full";
    EXPECT_EQ(p->PassTime(), 0.0f);
    EXPECT_FALSE(p->IsWorking());

    ASSERT_NE(TakeTop(p), nullptr);
    // Marker, count and text are checked before any step, so they must change during the take
    // itself and not in the next Update.
    EXPECT_FALSE(marker->activeSelf()) << "the marker goes as the part is taken";
    EXPECT_EQ(p->ExpressionOutputCount(), 2);
    EXPECT_EQ(p->outputAreaText->text, "2/3");
    StepChecked(1);
    EXPECT_TRUE(p->IsWorking()) << "the cycle resumes in the frame after the take";
    EXPECT_EQ(p->PassTime(), kDt);
    EXPECT_EQ(StepUntilMade(p, 3), 3);
    EXPECT_TRUE(marker->activeSelf());
}

TEST_F(PartsProducerTest, TheSingleColumnClosesEveryGapOverHalfASecond) {
    PartsProducer* p = LoadOne({{0.25f, 0, 4}});
    ASSERT_EQ(StepUntilMade(p, 4), 4);
    const Vector3 base = p->GetOutputAreaPosition();
    // The spacing is the fixture's outputStackInterval of 0.5, so the four parts lie 0, 0.5, 1 and
    // 1.5 above the base.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(At(p, i), base + Vector3::up() * (0.5f * i)) << "placed at once, part " << i;
    EXPECT_EQ(p->OutputAreaItemList()[0]->transform()->parent(), p->outputArea->transform());

    // Someone takes the second part from below: the two above it slide down.
    Ref<GameObject> taken = p->OutputAreaItemList()[1];
    // TakeTop would remove the uppermost part, so the item is told directly that it was collected;
    // it leaves the list at once.
    taken->GetComponent<CollectableItem>()->OnCollected();
    ASSERT_EQ(p->OutputAreaItemList().size(), 3u);
    StepChecked(1);
    // The old third part slides from 1 to 0.5 above the base in 0.5 s, so after one frame it must
    // still be above its new place.
    EXPECT_GT(At(p, 1).y, base.y + 0.5f + 1e-3f) << "still sliding after 0.25 s";
    StepChecked(1);
    // Stops at the three parts that were left, because the producer has room again and can add a
    // new one meanwhile.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR((At(p, i) - (base + Vector3::up() * (0.5f * i))).magnitude(), 0.0f, 1e-5f) << i;
}

TEST_F(PartsProducerTest, ColumnsFillOneAfterTheOtherAndAMissingColumnIsReported) {
    // Two columns of three hold 6 parts while the output allows 8, so the seventh part has no
    // column to go to.
    PartsProducer* p = LoadOne({{1, 0, 8}}, Layout{2, 3});
    test_support::LogCapture logs;
    ASSERT_EQ(StepUntilMade(p, 6), 6);
    StepChecked(2);  // the sixth part's flight
    EXPECT_FALSE(logs.Contains("n*n*n"));
    const Transform* col1 = p->outputStackData.parentsList[1].get();
    // Part i goes to column i / 3 and row i % 3: part 3 is column 1, row 0, and part 5 is column
    // 1, row 2, which is 2 x 0.5 = 1 unit up.
    EXPECT_NEAR((At(p, 3) - col1->position()).magnitude(), 0.0f, 1e-5f) << "part 3 starts the second column";
    EXPECT_NEAR((At(p, 5) - (col1->position() + Vector3::up())).magnitude(), 0.0f, 1e-5f);

    ASSERT_EQ(StepUntilMade(p, 7), 7);
    EXPECT_TRUE(logs.Contains("Pn*n*n的数量小于输出区数量上限"));
    EXPECT_EQ(logs.Count(LogType::Error), 2) << "the layout message, then the failure's own";
    StepChecked(2);
    EXPECT_EQ(At(p, 6), p->finalPart->transform()->position()) << "the seventh part stays where it was made";
    EXPECT_NE(TakeTop(p), nullptr) << "it counts and can be taken";
}

TEST_F(PartsProducerTest, APartWithoutItsCollectableComponentIsReportedAndStays) {
    // Started before loading, because an interval of one frame lets the first part be made, and
    // reported, during LoadOne itself.
    test_support::LogCapture logs;
    PartsProducer* p = LoadOne({{0.25f, 0, 2}}, {}, false);
    ASSERT_EQ(StepUntilMade(p, 2), 2);
    // One error for each of the two parts made.
    EXPECT_EQ(logs.Count(LogType::Error), 2);
    EXPECT_TRUE(logs.Contains("零件缺少CollectableItem组件"));
    // Without the component the part cannot be taken, yet it still fills its place, so the output
    // stays full.
    EXPECT_EQ(TakeTop(p), nullptr);
    EXPECT_TRUE(p->IsOutputAreaFull());
}

TEST_F(PartsProducerTest, TheTimelineLastsOneIntervalAndTheCycleAnimationRestarts) {
    // The second row is the next level, which UpgradeProducer switches to below.
    PartsProducer* p = LoadOne({{2, 0, 5}, {1, 0, 5}});
    TimelinePlayer* tl = p->TimelinePlayer();
    ASSERT_NE(tl, nullptr) << "found among the children";
    TweenAnimation* spin = p->cycleAnimation.get();
    EXPECT_TRUE(tl->isPlaying());
    EXPECT_FLOAT_EQ(tl->playbackSpeed(), 2.0f) << "timelineTime 4 over an interval of 2";
    EXPECT_TRUE(spin->IsPlaying());
    // Seven frames and the one from loading make the 2 s.
    StepChecked(7);  // 2 s: the part is made
    EXPECT_EQ(p->NowOutputAreaCount(), 1);
    EXPECT_EQ(tl->state(), PlayState::Paused);
    EXPECT_EQ(tl->time(), 0.0f);

    p->UpgradeProducer();  // interval 1: the speed follows at the next cycle
    StepChecked(1);
    EXPECT_TRUE(tl->isPlaying());
    // timelineTime 4 over the new interval of 1.
    EXPECT_FLOAT_EQ(tl->playbackSpeed(), 4.0f);
    // One frame's worth of elapsed time shows that the tween began again instead of running on
    // from the first cycle.
    EXPECT_NEAR(spin->tween().Elapsed(), kDt, 1e-5f) << "restarted with the cycle";
}
