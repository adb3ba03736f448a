// Runs of the built programs that cannot go on, or that are given numbers past
// their fields' ranges: each ends (no waiting for ever), says why on one line
// and exits non-zero, or holds the value to its range and plays on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/items.h"
#include "data/korvo_data_serializer.h"
#include "data/level.h"
#include "support/sim_process.h"

using namespace sim_test;

namespace {

// A copy of laundry-sim beside assets of its own (links to the built ones,
// scenes and tables linked file by file), so a case can take one away.
class PrivateAssetsTest : public SimTest {
protected:
    PrivateAssetsTest() {
        const fs::path built = fs::path(LAUNDRY_BINARY_DIR);
        fs::create_directories(dir / "bin" / "assets");
        fs::copy_file(built / "laundry-sim", dir / "bin" / "laundry-sim");
        for (const auto& entry : fs::directory_iterator(built / "assets")) {
            const std::string name = entry.path().filename().string();
            const fs::path mine = assets() / name;
            if (name != "scenes" && name != "Data") {
                fs::create_symlink(entry.path(), mine);
                continue;
            }
            fs::create_directory(mine);
            for (const auto& file : fs::directory_iterator(entry.path()))
                fs::create_symlink(file.path(), mine / file.path().filename());
        }
    }
    fs::path assets() const { return dir / "bin" / "assets"; }
    void Replace(const std::string& rel, const std::string& bytes) {
        fs::remove(assets() / rel);
        std::ofstream(assets() / rel, std::ios::binary) << bytes;
    }
    SimRun RunPrivate(const std::vector<std::string>& args) {
        return RunProgram(dir / "bin" / "laundry-sim", args, dir / "out.txt", dir / "err.txt", 300);
    }
};

std::string ItemsBytes() {
    ITEMS items;
    items.Para.Add(2010101, ITEMS_DATA{2010101, "Coin", "", 1, 0, "items", "coin", ""});
    return KorvoDataSerializer::Serialize(items);
}

}  // namespace

// A scene missing from the build used to hold the loading screen for ever (the
// run exited 0, "stalled": false); a LEVEL table without a playable level, or
// another table's bytes in its place, left the game at StartGame for ever.
TEST_F(PrivateAssetsTest, GameThatCannotGoOnEndsTheRunSayingWhy) {
    struct Case {
        const char* label;
        const char* file;
        std::string bytes;  // empty: the file is taken away
        std::string says;
    };
    const Case cases[] = {
        {"loading scene missing", "scenes/GameLoading.json", "",
         "laundry-sim: the game cannot go on: the scene 'GameLoading' is not in the build"},
        {"empty LEVEL table", "Data/LEVEL", KorvoDataSerializer::Serialize(LEVEL{}),
         "laundry-sim: the game cannot go on: no LEVEL row for level 3010101 (Data/LEVEL is missing, damaged or has "
         "no playable level)"},
        {"ITEMS bytes as LEVEL", "Data/LEVEL", ItemsBytes(),
         "laundry-sim: the game cannot go on: no LEVEL row for level 3010101"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path original = fs::read_symlink(assets() / c.file);
        if (c.bytes.empty())
            fs::remove(assets() / c.file);
        else
            Replace(c.file, c.bytes);
        const fs::path runData = dir / (std::string("data_") + std::to_string(&c - cases));
        const SimRun run = RunPrivate({"--data-dir", runData.string(), "--seconds", "600", "--click", "startBtn"});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        const nlohmann::json report = nlohmann::json::parse(run.out, nullptr, false);
        ASSERT_TRUE(report.is_object()) << run.out;
        EXPECT_LT(report.value("simSeconds", 1e9), 60.0) << "the run ends when the game cannot go on";
        // No junk level rows reach the save.
        const std::string slot = ReadAll(runData / "SaveData_1");
        EXPECT_EQ(slot.find("\"levelID\":2010101"), std::string::npos) << slot;
        fs::remove(assets() / c.file);
        fs::create_symlink(original, assets() / c.file);
    }
}

// Saves that fail are counted: a run whose every save failed (a full disk, or
// here directories where the temporaries go) used to exit 0.
TEST_F(SimTest, FailedSavesMakeTheRunFail) {
    fs::create_directories(data / "SaveData_1.tmp");
    fs::create_directories(data / "SaveData_1_BackUp.tmp");
    const SimRun run = Run({"--data-dir", data.string(), "--seconds", "3", "--click", "startBtn@1"}, 300);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("saves failed; the last: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("SaveData_1_BackUp.tmp"), std::string::npos) << run.err;
    EXPECT_FALSE(run.out.empty()) << "the report is still written";
}

// With standard output closed the report used to go nowhere (or into the log
// file that took its number) and the run exited 0.
TEST_F(SimTest, ClosedStandardOutputFailsTheRun) {
    const std::string cmd = "timeout -k 5 300 " + ShellQuote(std::string(LAUNDRY_BINARY_DIR) + "/laundry-sim") +
                            " --data-dir " + ShellQuote(data.string()) + " --seconds 1 >&- 2>" +
                            ShellQuote((dir / "err.txt").string());
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(ReadAll(dir / "err.txt").find("laundry-sim: cannot write the report to standard output"),
              std::string::npos)
        << ReadAll(dir / "err.txt");
    EXPECT_EQ(ReadAll(data / "Debug.log").find("\"wallSeconds\""), std::string::npos) << "no report in the log";
}

// Scene values past their ranges: a vector no float holds is refused with a
// line naming it (it became NaN and the shop served nobody); staff levels past
// the last are held to it with one line (the catch-up looped a billion times).
TEST_F(SimTest, SceneValuesPastTheirRangesAreRefusedOrHeld) {
    const SimRun vector = Run({"--data-dir", (dir / "v").string(), "--seconds", "2", "--click", "startBtn@1",
                               "--set", "Floor:BoxCollider.size=[1e308,1,1]"},
                              300);
    EXPECT_EQ(vector.exitCode, 1);
    EXPECT_NE(vector.err.find("field 'size': expected [x, y, z] (numbers within ±3.4e38)"), std::string::npos) << vector.err;

    const SimRun level = Run({"--data-dir", (dir / "l").string(), "--seconds", "5", "--click", "startBtn@1", "--set",
                              "Staff:WorkerManager.workerCapacityLevel=1000000000"},
                             300);
    EXPECT_EQ(level.exitCode, 0) << level.err;
    const std::string log = ReadAll(dir / "l" / "Debug.log");
    EXPECT_NE(log.find("workerCapacityLevel 1000000000 is outside the staff's levels; held at "), std::string::npos);
    EXPECT_LT(log.size(), 4u * 1024u * 1024u) << "not a line per level";
}

// The game takes no options: an unknown one is said and exits 2, before any window.
TEST(LaundryShopProgram, AnOptionIsRefusedWithExitTwo) {
    const std::string err = (fs::temp_directory_path() / ("laundry_shop_opt_" + std::to_string(::getpid()))).string();
    const std::string cmd =
        "timeout -k 5 60 " + ShellQuote(std::string(LAUNDRY_BINARY_DIR) + "/laundry-shop") + " --bogus 2>" + err;
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(ReadAll(err), "laundry-shop: takes no options (got '--bogus')\n");
    fs::remove(err);
}
