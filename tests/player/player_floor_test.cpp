// The player at work on the real floor prefabs: walked by a drag through the
// engine's input into a washing machine's input area with dirty bundles in
// hand, and round to its output area to pick the washed bundles up again.
#include <fstream>
#include <functional>
#include <sstream>

#include "floor/collectable_item.h"
#include "floor/collector.h"
#include "floor/game_manager.h"
#include "floor/player.h"
#include "floor/washing_machine.h"
#include "player/player_move2.h"
#include "player/universal_animator.h"
#include "player_fixture.h"

using namespace engine;
using namespace player_test;

namespace {

class PlayerFloorTest : public PlayerTest {
public:
    void SetUp() override {
        for (const char* p : {"washing_machine", "dirty_cloth", "clean_cloth", "carrier"}) {
            std::ifstream in(std::string(LAUNDRY_TEST_SOURCE_DIR) + "/assets/prefabs/" + p + ".json");
            ASSERT_TRUE(in) << p;
            std::stringstream text;
            text << in.rdbuf();
            WriteResource(std::string("prefabs/") + p + ".json", text.str());
        }
    }
    // Holds a drag of 100 pixels towards `way` (screen directions) until `done` or `maxSeconds`.
    bool WalkUntil(Vector2 way, const std::function<bool()>& done, float maxSeconds) {
        Press(kOffUI);
        MoveTo(kOffUI + way * 100.0f);
        bool ok = done();
        for (int i = 0; !ok && i < static_cast<int>(maxSeconds / kDt); ++i) {
            Step(1, kDt);
            ok = done();
        }
        Release(kOffUI + way * 100.0f);
        return ok;
    }
    bool WaitUntil(const std::function<bool()>& done, float maxSeconds) {
        for (int i = 0; !done() && i < static_cast<int>(maxSeconds / kDt); ++i) Step(1, kDt);
        return done();
    }
    int HandOf(ECollectableItemType kind) const {
        int n = 0;
        for (const auto& ref : collector->collectedItemList)
            if (GameObject* go = ref.get())
                n += go->GetComponent<CollectableItem>()->CollectableItemType() == kind;
        return n;
    }
    Vector3 Hero() { return PositionOf("Hero"); }
    Collector* collector = nullptr;
};

}  // namespace

TEST_F(PlayerFloorTest, DraggedIntoTheMachineWithDirtyBundlesAndRoundToPickThemUpWashed) {
    test_support::LogCapture logs;
    LoadScene(R"({"name": "GameManager", "components": [{"type": "GameManager"}, {"type": "ProducerManager"}]},
                 {"name": "Loose", "components": [{"type": "TemplateObjectManager"}]},
                 {"name": "Ground", "tag": "Floor", "position": [0, -0.5, 0],
                  "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]},
                 {"prefab": "washing_machine", "name": "Machine", "position": [0, 0, 0]},
                 {"prefab": "dirty_cloth", "name": "DirtyTemplate", "active": false},
                 {"prefab": "carrier", "name": "Hero", "position": [-1.6, 0, -6]})");
    EXPECT_EQ(logs.Count(LogType::Error), 0) << (logs.lines.empty() ? "" : logs.lines.front().second);
    auto* machine = Get<WashingMachine>("Machine");
    collector = Get<Collector>("Hero");
    ASSERT_TRUE(machine && collector);

    // The carrier prefab is the whole player: the registry's Player reaches its mover and driver.
    Player* player = GameManager::Instance()->Player();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->PlayerMove(), static_cast<PlayerMoveSpeed*>(Get<PlayerMove2>("Hero")));
    auto* driver = Get<UniversalAnimator>("Hero");
    EXPECT_TRUE(driver->IsPlayer());

    GameObject* tpl = nullptr;
    for (GameObject* go : World::Current()->objects())
        if (go && go->name() == "DirtyTemplate") tpl = go;
    ASSERT_NE(tpl, nullptr);
    for (int i = 0; i < 3; ++i) {
        GameObject* dirty = Instantiate(tpl, Hero() + Vector3{0, 1, 0}, Quaternion::identity());
        dirty->SetActive(true);
        collector->OnCollect(dirty);
    }
    Step(1, kDt);
    ASSERT_EQ(HandOf(ECollectableItemType::DirtyCloth), 3);
    Animator* animator = Get<Animator>("Hero");
    EXPECT_TRUE(animator->GetBool("Carry"));
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 1.0f);

    // Up the screen into the input area (x -1.6, z -0.95..0.35); the bundles go in.
    ASSERT_TRUE(WalkUntil({0, 1}, [&] { return Hero().z > -0.6f; }, 5));
    EXPECT_NEAR(Hero().x, -1.6f, 1e-3f) << "straight up the screen is straight along +z";
    ASSERT_TRUE(WaitUntil([&] { return collector->ItemsCountInHand() == 0; }, 5));
    EXPECT_FALSE(animator->GetBool("Carry"));

    // Washed one by one into the output area.
    ASSERT_TRUE(WaitUntil([&] { return machine->NowOutputAreaCount() == 3; }, 40));

    // Round the machine: down, right, up into the output area (x 1.6).
    ASSERT_TRUE(WalkUntil({0, -1}, [&] { return Hero().z < -2.5f; }, 5));
    ASSERT_TRUE(WalkUntil({1, 0}, [&] { return Hero().x > 1.6f; }, 5));
    ASSERT_TRUE(WalkUntil({0, 1}, [&] { return Hero().z > -0.6f; }, 5));
    ASSERT_TRUE(WaitUntil([&] { return collector->ItemsCountInHand() == 3; }, 5));
    EXPECT_EQ(HandOf(ECollectableItemType::CleanCloth), 3);
    EXPECT_EQ(machine->NowOutputAreaCount(), 0);
    EXPECT_TRUE(animator->GetBool("Carry"));
    EXPECT_EQ(logs.Count(LogType::Error), 0) << (logs.lines.empty() ? "" : logs.lines.back().second);
}
