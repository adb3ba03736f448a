// The tester objects of "GameUI" (the debug menu, the frame-rate display and
// the playing panel's win, lose and coin buttons) exist only in a tester
// build; the game panels work the same either way.
#include "debug/tester_build.h"
#include "debug_fixture.h"

using namespace engine;
using namespace debug_test;

namespace {

using Names = std::set<std::string>;

struct BuildCase {
    const char* name;
    bool tester;
    Names playingButtons;
};

class TesterObjectsTest : public DebugTest, public ::testing::WithParamInterface<BuildCase> {};

bool Active(const std::string& path) {
    Transform* t = GameObject::Find("UIRoot")->transform()->Find(path);
    return t && t->gameObject()->activeInHierarchy();
}

}  // namespace

TEST_P(TesterObjectsTest, OnlyATesterBuildShowsTheTesterObjects) {
    const BuildCase& c = GetParam();
    TesterBuild::SetEnabled(c.tester);
    LoadGameUi();
    EXPECT_EQ(Active("DebugMenu"), c.tester);
    EXPECT_EQ(Active("DebugInfo"), c.tester);
    // Shown twice: a panel shown again does not bring its tester buttons back.
    for (int round = 0; round < 2; ++round) {
        Game().ChangeState(EGameState::GamePrepare);
        EXPECT_EQ(Clickable("debugBtn"), c.tester);
        EXPECT_EQ(ClickableButtons(), (Names{"startBtn"}));
        Tap("startBtn");
        ASSERT_EQ(Shown(), Names{"PlayingPanel"});
        EXPECT_EQ(ClickableButtons(), c.playingButtons) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Builds, TesterObjectsTest,
                         ::testing::Values(BuildCase{"Tester", true, {"winBtn", "loseBtn", "addCoinBtn", "reduceCoinBtn", "pauseBtn"}},
                                           BuildCase{"Player", false, {"pauseBtn"}}),
                         [](const ::testing::TestParamInfo<BuildCase>& info) { return std::string(info.param.name); });
