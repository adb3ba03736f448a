// The truck: the wait before unloading, one box per interval, the rhythm
// of the bundles it pays, the launch, and its door.
#include <cmath>

#include "factory_fixture.h"
#include "floor/money_rotate.h"
#include "platform/anim/animator.h"
#include "platform/physics/rigidbody.h"

using namespace engine;
using namespace factory_test;

namespace {

// Each test builds a floor with a single truck, lands boxes on its input with DeliverLanded and
// steps frame by frame until counters such as BoxesSwallowed or BundlesThrown move. Times come
// from the world clock, so they are exact only to one frame of dt_. A test that wants another
// frame length must set dt_ before LoadOne, which already steps a frame with it.
class TruckProducerTest : public FactoryTest {
protected:
    TruckProducer* LoadOne(float interval, float wait, int bundleCount, float splash, float initSpeedX = 0) {
        Load(floor_test::RegistryObjects() + "," +
             TruckObject("T", Rows({{interval, 6, 1}}), wait, bundleCount, splash, initSpeedX));
        Step(1, dt_);
        return Station<TruckProducer>("T");
    }
    static bool DoorOpen(const TruckProducer* t) { return t->truckDoorAnimator->GetBool("IsOpen"); }
    static std::vector<GameObject*> Bundles() {
        std::vector<GameObject*> out;
        Transform* holder = GameManager::Instance()->TemplateObjectManager()->transform();
        // Looks at direct children only and keeps those with a MoneyRotate, so anything else under
        // the same holder is not counted as cash.
        for (int i = 0; i < holder->childCount(); ++i)
            if (holder->GetChild(i)->gameObject()->GetComponent<MoneyRotate>()) out.push_back(holder->GetChild(i)->gameObject());
        return out;
    }
    static double Now() { return World::Current()->time().time; }
    float dt_ = 0.01f;
};

}  // namespace

TEST_F(TruckProducerTest, ABoxPaysItsBundlesOneIntervalLaterThenEverySplashInterval) {
    TruckProducer* t = LoadOne(3, 0.5f, 5, 0.2f);
    EXPECT_EQ(t->ProducerType(), EProducerType::Truck);
    EXPECT_EQ(t->outputArea->CollectableItemType(), ECollectableItemType::Money);
    EXPECT_EQ(GameManager::Instance()->ProducerManager()->TruckProducersList().front().get(), t);
    DeliverLanded(t, ECollectableItemType::Boxes);
    ASSERT_TRUE(StepUntil([&] { return t->BoxesSwallowed() == 1; }, 1000, dt_));
    // Payment times are measured from the frame of the swallow, which leaves the 0.5 s wait and
    // the delivery out of them.
    const double swallowed = Now();
    std::vector<double> paid;
    float sinceDo = 1e9f;
    // 800 frames of 0.01 s cover 8 s, while the fifth bundle is due at 3.8 s, so a surplus bundle
    // would still be seen.
    for (int i = 0; i < 800; ++i) {
        long long before = t->BundlesThrown();
        Step(1, dt_);
        if (t->BundlesThrown() == before) continue;
        paid.push_back(Now() - swallowed);
        sinceDo = std::min(sinceDo, t->truckExpandAnimator->TimeSinceTrigger("Do"));
    }
    ASSERT_EQ(paid.size(), 5u) << "five bundles for the one box, no more";
    // The slack is one frame of 0.01 s plus a little rounding. Bundle 2, for example, is due at
    // 3.0 + 0.2 * 2 = 3.4 s.
    for (size_t i = 0; i < paid.size(); ++i) EXPECT_NEAR(paid[i], 3.0 + 0.2 * i, 0.011) << "bundle " << i;
    EXPECT_EQ(Bundles().size(), 5u);
    EXPECT_LT(sinceDo, 0.02f) << "the body pulses as a bundle comes out";
}

TEST_F(TruckProducerTest, TheDefaultBundleCountIsFiveAndAStraightLaunchGoesUp) {
    dt_ = 0.25f;
    TruckProducer* t = LoadOne(1, 0.25f, -1, 0);
    EXPECT_EQ(t->splashMoneyData.bundleCount, 5);
    DeliverLanded(t, ECollectableItemType::Boxes);
    ASSERT_TRUE(StepUntil([&] { return t->BundlesThrown() == 5; }, 40));
    for (GameObject* cash : Bundles()) {
        Vector3 v = cash->GetComponent<Rigidbody>()->velocity();
        EXPECT_EQ(v.x, 0.0f) << "initSpeedX 0: no sideways speed";
        EXPECT_EQ(v.z, 0.0f);
        EXPECT_EQ(cash->GetComponent<CollectableItem>()->CollectableItemType(), ECollectableItemType::Money);
        // Bundles() is content with one MoneyRotate per object, so a second one on the same bundle
        // would show up only in this full list.
        std::vector<MoneyRotate*> landings;
        cash->GetComponents(landings);
        EXPECT_EQ(landings.size(), 1u) << "one landing behaviour";
    }
}

