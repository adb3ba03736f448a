// A process killed at any point of a save leaves both slots loadable: each slot
// is replaced by rename, so it holds either the previous or the new record.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <random>

#include "data/game_saver_constant.h"
#include "data/game_saver_storage.h"
#include "data/save_file_store.h"
#include "save_test_support.h"

namespace {

using save_test::Sandbox;

// Big enough that a write takes a while, so kills also land inside one.
ObjPlayer RecordWithCoins(int32_t coins) {
    ObjPlayer p;
    p.bag.items.emplace_back(2010101, coins);
    for (int32_t i = 0; i < 300; ++i) p.levels.levels.emplace_back(3010101 + i);
    p.levels.currentLevelID = 3010101;
    return p;
}

int32_t Coins(const std::optional<ObjPlayer>& record) {
    return record ? record->bag.items.front().count : -1;
}

// Saves records with a rising coin count, starting from `from`, until killed.
[[noreturn]] void SaveForever(int32_t from) {
    GameSaverStorage& storage = GameSaverStorage::Instance();
    ObjPlayer record = RecordWithCoins(from);
    for (int32_t i = from; i < from + 1000000; ++i) {
        record.bag.items.front().count = i;
        storage.Save(&record);
    }
    std::_Exit(0);
}

TEST(SaveCrash, KillsDuringSavesLeaveBothSlotsLoadable) {
    IN_FRESH_PROCESS({
        Sandbox sandbox;
        GameSaverStorage& storage = GameSaverStorage::Instance();
        storage.Init();
        const ObjPlayer first = RecordWithCoins(0);
        storage.Save(&first);

        std::mt19937 rng(20240917u);
        std::uniform_int_distribution<int> delayUs(0, 4000);
        for (int kill = 0; kill < 100; ++kill) {
            const int32_t main = Coins(SaveFileStore::Load<ObjPlayer>(GameSaverConstant::g_identifier));
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            // Rewriting the current value first keeps main and backup at most one save apart.
            if (child == 0) SaveForever(main);
            ::usleep(static_cast<useconds_t>(delayUs(rng)));
            ::kill(child, SIGKILL);
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status)) << "kill " << kill << ": the child ended by itself";

            std::optional<ObjPlayer> mainSlot, backupSlot;
            ASSERT_NO_THROW(mainSlot = SaveFileStore::Load<ObjPlayer>(GameSaverConstant::g_identifier)) << "kill " << kill;
            ASSERT_NO_THROW(backupSlot = SaveFileStore::Load<ObjPlayer>(GameSaverConstant::g_identifierBackUp))
                << "kill " << kill;
            ASSERT_TRUE(mainSlot && backupSlot) << "kill " << kill;
            const int32_t m = Coins(mainSlot), b = Coins(backupSlot);
            EXPECT_TRUE(m == b || m == b + 1) << "kill " << kill << ": main " << m << ", backup " << b;
            EXPECT_GE(m, main) << "kill " << kill << ": the main slot went back";
            EXPECT_EQ(mainSlot->levels.levels.size(), 300u);
        }
    });
}

}  // namespace
