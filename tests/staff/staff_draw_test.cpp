// Two hired helpers at work in the laundry level, drawn in a real window
// (left in the build folder as staff_helpers.png): each carries a stack
// between the counters and the machines. Skips without a display.
#include <cstdlib>

#include "foundation/sprite_atlas_resolver.h"
#include "support/display_fixture.h"
#include "support/staff_fixture.h"

using namespace engine;
using draw_test::CountNear;
using namespace staff_test;

namespace {

class StaffDrawTest : public StaffTest {
protected:
    void SetUp() override { Resources::SetRoot(LAUNDRY_ASSETS_DIR); }
};

}  // namespace

TEST_F(StaffDrawTest, TwoHelpersCarryStacksBetweenTheCountersAndTheMachines) {
    SKIP_WITHOUT_DISPLAY();
    ASSERT_TRUE(SceneManager::LoadScene("Level_3010101").isLoaded());
    TheRoster()->workerCount = 2;  // before the roster's Start, as a scene value
    const float dt = 1.0f / 30;
    std::vector<Helper*> helpers;
    auto bothCarry = [&] {
        helpers.clear();
        for (const auto& ref : TheRoster()->HelpersList()) helpers.push_back(ref.get());
        if (helpers.size() != 2) return false;
        for (Helper* h : helpers)
            if (!h || h->Collector()->ItemsCountInHand() < 2 || h->Agent()->velocity().magnitude() < 0.5f) return false;
        return true;
    };
    ASSERT_TRUE(StepUntil(bothCarry, 240.0f, dt)) << "both helpers walking with a stack";

    std::string error;
    std::unique_ptr<draw_test::DrawWindow> window = draw_test::DrawWindow::Open(world, error);
    ASSERT_TRUE(window) << error;
    KX::InstallSpriteAtlasResolver();
    const draw_test::Shot shot = window->Capture("staff_helpers");
    ASSERT_FALSE(shot.rgba.empty());
    EXPECT_GT(CountNear(shot, 0xe3, 0xa9, 0x2f), 150) << "the helpers' mustard shirts";
    EXPECT_GT(CountNear(shot, 0x5a, 0x3d, 0x8f), 60) << "their purple caps and overalls";
}
