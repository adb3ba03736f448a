// The staff roster: its hiring table, the registry's slot, a scene count outside the table.
#include "floor/game_manager.h"
#include "support/staff_fixture.h"

using namespace engine;
using namespace staff_test;

namespace {

class WorkerManagerTest : public StaffTest {};

}  // namespace

TEST_F(WorkerManagerTest, FourRowHiringTableGivesThreeHiresAtTheFirstThreePrices) {
    LoadStaffShop(RosterObject("[100, 250, 600, 999]"));
    WorkerManager* roster = TheRoster();
    ASSERT_EQ(GameManager::Instance()->WorkerManager(), roster) << "the registry's slot";
    EXPECT_EQ(roster->MaxWorkerCount(), 3);
    std::vector<int> paid;
    // The price is read before each hire because it follows the current count: 100 at zero
    // workers, 250 at one, 600 at two. At three the roster is full and the loop ends, so the last
    // row's 999 is never paid.
    while (!roster->IsFullWorker()) {
        paid.push_back(roster->GoldForHire());
        roster->HireWorker();
    }
    EXPECT_EQ(paid, (std::vector<int>{100, 250, 600}));
    EXPECT_EQ(roster->WorkerCount(), 3);
    test_support::LogCapture logs;
    roster->HireWorker();
    EXPECT_EQ(roster->WorkerCount(), 3) << "a full roster hires nobody";
    EXPECT_EQ(logs.Count(LogType::Error), 0);
}

TEST_F(WorkerManagerTest, SceneCountOutsideTheHiringTableIsBroughtIntoIt) {
    // Capturing starts before the shop loads, since the message is logged while the scene's count
    // is being corrected.
    test_support::LogCapture logs;
    LoadStaffShop(RosterObject("[100, 200]", 4));
    EXPECT_TRUE(logs.Contains("工人数量设置不正确"));
    // A count of 4 against two rows comes down to 1, the last row's index, so the roster is full
    // and the price read is that row's 200.
    EXPECT_EQ(TheRoster()->WorkerCount(), 1);
    EXPECT_TRUE(TheRoster()->IsFullWorker());
    EXPECT_EQ(TheRoster()->GoldForHire(), 200);
}
