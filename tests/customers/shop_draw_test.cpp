// The first shop as drawn in a real window after its first customers came
// in (left in the build folder as shop_draw.png): the customers' shirts,
// the counters and the door show; the fully grown shop at work; and the
// pick-up counter's pile after more payments than it has places, nobody
// collecting (pickup_pile_draw.png). Skips without a display.
#include <cstdlib>

#include "customers_fixture.h"
#include "floor/cash_pile.h"
#include "platform/render/camera.h"
#include "foundation/sprite_atlas_resolver.h"
#include "sim/shop_grower.h"
#include "staff/worker_manager.h"
#include "support/display_fixture.h"

using namespace engine;
using draw_test::CountNear;
using namespace customers_test;

namespace {

class ShopDrawTest : public CustomersTest {
protected:
    void SetUp() override { Resources::SetRoot(LAUNDRY_ASSETS_DIR); }
};

}  // namespace

TEST_F(ShopDrawTest, CustomersQueueAtTheCountersInTheFirstSeconds) {
    SKIP_WITHOUT_DISPLAY();
    ASSERT_TRUE(SceneManager::LoadScene("Level_3010101").isLoaded());
    for (int i = 0; i < 20 * 30; ++i) Step(1, 1.0f / 30);  // a few customers are in
    ASSERT_GE(GameManager::Instance()->CounterManager()->CounterList()[0]->EntityCount, 1);

    std::string error;
    std::unique_ptr<draw_test::DrawWindow> window = draw_test::DrawWindow::Open(world, error);
    ASSERT_TRUE(window) << error;
    KX::InstallSpriteAtlasResolver();
    const draw_test::Shot shot = window->Capture("shop_draw");
    ASSERT_FALSE(shot.rgba.empty());
    EXPECT_GT(draw_test::CountNear(shot, 0xc9, 0x8f, 0x5a) + draw_test::CountNear(shot, 0xe8, 0xc3, 0x9e), 200) << "the drop-off desk";
    EXPECT_GT(draw_test::CountNear(shot, 0x5a, 0x8f, 0xc9) + draw_test::CountNear(shot, 0xa9, 0xc8, 0xea), 200) << "the pick-up desk";
}

// The shop fully grown (every zone bought, eight helpers hired) after two
// minutes of work, as the player sees it from the middle of the floor (left
// in the build folder as grown_shop_draw.png): the helpers' mustard shirts
// show among the machines.
TEST_F(ShopDrawTest, GrownShopWithHelpersAtWork) {
    SKIP_WITHOUT_DISPLAY();
    ASSERT_TRUE(SceneManager::LoadScene("Level_3010101").isLoaded());
    ShopGrower grower;
    for (int i = 0; i < 300 && !grower.Step(); ++i) Step(1, 1.0f / 30);
    ASSERT_TRUE(grower.Done());
    ASSERT_EQ(GameManager::Instance()->WorkerManager()->WorkerCount(), 8);
    GameObject::Find("Player")->transform()->setPosition({0, 0, -9.8f});
    for (int i = 0; i < 120 * 30; ++i) Step(1, 1.0f / 30);

    std::string error;
    std::unique_ptr<draw_test::DrawWindow> window = draw_test::DrawWindow::Open(world, error);
    ASSERT_TRUE(window) << error;
    KX::InstallSpriteAtlasResolver();
    const draw_test::Shot shot = window->Capture("grown_shop_draw");
    ASSERT_FALSE(shot.rgba.empty());
    int mustard = 0;
    for (size_t i = 0; i + 3 < shot.rgba.size(); i += 4)
        mustard += shot.rgba[i] > 170 && shot.rgba[i + 1] > 110 && shot.rgba[i + 1] < 190 && shot.rgba[i + 2] < 90 &&
                   shot.rgba[i] - shot.rgba[i + 2] > 110;
    EXPECT_GT(mustard, 300) << "helpers at work";
}

TEST_F(ShopDrawTest, ThePickUpCountersUncollectedPileStandsTidyAtItsBound) {
    SKIP_WITHOUT_DISPLAY();
    ASSERT_TRUE(SceneManager::LoadScene("Level_3010101").isLoaded());
    Step(2, 1.0f / 30);
    NewCounterProducer* counter = PickCounter("PickUpCounter");
    ASSERT_NE(counter, nullptr);
    CashPile* pile = counter->cashPile.get();
    ASSERT_NE(pile, nullptr);
    GameObject::Find("Player")->transform()->setPosition({1, 0, -7});  // beside the pile, out of its reach
    // Customers paying for 35 items: four bundles each, past the pile's places.
    counter->StartGiveMoney(35);
    for (int i = 0; i < 20 * 30; ++i) Step(1, 1.0f / 30);
    EXPECT_EQ(counter->CashThrown(), 35 * 4);
    EXPECT_EQ(pile->Count(), pile->Capacity()) << "no more objects than places";
    EXPECT_EQ(pile->Worth(), 35 * 4) << "the payments past the bound raised the bundles lying there";

    std::string error;
    std::unique_ptr<draw_test::DrawWindow> window = draw_test::DrawWindow::Open(world, error);
    ASSERT_TRUE(window) << error;
    KX::InstallSpriteAtlasResolver();
    const draw_test::Shot shot = window->Capture("pickup_pile_draw", 20);
    ASSERT_FALSE(shot.rgba.empty());
    const Vector3 at = Camera::main()->WorldToScreenPoint(pile->transform()->position());
    const int green = draw_test::CashGreenAround(shot, {at.x, at.y}, 120, 80);
    EXPECT_GT(green, 2000) << "a big pile of cash by the pick-up counter";
}
