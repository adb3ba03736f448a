// laundry-sim killed (SIGKILL) at random moments of runs that buy as they
// go: the autopilot spends the add-coin button's money on unlock zones,
// upgrades and hires, and every purchase saves. Every run goes on from the
// shop the last one left. Across the kills, the record the game would load
// (main, else backup) never undoes a purchase: a zone once bought stays
// bought, no upgrade level or hire falls, and the money (coins, cash on the
// floors and what was paid into zones) does not come back with nothing bought
// at a station, which would be a purchase paid twice or undone after payment.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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

using namespace sim_test;

namespace {

// What the record's shops hold.
struct Bought {
    std::set<std::string> zones;        // "level/zone", bought
    std::map<std::string, int> levels;  // "level/track" and "level/staff"
    long long money = 0;

    static Bought Of(const ObjPlayer& record) {
        Bought b;
        for (const ObjItem& item : record.bag.items)
            if (item.itemID == 2010101) b.money += item.count;
        for (const ObjShop& shop : record.shops) {
            const std::string level = std::to_string(shop.levelID) + "/";
            b.money += shop.floorCash;
            for (const ObjShopZone& z : shop.zones) {
                b.money += z.paid;  // a zone purchase moves money, only a station spends it
                if (z.bought) b.zones.insert(level + z.name);
            }
            for (const ObjShopTrack& t : shop.upgrades) b.levels[level + t.name] = t.level;
            b.levels[level + "staff"] = shop.staffHired;
        }
        return b;
    }
};

class SaveKillPurchaseTest : public SimTest {
protected:
    // laundry-sim with `args`, quiet; its process id.
    pid_t Start(const std::vector<std::string>& args) {
        const std::string program = std::string(LAUNDRY_BINARY_DIR) + "/laundry-sim";
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)) ::_exit(127);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        return pid;
    }
    // The record the game would load now, after checking that one slot loads
    // and nothing was set aside.
    std::optional<ObjPlayer> Loadable() {
        std::optional<ObjPlayer> found;
        for (const std::string_view slot : {GameSaverConstant::g_identifier, GameSaverConstant::g_identifierBackUp}) {
            try {
                if (!found) found = SaveFileStore::Load<ObjPlayer>(slot);
            } catch (const std::exception& e) {
                ADD_FAILURE() << slot << " unusable: " << e.what();
            }
        }
        for (const auto& entry : fs::directory_iterator(data))
            EXPECT_EQ(entry.path().filename().string().find(".unreadable-"), std::string::npos) << entry.path();
        return found;
    }
};

TEST_F(SaveKillPurchaseTest, KilledRunsNeverUndoAPurchaseNorGiveBackItsCoins) {
    const std::vector<std::string> run = {"--data-dir", data.string(), "--seconds", "45", "--click", "startBtn@1",
                                          "--click", "addCoinBtn@2", "--autopilot", "--seed", "5"};
    // A whole run first, twice (the first makes the slots): how long one takes
    // on this machine, so that the kills spread over a run.
    long long wholeUs = 0;
    for (int i = 0; i < 2; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        const pid_t whole = Start(run);
        int status = 0;
        ASSERT_EQ(::waitpid(whole, &status, 0), whole);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a whole run must succeed";
        wholeUs = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count();
    }
    engine::Application::SetPersistentDataPath(data.string());
    SaveFileStore::SetEncode(true);
    std::optional<ObjPlayer> first = Loadable();
    ASSERT_TRUE(first);
    Bought last = Bought::Of(*first);

    std::mt19937 rng(25u);
    // Two thirds of a whole run: the purchases come early in a run, and a
    // loaded machine draws the later runs out.
    std::uniform_int_distribution<long long> delay(0, wholeUs * 2 / 3);
    int killedMidRun = 0, stationBuys = 0;
    for (int i = 0; i < 150; ++i) {
        SCOPED_TRACE("run " + std::to_string(i));
        const pid_t child = Start(run);
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        killedMidRun += WIFSIGNALED(status);

        const std::optional<ObjPlayer> record = Loadable();
        ASSERT_TRUE(record) << "no slot loads";
        const Bought now = Bought::Of(*record);
        for (const std::string& zone : last.zones) ASSERT_TRUE(now.zones.count(zone)) << zone << " was unbought";
        for (const auto& [what, level] : last.levels) {
            const auto it = now.levels.find(what);
            ASSERT_TRUE(it != now.levels.end() && it->second >= level) << what << " fell from " << level;
        }
        if (now.levels == last.levels)
            ASSERT_GE(now.money, last.money) << "money came back with nothing bought at a station";
        else
            ++stationBuys;
        last = now;
    }
    RecordProperty("killedMidRun", killedMidRun);
    RecordProperty("zonesBought", static_cast<int>(last.zones.size()));
    EXPECT_GE(killedMidRun, 60) << "many runs must die mid-way for the test to mean anything";
    EXPECT_GE(last.zones.size(), 4u) << "the runs bought zones";
    EXPECT_GT(stationBuys, 0) << "and upgrades or hires";
}

}  // namespace
