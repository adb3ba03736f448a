// laundry-sim killed (SIGKILL) during runs that save: starting play, winning
// and moving on to the next level (each pass saves), the interval save and the
// quit. Half the kills fall at random moments; the other half at traced points,
// the moment a save creates its temporary file (seen through inotify), so that
// they land inside writes, and the test counts how many did (a temporary left
// behind). Every run goes on from the data the last one left. After every kill
// a slot still loads, nothing was set aside as unreadable, and the record the
// game would load (the newer slot by its stamp) has not gone back: no fewer
// levels passed, no fewer coins.
#include <fcntl.h>  // O_WRONLY
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <random>
#include <thread>

#include "data/game_saver_constant.h"
#include "data/obj_player.h"
#include "data/save_file_store.h"
#include "data/save_record_check.h"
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

// Temporary files of saves created since the last call, from the watch's events.
int TmpCreations(int watch) {
    int n = 0;
    alignas(inotify_event) char buf[4096];
    for (;;) {
        const ssize_t len = ::read(watch, buf, sizeof buf);
        if (len <= 0) return n;
        for (ssize_t at = 0; at < len;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
            const std::string name = e->len ? e->name : "";
            n += name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0;
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        }
    }
}

// Runs the child until the `nth` temporary file of a save appears, then kills
// it at once. False when the child ended first.
bool KillAtTheNthSave(pid_t child, int watch, int nth) {
    int seen = 0;
    for (;;) {
        pollfd p{watch, POLLIN, 0};
        ::poll(&p, 1, 5);
        seen += TmpCreations(watch);
        if (seen >= nth) {
            ::kill(child, SIGKILL);
            return true;
        }
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child) {
            ::kill(child, SIGKILL);  // gone already; the caller's wait must not hang
            return false;
        }
    }
}

bool TmpLeft(const fs::path& dir) {
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".tmp") return true;
    return false;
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
    // Each run writes two temporaries per save, several saves a run.
    std::uniform_int_distribution<int> nthSave(1, 6);
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, data.c_str(), IN_CREATE), 0);
    int killedBeforeTheEnd = 0, tracedKills = 0, killedMidSave = 0;
    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE("run " + std::to_string(i));
        const bool traced = i % 2 == 1;
        TmpCreations(watch);  // what earlier runs left in the queue
        // A temporary left by an earlier kill would count as this run's.
        for (const auto& entry : fs::directory_iterator(data))
            if (entry.path().extension() == ".tmp") fs::remove(entry.path());
        const pid_t child = Spawn(run);
        ASSERT_GT(child, 0);
        bool killed = true;
        if (traced) {
            killed = KillAtTheNthSave(child, watch, nthSave(rng));
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(delay(rng)));
            ::kill(child, SIGKILL);
        }
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        killedBeforeTheEnd += WIFSIGNALED(status);
        if (traced && killed && WIFSIGNALED(status)) {
            ++tracedKills;
            killedMidSave += TmpLeft(data);
        }

        bool mainOk = false, backupOk = false;
        const std::optional<ObjPlayer> main = load(GameSaverConstant::g_identifier, mainOk);
        const std::optional<ObjPlayer> backup = load(GameSaverConstant::g_identifierBackUp, backupOk);
        ASSERT_TRUE((mainOk && main) || (backupOk && backup)) << "both slots unusable";
        for (const auto& entry : fs::directory_iterator(data))
            ASSERT_EQ(entry.path().filename().string().find(".unreadable-"), std::string::npos)
                << entry.path();
        const bool backupNewer = backup && (!main || SaveTimeStampOf(*backup) > SaveTimeStampOf(*main));
        const Progress now = Of(backupNewer ? *backup : *main);
        ASSERT_GE(now.passed, last.passed) << "levels passed went back";
        ASSERT_GE(now.coins, last.coins) << "coins went back";
        last = now;
    }
    ::close(watch);
    RecordProperty("killedMidSave", killedMidSave);
    // The traced kills are the test's point: most of them must land inside a write.
    EXPECT_GE(tracedKills, 80) << "most traced runs must be killed at a save";
    EXPECT_GE(killedMidSave, tracedKills / 2) << killedMidSave << " of " << tracedKills << " traced kills mid-save";
    std::cout << "[ killed mid-save ] " << killedMidSave << " of " << tracedKills << " traced kills\n";
    RecordProperty("killedMidRun", killedBeforeTheEnd);
    EXPECT_GE(killedBeforeTheEnd, 100) << "most runs must die mid-way for the test to mean anything";
    EXPECT_GT(last.coins, start.coins) << "runs that were not killed early saved their coins";
}

}  // namespace
