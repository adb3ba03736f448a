// Staff speed levels: the table, level writes, and the agent's speed.
#include "support/staff_fixture.h"

using namespace engine;
using namespace staff_test;
using customers_test::kStep;

namespace {

class WorkerMoveTest : public StaffTest {
protected:
    // A lone WorkerMove with the given speeds (prices 10, 20, ...), created (Awake) at once.
    WorkerMove* MakeMove(const std::vector<float>& speeds, int level = 0) {
        // Created inactive so that the rows and the level are in place before Awake runs, which
        // happens at SetActive(true). Speeds {1, 2, 3} give the rows (0, 1, 10), (1, 2, 20) and
        // (2, 3, 30).
        GameObject* go = GameObject::CreateInactive("Mover");
        auto* move = go->AddComponent<WorkerMove>();
        for (size_t i = 0; i < speeds.size(); ++i)
            move->moveDataList.push_back({static_cast<int>(i), speeds[i], static_cast<int>(10 * (i + 1))});
        // Written straight to the field, not through SetMoveLevel, so a level outside the table
        // reaches Awake as given.
        move->moveLevel = level;
        go->SetActive(true);
        return move;
    }
};

}  // namespace

TEST_F(WorkerMoveTest, OneRowTableIsAtItsLastLevelFromTheStart) {
    test_support::LogCapture logs;
    WorkerMove* move = MakeMove({2.5f});
    EXPECT_EQ(move->MaxLevel(), 0);
    EXPECT_TRUE(move->IsFullLevel());
    EXPECT_EQ(move->GoldForUpgrade(), 10) << "the row's price, never charged";
    EXPECT_FLOAT_EQ(move->MoveSpeed(), 2.5f);
    move->Upgrade();
    EXPECT_TRUE(logs.Contains("已升到满级"));
    EXPECT_EQ(move->MoveLevel(), 0);
    EXPECT_FLOAT_EQ(move->MoveSpeed(), 2.5f);
}

TEST_F(WorkerMoveTest, LevelWritesOutsideTheTableChangeNothing) {
    WorkerMove* move = MakeMove({1, 2, 3}, 1);
    EXPECT_FLOAT_EQ(move->MoveSpeed(), 2.0f);
    EXPECT_EQ(move->GoldForUpgrade(), 20);
    // With three rows the valid levels are 0 to 2, so these are the first values past either end.
    // Each pass has its own capture, so the message for 3 can't satisfy the check for -1.
    for (int bad : {3, -1}) {
        test_support::LogCapture logs;
        move->SetMoveLevel(bad);
        EXPECT_TRUE(logs.Contains("工人速度级别不正确")) << bad;
        EXPECT_EQ(move->MoveLevel(), 1) << bad;
        EXPECT_FLOAT_EQ(move->MoveSpeed(), 2.0f) << bad;
    }
    move->SetMoveLevel(2);
    EXPECT_TRUE(move->IsFullLevel());
    EXPECT_EQ(move->GoldForUpgrade(), 30);
}

TEST_F(WorkerMoveTest, RepairsAnEmptyTableAndAStartingLevelOutsideIt) {
    {
        test_support::LogCapture logs;
        WorkerMove* move = MakeMove({});
        EXPECT_EQ(logs.Count(LogType::Error), 1);
        EXPECT_EQ(move->MaxLevel(), 0);
        EXPECT_FLOAT_EQ(move->MoveSpeed(), WorkerMove::kDefaultMoveSpeed);
    }
    test_support::LogCapture logs;
    // Level 5 in a two-row table comes down to the last row, level 1 with speed 2, and not back to
    // level 0.
    WorkerMove* move = MakeMove({1, 2}, 5);
    EXPECT_TRUE(logs.Contains("工人速度级别不正确"));
    EXPECT_EQ(move->MoveLevel(), 1);
    EXPECT_FLOAT_EQ(move->MoveSpeed(), 2.0f);
}

TEST_F(WorkerMoveTest, UpgradeChangesAWalkingAgentsSpeedAtOnce) {
    LoadStaffShop(HelperObject("Bob", {-8, 0, -4}));
    Helper* bob = GetHelper("Bob");
    NavMeshAgent* agent = bob->Agent();
    EXPECT_FLOAT_EQ(agent->speed(), 3.0f) << "the agent starts at the level's speed";
    // Gives Bob a reason to walk; the upgrade has to come while he is moving, near his old full
    // speed of 3.0.
    PutOnDropOff();
    ASSERT_TRUE(StepUntil([&] { return agent->velocity().magnitude() > 2.5f; }, 3.0f));
    bob->WorkerMove()->Upgrade();
    EXPECT_FLOAT_EQ(agent->speed(), 3.4f);
    Step(8, kStep);
    // 3.2 lies between the old speed of 3.0 and the new 3.4, so only an agent that took up the new
    // speed mid-walk passes.
    EXPECT_GT(agent->velocity().magnitude(), 3.2f) << "it walks faster";
    bob->WorkerMove()->SetMoveSpeed(9.0f);
    EXPECT_FLOAT_EQ(agent->speed(), 3.4f) << "writing the stored speed leaves the agent alone";
}
