// laundry-sim killed (SIGKILL) at random moments of runs that save: starting
// play, winning and moving on to the next level (each pass saves), the
// interval save and the quit. Every run goes on from the data the last one
// left. After every kill both slots still load, nothing was set aside as
// unreadable, and the record the game would load (main, else backup) has not
// gone back: no fewer levels passed, no fewer coins. Runs that buy as they
// go never lose a purchase: a zone once bought stays bought, no upgrade
// level or hire falls, and the money does not come back past a purchase.
#include <fcntl.h>  // O_WRONLY
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <random>
#include <set>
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

class SaveKillTest : public SimTest {
protected:
    // Whole runs first: how long the quickest of three takes on this machine
    // (microseconds), so that the kills spread over a run.
    long long QuickestWholeRun(const std::vector<std::string>& run) {
        std::vector<long long> wholeUs;
        for (int i = 0; i < 3; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            const pid_t whole = Spawn(run);
            EXPECT_GT(whole, 0);
            int status = 0;
            EXPECT_EQ(::waitpid(whole, &status, 0), whole);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a whole run must succeed";
            wholeUs.push_back(
                std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0)
                    .count());
        }
        engine::Application::SetPersistentDataPath(data.string());
        SaveFileStore::SetEncode(true);
        return *std::min_element(wholeUs.begin(), wholeUs.end());
    }
    static std::optional<ObjPlayer> Load(std::string_view slot, bool& usable) {
        try {
            usable = true;
            return SaveFileStore::Load<ObjPlayer>(slot);
        } catch (const std::exception& e) {
            usable = false;
            ADD_FAILURE() << slot << " unusable: " << e.what();
            return std::nullopt;
        }
    }
    // A run killed (SIGKILL) after `delayUs`; then both slots are looked at:
    // at least one loads and nothing was set aside. The record the game would
    // load (main, else backup), or nothing when neither loads.
    std::optional<ObjPlayer> KillAfter(const std::vector<std::string>& run, long long delayUs) {
        const pid_t child = Spawn(run);
        EXPECT_GT(child, 0);
        if (child <= 0) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
        ::kill(child, SIGKILL);
        int status = 0;
        EXPECT_EQ(::waitpid(child, &status, 0), child);
        killedBeforeTheEnd += WIFSIGNALED(status);

        bool mainOk = false, backupOk = false;
        const std::optional<ObjPlayer> main = Load(GameSaverConstant::g_identifier, mainOk);
        const std::optional<ObjPlayer> backup = Load(GameSaverConstant::g_identifierBackUp, backupOk);
        EXPECT_TRUE((mainOk && main) || (backupOk && backup)) << "both slots unusable";
        for (const auto& entry : fs::directory_iterator(data))
            EXPECT_EQ(entry.path().filename().string().find(".unreadable-"), std::string::npos) << entry.path();
        if (main) return main;
        return backup;
    }

    int killedBeforeTheEnd = 0;
};

TEST_F(SaveKillTest, KilledRunsNeverLoseBothSlotsNorGoBack) {
    const std::vector<std::string> run = {
        "--data-dir",   data.string(),  "--seconds", "40",       "--click",   "startBtn@1", "--click",
        "addCoinBtn@2", "--click",      "winBtn@3",  "--click",  "nextBtn@4", "--click",    "startBtn@6",
        "--click",      "addCoinBtn@7", "--click",   "winBtn@8", "--click",   "nextBtn@9"};
    const long long quickest = QuickestWholeRun(run);
    bool ok = true;
    Progress last = Of(*Load(GameSaverConstant::g_identifier, ok));
    const Progress start = last;

    std::mt19937 rng(18u);
    // Up to three quarters of the quickest whole run: the machine's load changes
    // while the test runs, and most runs must still die before their end.
    std::uniform_int_distribution<long long> delay(0, quickest * 3 / 4);
    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE("run " + std::to_string(i));
        const std::optional<ObjPlayer> record = KillAfter(run, delay(rng));
        ASSERT_TRUE(record);
        const Progress now = Of(*record);
        ASSERT_GE(now.passed, last.passed) << "levels passed went back";
        ASSERT_GE(now.coins, last.coins) << "coins went back";
        last = now;
    }
    RecordProperty("killedMidRun", killedBeforeTheEnd);
    EXPECT_GE(killedBeforeTheEnd, 100) << "most runs must die mid-way for the test to mean anything";
    EXPECT_GT(last.coins, start.coins) << "runs that were not killed early saved their coins";
}

// What the shops hold across kills of runs that buy (the autopilot spends
// the add-coin button's money on zones, upgrades and hires).
struct Bought {
    std::set<std::string> zones;        // "level/zone", bought
    std::map<std::string, int> levels;  // "level/track" and "level/staff"
    // The coins, the cash on the floors and what was paid into zones: a zone
    // purchase moves money between them, only a station purchase spends it.
    long long money = 0;

    static Bought Of(const ObjPlayer& record) {
        Bought b;
        b.money = ::Of(record).coins;
        for (const ObjShop& shop : record.shops) {
            const std::string level = std::to_string(shop.levelID) + "/";
            b.money += shop.floorCash;
            for (const ObjShopZone& z : shop.zones) {
                b.money += z.paid;
                if (z.bought) b.zones.insert(level + z.name);
            }
            for (const ObjShopTrack& t : shop.upgrades) b.levels[level + t.name] = t.level;
            b.levels[level + "staff"] = shop.staffHired;
        }
        return b;
    }
};

TEST_F(SaveKillTest, KilledRunsNeverUndoAPurchaseNorGiveBackItsCoins) {
    const std::vector<std::string> run = {"--data-dir", data.string(), "--seconds",  "45",          "--click",
                                          "startBtn@1", "--click",     "addCoinBtn@2", "--autopilot", "--seed",
                                          "5"};
    const long long quickest = QuickestWholeRun(run);
    bool ok = true;
    Bought last = Bought::Of(*Load(GameSaverConstant::g_identifier, ok));
    std::mt19937 rng(25u);
    // Two thirds of the quickest whole run: the purchases come early in a run,
    // and a loaded machine draws the later runs out.
    std::uniform_int_distribution<long long> delay(0, quickest * 2 / 3);
    int stationBuys = 0;
    for (int i = 0; i < 150; ++i) {
        SCOPED_TRACE("run " + std::to_string(i));
        const std::optional<ObjPlayer> record = KillAfter(run, delay(rng));
        ASSERT_TRUE(record);
        const Bought now = Bought::Of(*record);
        for (const std::string& zone : last.zones) ASSERT_TRUE(now.zones.count(zone)) << zone << " was unbought";
        for (const auto& [what, level] : last.levels) {
            const auto it = now.levels.find(what);
            ASSERT_TRUE(it != now.levels.end() && it->second >= level) << what << " fell from " << level;
        }
        if (now.levels == last.levels)
            ASSERT_GE(now.money, last.money) << "money went back with nothing bought at a station";
        else
            ++stationBuys;
        last = now;
    }
    RecordProperty("killedMidRun", killedBeforeTheEnd);
    RecordProperty("zonesBought", static_cast<int>(last.zones.size()));
    EXPECT_GE(killedBeforeTheEnd, 60) << "many runs must die mid-way for the test to mean anything";
    EXPECT_GE(last.zones.size(), 4u) << "the runs bought zones";
    EXPECT_GT(stationBuys, 0) << "and upgrades or hires";
}

}  // namespace
