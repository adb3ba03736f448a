// The pick-up counter: identity, queue places and the cash spray.
#include "customers_fixture.h"
#include "platform/physics/rigidbody.h"

using namespace engine;
using namespace customers_test;

namespace {

class NewCounterProducerTest : public CustomersTest {
protected:
    // One step runs before the lookup, so the counter has started and registered when a test
    // receives it.
    NewCounterProducer* LoadOne(const PickUpSpec& s = {}) {
        LoadShop(PickUp(s));
        Step(1, kStep);
        return PickCounter(s.name);
    }
    static std::vector<GameObject*> Cash() {
        std::vector<GameObject*> out;
        // Keeps the order of the world's list; the payment test relies on the newest copy being
        // the last.
        for (GameObject* go : World::Current()->objects())
            if (go && go->name() == "Cash (Clone)" && !go->destroyQueued()) out.push_back(go);
        return out;
    }
};

}  // namespace

TEST_F(NewCounterProducerTest, TakesCleanClothesAndRegistersInOrder) {
    NewCounterProducer* p = LoadOne();
    EXPECT_EQ(p->ProducerType(), EProducerType::NewCounter);
    EXPECT_EQ(p->InputItemType(), ECollectableItemType::CleanCloth);
    EXPECT_EQ(p->OutputItemType(), ECollectableItemType::Money);
    EXPECT_EQ(p->inputArea->CollectableItemType(), ECollectableItemType::CleanCloth);
    EXPECT_EQ(p->outputArea->CollectableItemType(), ECollectableItemType::Money);
    EXPECT_EQ(p->bundleMoneyCount, 2);
    // The counter has entered itself here during the first step; the tests never add it.
    auto& list = GameManager::Instance()->ProducerManager()->NewCounterProducersList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].get(), p);
}

TEST_F(NewCounterProducerTest, QueuePlacesRunAlongZAndMinusOneIsTheLast) {
    NewCounterProducer* p = LoadOne();  // start (-6, 0, 2), interval 2
    EXPECT_TRUE(Near(p->GetQuenePosition(0), {-6, 0, 2}));
    // Inactive customers only fill the list; they do not start walking or queueing.
    for (int i = 0; i < 4; ++i) p->CustomersList().push_back(GameObject::CreateInactive("C")->AddComponent<Customer>());
    EXPECT_EQ(p->EntityCount(), 4);
    // With four customers -1 means index 3, at z 2 + 3 * 2 = 8. Index 7 below gives 2 + 7 * 2 = 16
    // although nobody stands there.
    EXPECT_TRUE(Near(p->GetQuenePosition(-1), p->GetQuenePosition(3)));
    EXPECT_TRUE(Near(p->GetQuenePosition(-1), {-6, 0, 8}));
    EXPECT_TRUE(Near(p->GetQuenePosition(7), {-6, 0, 16})) << "places exist beyond the visible ones";
}

// A count of 3 with bundles of 2 makes 6 copies. The first leaves during the call and the others
// follow every 0.25 s, so the sixth comes after ten steps.
TEST_F(NewCounterProducerTest, PaysCountTimesBundlesOnePerSplashWithSpeedsInRange) {
    NewCounterProducer* p = LoadOne();  // bundles 2, splash 0.25, x in [-1, 1], z in [2, 3]
    Transform* holder = GameManager::Instance()->TemplateObjectManager()->transform();
    // Each copy's launch is read in the frame it was thrown, before physics moves it.
    std::vector<Vector3> launches;
    auto newest = [&] { launches.push_back(Cash().back()->GetComponent<Rigidbody>()->velocity()); };
    p->StartGiveMoney(3);
    EXPECT_EQ(Cash().size(), 1u) << "the first at once";
    newest();
    // Each round checks both halves of an interval: no new copy after one step, exactly one after
    // two.
    for (int i = 2; i <= 6; ++i) {
        Step(1, kStep);
        EXPECT_EQ(Cash().size(), static_cast<size_t>(i - 1));
        Step(1, kStep);
        EXPECT_EQ(Cash().size(), static_cast<size_t>(i));
        newest();
    }
    // One more second, four intervals long, would expose a seventh copy.
    Step(8, kStep);
    ASSERT_EQ(Cash().size(), 6u);
    EXPECT_EQ(p->CashThrown(), 6);
    for (GameObject* cash : Cash()) {
        EXPECT_TRUE(cash->activeSelf());
        // Copies belong to the shared holder and not to the counter that threw them.
        EXPECT_EQ(cash->transform()->parent(), holder);
        EXPECT_EQ(cash->GetComponent<CollectableItem>()->CollectableItemType(), ECollectableItemType::Money);
    }
    for (const Vector3& v : launches) {
        EXPECT_GE(v.x, -1.0f);
        EXPECT_LE(v.x, 1.0f);
        EXPECT_GE(-v.z, 2.0f) << "thrown backwards";
        EXPECT_LE(-v.z, 3.0f);
        EXPECT_EQ(v.y, 0.0f);
    }
}

TEST_F(NewCounterProducerTest, ZeroOffsetsLeaveWithNoHorizontalSpeedAndZeroPaysNothing) {
    PickUpSpec s;
    s.minX = s.maxX = s.minZ = s.maxZ = 0;
    NewCounterProducer* p = LoadOne(s);
    // Zero must also suppress the copy that is otherwise thrown during the call itself.
    p->StartGiveMoney(0);
    EXPECT_TRUE(Cash().empty());
    p->StartGiveMoney(1);
    // Half a second covers the second copy, due at 0.25 s, and gives any unwanted drift time to
    // show in the positions.
    Step(4, kStep);
    ASSERT_EQ(Cash().size(), 2u);
    for (GameObject* cash : Cash()) {
        Vector3 v = cash->GetComponent<Rigidbody>()->velocity();
        EXPECT_EQ(v.x, 0.0f);
        EXPECT_EQ(v.z, 0.0f);
        EXPECT_NEAR(cash->transform()->position().x, -6.0f, 1e-4f);
        EXPECT_NEAR(cash->transform()->position().z, 0.0f, 1e-4f);
    }
}

TEST_F(NewCounterProducerTest, TheBundleCountIsTheOneAtStart) {
    NewCounterProducer* p = LoadOne();
    // The counter already took 2 when it started, so this change comes too late: 2 * 2 = 4 copies,
    // not 10. Twelve steps are enough to show more than four if the new value were used.
    GameManager::Instance()->GoldManager()->bundleMoneyCount = 5;
    p->StartGiveMoney(2);
    Step(12, kStep);
    EXPECT_EQ(Cash().size(), 4u);
}

// Each payment runs on its own timer: 1 * 2 plus 2 * 2 makes 6. If the second call replaced the
// first, only 1 + 4 = 5 would appear.
TEST_F(NewCounterProducerTest, TwoPaymentsAtOnceEachThrowTheirOwn) {
    NewCounterProducer* p = LoadOne();
    p->StartGiveMoney(1);
    p->StartGiveMoney(2);
    EXPECT_EQ(Cash().size(), 2u);
    Step(12, kStep);
    EXPECT_EQ(Cash().size(), 6u);
}
