// The guide's learned steps kept with the level's saved shop: noted once
// each as they are learned, recalled by a later load, and nothing kept in a
// level opened by itself.
#include "data/game_saver.h"
#include "feel/guide_memory.h"
#include "flow/panel_fixture.h"

using namespace panel_test;

namespace {

class GuideMemoryTest : public PanelTest {};

TEST_F(GuideMemoryTest, LearnedStepsAreNotedOnceAndRecalledLater) {
    StartGame();
    GuideFade fade;
    GuideMemory memory;
    memory.Recall(fade);  // the level being played: the first
    memory.Note(fade);
    ObjShop* shop = GameSaver::Instance().Record().FindShop(3010101);
    EXPECT_TRUE(!shop || shop->guideLearned.empty()) << "nothing learned yet";

    for (int i = 0; i < GuideFade::kTimesPerStep; ++i) fade.Update(GuideStep::Cash, true, 3, 0.1f);
    fade.Update(GuideStep::PickUp, true, 3, 0.1f);  // once only: not learned
    memory.Note(fade);
    memory.Note(fade);
    shop = GameSaver::Instance().Record().FindShop(3010101);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->guideLearned, std::vector<std::string>{"Cash"});

    shop->guideLearned = {"DropOff", "Machine", "MachineOutput", "PickUp", "Cash"};
    GuideFade later;
    GuideMemory again;
    again.Recall(later);
    EXPECT_TRUE(later.Learned());
    EXPECT_FALSE(later.Shown()) << "a player coming back is not taught the loop again";
    again.Note(later);
    EXPECT_EQ(shop->guideLearned.size(), 5u) << "recalled steps are not noted twice";
}

TEST_F(GuideMemoryTest, ALevelOpenedByItselfKeepsNothing) {
    ASSERT_TRUE(engine::SceneManager::LoadScene("Level_3010101").isLoaded());
    Step();
    GuideFade fade;
    GuideMemory memory;
    memory.Recall(fade);
    fade.Learn(GuideStep::DropOff);
    memory.Note(fade);
    EXPECT_FALSE(GameSaver::Instance().AlreadyLoaded());
}

}  // namespace