TEST_F(TruckProducerTest, SidewaysLaunchesStayWithinTheBound) {
    dt_ = 0.25f;
    TruckProducer* t = LoadOne(1, 0.25f, 8, 0, 1.5f);
    DeliverLanded(t, ECollectableItemType::Boxes);
    ASSERT_TRUE(StepUntil([&] { return t->BundlesThrown() == 8; }, 40));
    // Keeps the largest sideways speed of the eight. Without the check that it is above zero,
    // bundles that all fly straight would also pass the bound of 1.5.
    float spread = 0;
    for (GameObject* cash : Bundles()) {
        Vector3 v = cash->GetComponent<Rigidbody>()->velocity();
        EXPECT_LE(std::fabs(v.x), 1.5f);
        spread = std::max(spread, std::fabs(v.x));
    }
    EXPECT_GT(spread, 0.0f);
}

TEST_F(TruckProducerTest, TwoBoxesOpenTheDoorOnceAndItClosesOneSecondAfterTheLast) {
    // A quarter second is exact in binary, so the waits end on whole frames: 0.5 s is two frames
    // and the 1 s interval is four.
    dt_ = 0.25f;
    TruckProducer* t = LoadOne(1, 0.5f, 1, 0);
    EXPECT_TRUE(t->inputEmptyParticle->activeSelf());
    Ref<GameObject> bottom = DeliverLanded(t, ECollectableItemType::Boxes);
    Ref<GameObject> top = DeliverLanded(t, ECollectableItemType::Boxes);
    // Counting from this frame as 1, the truck is ready at frame 3, the door opens at 4, the first
    // box is swallowed by 7 and the second by 11, four frames apart.
    StepChecked(1);  // the first frame with boxes waiting
    EXPECT_FALSE(t->inputEmptyParticle->activeSelf());
    StepChecked(2);
    EXPECT_TRUE(t->HasInput()) << "ready 0.5 s after that frame";
    EXPECT_FALSE(DoorOpen(t));
    StepChecked(1);
    EXPECT_TRUE(DoorOpen(t)) << "opens as unloading starts";
    StepChecked(2);
    EXPECT_EQ(t->BoxesSwallowed(), 0);
    StepChecked(1);  // one interval of unloading
    EXPECT_EQ(t->BoxesSwallowed(), 1);
    EXPECT_EQ(t->NowInputAreaCount(), 1);
    StepChecked(2);
    EXPECT_FALSE(top) << "the top box went first";
    EXPECT_TRUE(DoorOpen(t));
    StepChecked(2);
    EXPECT_EQ(t->BoxesSwallowed(), 2) << "the next box one interval later";
    // The second box is already counted as swallowed here, but its object may live on a little.
    // The door's second runs from the moment the object is gone, so that moment is waited for.
    ASSERT_TRUE(StepUntil([&] { return !bottom; }, 10, dt_)) << "the box vanishes inside";
    const double vanished = Now();
    ASSERT_TRUE(StepUntil([&] { return !DoorOpen(t); }, 10, dt_));
    EXPECT_NEAR(Now() - vanished, 1.0, dt_ + 1e-3) << "closed 1 s after the last box vanished";
    EXPECT_TRUE(t->inputEmptyParticle->activeSelf());
}

TEST_F(TruckProducerTest, ALateBoxReopensTheClosingDoor) {
    dt_ = 0.25f;
    TruckProducer* t = LoadOne(1, 0.5f, 1, 0);
    Ref<GameObject> first = DeliverLanded(t, ECollectableItemType::Boxes);
    ASSERT_TRUE(StepUntil([&] { return !first; }, 20, dt_));
    StepChecked(2);  // halfway through the door's second
    ASSERT_TRUE(DoorOpen(t));
    DeliverLanded(t, ECollectableItemType::Boxes);
    // The new box does not cancel the close already under way: the door shuts first, and opens
    // again only when the truck has waited for the late box.
    ASSERT_TRUE(StepUntil([&] { return !DoorOpen(t); }, 10, dt_)) << "the pending close still happens";
    ASSERT_TRUE(StepUntil([&] { return t->HasInput(); }, 10, dt_));
    // The door follows HasInput by one frame, as in the test with two boxes.
    StepChecked(1);
    EXPECT_TRUE(DoorOpen(t)) << "open again as soon as the late box is ready";
    ASSERT_TRUE(StepUntil([&] { return t->BoxesSwallowed() == 2; }, 20, dt_));
}
