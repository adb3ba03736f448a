// The factory level as drawn in a real window once its chain runs (left in
// the build folder as factory_draw.png): workers carrying, the truck's door
// open, its cash on the floor; and the truck's pile after more payments than
// it has places, nobody collecting (truck_pile_draw.png). Skips without a display.
#include "factory_fixture.h"
#include "floor/cash_pile.h"
#include "floor/collector.h"
#include "foundation/sprite_atlas_resolver.h"
#include "platform/render/camera.h"
#include "staff/worker.h"
#include "support/display_fixture.h"

using namespace engine;

namespace {

class FactoryDrawTest : public test_support::WorldTest {
protected:
    void SetUp() override { Resources::SetRoot(LAUNDRY_ASSETS_DIR); }
};

bool ACarryingWorker() {
    for (Worker* w : FindObjectsOfType<Worker>())
        if (w->Collector()->ItemsCountInHand() >= 2) return true;
    return false;
}

}  // namespace

TEST_F(FactoryDrawTest, WorkersCarryTheTruckIsOpenAndCashLiesOnTheFloor) {
    SKIP_WITHOUT_DISPLAY();
    ASSERT_TRUE(SceneManager::LoadScene("Level_3010102").isLoaded());
    TruckProducer* truck = GameObject::Find("Truck")->GetComponent<TruckProducer>();
    bool ready = false;
    for (int i = 0; i < 120 * 30 && !ready; ++i) {
        Step(1, 1.0f / 30);
        ready = truck->BundlesThrown() >= 15 && truck->truckDoorAnimator->GetBool("IsOpen") && ACarryingWorker();
    }
    ASSERT_TRUE(ready) << "the chain did not get going";

    std::string error;
    std::unique_ptr<draw_test::DrawWindow> window = draw_test::DrawWindow::Open(world, error);
    ASSERT_TRUE(window) << error;
    KX::InstallSpriteAtlasResolver();
    const draw_test::Shot shot = window->Capture("factory_draw", 20);
    ASSERT_FALSE(shot.rgba.empty());
    EXPECT_GT(draw_test::CountNear(shot, 0x3f, 0x9d, 0x4a), 80) << "green cash on the floor";
    EXPECT_GT(draw_test::CountNear(shot, 0xf2, 0x8c, 0x28), 80) << "the workers' orange vests";
    EXPECT_GT(draw_test::CountNear(shot, 0xd9, 0x48, 0x3b), 200) << "the truck's red cab";
    EXPECT_GT(draw_test::CountNear(shot, 0xc8, 0x96, 0x5a), 40) << "cardboard boxes";
}

TEST_F(FactoryDrawTest, TheTrucksUncollectedPileStandsTidyAtItsBound) {
    SKIP_WITHOUT_DISPLAY();
    ASSERT_TRUE(SceneManager::LoadScene("Level_3010102").isLoaded());
    Step(2, 1.0f / 30);
    TruckProducer* truck = GameObject::Find("Truck")->GetComponent<TruckProducer>();
    CashPile* pile = truck->cashPile.get();
    ASSERT_NE(pile, nullptr);
    // Payments past the pile's places, a few frames apart, the player away from the pile.
    const int payments = pile->Capacity() + 40;
    for (int i = 0; i < payments; ++i) {
        truck->ProduceOneBundleCash();
        Step(2, 1.0f / 30);
    }
    Step(60, 1.0f / 30);
    EXPECT_EQ(pile->Count(), pile->Capacity()) << "no more objects than places";
    EXPECT_GE(pile->Worth(), payments) << "every payment is in the pile's worth (the chain pays too)";
    EXPECT_EQ(pile->Worth(), truck->BundlesThrown());

    std::string error;
    std::unique_ptr<draw_test::DrawWindow> window = draw_test::DrawWindow::Open(world, error);
    ASSERT_TRUE(window) << error;
    KX::InstallSpriteAtlasResolver();
    const draw_test::Shot shot = window->Capture("truck_pile_draw", 20);
    ASSERT_FALSE(shot.rgba.empty());
    // Around the pile's place on the screen: its stacks are a block of green notes.
    const Vector3 at = Camera::main()->WorldToScreenPoint(pile->transform()->position());
    const int green = draw_test::CashGreenAround(shot, {at.x, at.y}, 120, 80);
    EXPECT_GT(green, 2000) << "a big pile of cash by the truck";
}
