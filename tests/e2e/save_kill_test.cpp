// laundry-sim killed (SIGKILL) at random moments of runs that save: starting
// play, winning and moving on to the next level (each pass saves), the
// interval save and the quit. Every run goes on from the data the last one
// left. After every kill both slots still load, nothing was set aside as
// unreadable, and the record the game would load (main, else backup) has not
// gone back: no fewer levels passed, no fewer coins.
#include <fcntl.h>  // O_WRONLY
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include "data/game_saver_constant.h"
#include "data/obj_player.h"
#include "data/save_file_store.h"
#include "platform/application.h"
#include "support/sim_process.h"

extern char** environ;

using namespace sim_test;

namespace {

struct Progress {
    int passed = -1;  // -1: no record yet
    long long coins = -1;
};

Progress Of(const ObjPlayer& record) {
    Progress p;
    p.passed = 0;
    for (const auto& level : record.levels.levels) p.passed += level.levelState == LevelState::Passed;
    const ObjItem* coin = nullptr;
    for (const auto& item : record.bag.items)
        if (item.itemID == 2010101) coin = &item;
    p.coins = coin ? coin->count : 0;
    return p;
}

// Starts laundry-sim with `args`, its output thrown away.
pid_t Spawn(const std::vector<std::string>& args) {
    std::vector<std::string> all = {std::string(LAUNDRY_BINARY_DIR) + "/laundry-sim"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &io, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&io);
    return pid;
}

class SaveKillTest : public SimTest {};

TEST_F(SaveKillTest, KilledRunsNeverLoseBothSlotsNorGoBack) {
    const std::vector<std::string> run = {
        "--data-dir",   data.string(),  "--seconds", "40",       "--click",   "startBtn@1", "--click",
        "addCoinBtn@2", "--click",      "winBtn@3",  "--click",  "nextBtn@4", "--click",    "startBtn@6",
        "--click",      "addCoinBtn@7", "--click",   "winBtn@8", "--click",   "nextBtn@9"};
    // Whole runs first: how long one takes on this machine, so that the kills
    // spread over a run.
    std::vector<long long> wholeUs;
    for (int i = 0; i < 3; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        const pid_t whole = Spawn(run);
        ASSERT_GT(whole, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(whole, &status, 0), whole);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a whole run must succeed";
        wholeUs.push_back(
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    std::sort(wholeUs.begin(), wholeUs.end());
    int status = 0;

    engine::Application::SetPersistentDataPath(data.string());
    SaveFileStore::SetEncode(true);
    auto load = [](std::string_view slot, bool& usable) -> std::optional<ObjPlayer> {
        try {
            usable = true;
            return SaveFileStore::Load<ObjPlayer>(slot);
        } catch (const std::exception& e) {
            usable = false;
            ADD_FAILURE() << slot << " unusable: " << e.what();
            return std::nullopt;
        }
    };
    bool ok = true;
    Progress last = Of(*load(GameSaverConstant::g_identifier, ok));
    const Progress start = last;

    std::mt19937 rng(18u);
    // Up to three quarters of the quickest whole run: the machine's load changes
    // while the test runs, and most runs must still die before their end.
    std::uniform_int_distribution<long long> delay(0, wholeUs[0] * 3 / 4);
    int killedBeforeTheEnd = 0;
    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE("run " + std::to_string(i));
        const pid_t child = Spawn(run);
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(rng)));
        ::kill(child, SIGKILL);
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        killedBeforeTheEnd += WIFSIGNALED(status);

        bool mainOk = false, backupOk = false;
        const std::optional<ObjPlayer> main = load(GameSaverConstant::g_identifier, mainOk);
        const std::optional<ObjPlayer> backup = load(GameSaverConstant::g_identifierBackUp, backupOk);
        ASSERT_TRUE((mainOk && main) || (backupOk && backup)) << "both slots unusable";
        for (const auto& entry : fs::directory_iterator(data))
            ASSERT_EQ(entry.path().filename().string().find(".unreadable-"), std::string::npos)
                << entry.path();
        const Progress now = Of(main ? *main : *backup);
        ASSERT_GE(now.passed, last.passed) << "levels passed went back";
        ASSERT_GE(now.coins, last.coins) << "coins went back";
        last = now;
    }
    RecordProperty("killedMidRun", killedBeforeTheEnd);
    EXPECT_GE(killedBeforeTheEnd, 100) << "most runs must die mid-way for the test to mean anything";
    EXPECT_GT(last.coins, start.coins) << "runs that were not killed early saved their coins";
}

}  // namespace
