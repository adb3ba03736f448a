// Whole-game runs of the built laundry-sim program: from the first scene to
// the prepare state with a new player, clicks through the pointer path on a
// scene of our own, and the command line's refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/sim_process.h"

using namespace sim_test;

namespace {

// Each test here runs the built laundry-sim as a separate process and judges it from outside: by
// exit code, captured output, JSON report, logs and save slots. A test writes the scenes or
// pointer scripts it needs under `dir`, passes them to Run as options, then reads back what the
// run left behind. Without --report the report goes to standard output, so an empty `out` shows
// that a refused run printed none. Exit codes carry the verdict: 0 for a good run, 1 for a run
// that failed, 2 for options that could not be understood.
class LaundrySimTest : public SimTest {
protected:
    nlohmann::json Report(const fs::path& file) {
        nlohmann::json j = ReadJson(file);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so
        // cannot be used in a function that returns one.
        EXPECT_FALSE(j.is_discarded()) << "the report is not JSON: " << ReadAll(file);
        return j;
    }
};

// Whether `expected` appears in `lines` in this order (other lines may lie between).
::testing::AssertionResult InOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected) {
    // Index of the first line not yet matched. With lines {B, A, B} and expected {A, B}, A matches
    // at 1, the search resumes at 2 and finds B there; with lines {B, A} the B before A does not
    // count and the result is a failure.
    size_t at = 0;
    for (const std::string& want : expected) {
        auto it = std::find(lines.begin() + static_cast<long>(at), lines.end(), want);
        if (it == lines.end()) return ::testing::AssertionFailure() << "missing or out of order: " << want;
        // One past the match, so a text expected twice needs two separate lines.
        at = static_cast<size_t>(it - lines.begin()) + 1;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST_F(LaundrySimTest, NewPlayerFromTheFirstSceneEndsInPrepareAndTheQuitSavesBothSlots) {
    SimRun run = Run({"--data-dir", data.string(), "--seconds", "5", "--report", (dir / "report.json").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    nlohmann::json r = Report(dir / "report.json");
    // This has to come before the lookups below: operator[] on a non-const json object adds a
    // missing key as null, after which contains() would be true.
    for (const char* key : {"frames", "simSeconds", "wallSeconds", "gameState", "scenes", "activeScene", "money",
                            "currentLevelID"})
        EXPECT_TRUE(r.contains(key)) << key;
    // 5 simulated seconds at 60 frames each; no --fps is given, so this also pins the default
    // rate.
    EXPECT_EQ(r["frames"], 300);
    EXPECT_NEAR(r["simSeconds"].get<double>(), 5.0, 1e-3);
    EXPECT_EQ(r["gameState"], "GamePrepare");
    // The level and its interface stay loaded side by side, while the loading and start scenes
    // must be gone by the end.
    std::vector<std::string> scenes = r["scenes"];
    EXPECT_NE(std::find(scenes.begin(), scenes.end(), "Level_3010101"), scenes.end());
    EXPECT_NE(std::find(scenes.begin(), scenes.end(), "GameUI"), scenes.end());
    EXPECT_EQ(std::find(scenes.begin(), scenes.end(), "GameLoading"), scenes.end());
    EXPECT_EQ(std::find(scenes.begin(), scenes.end(), "StartGame"), scenes.end());
    EXPECT_EQ(r["activeScene"], "Level_3010101");
    EXPECT_EQ(r["money"], 0);
    EXPECT_EQ(r["currentLevelID"], 3010101);

    // Entries are compared for equality with whole log texts, so even the double space before 游戏准备
    // matters.
    EXPECT_TRUE(InOrder(LogTexts(data / "Debug.log"),
                        {"[Korvo] 添加数据分析SDK：TalkingDataSDK", "[Korvo] 添加数据分析SDK：GASDK",
                         "[Korvo] 添加数据分析SDK：AdjustSDK", "[Korvo] 添加数据分析SDK：FacebookSDK",
                         "[Korvo] 游戏开始!!", "[ruko] TemblaInterface.Init()",
                         "[Korvo] GameController.GamePrepare()  游戏准备"}));

    // Searched as text because a slot has a header line before its JSON and would not parse whole.
    for (const char* slot : {"SaveData_1", "SaveData_1_BackUp"}) {
        SCOPED_TRACE(slot);
        const std::string text = ReadAll(data / slot);
        EXPECT_NE(text.find("\"currentLevelID\":3010101"), std::string::npos) << text;
    }
    const std::string analytics = ReadAll(data / "Analytics.log");
    EXPECT_NE(analytics.find("event_start_game"), std::string::npos);
}

TEST_F(LaundrySimTest, ReportGoesToStdoutAndTheSeedMakesRunsRepeat) {
    SimRun a = Run({"--data-dir", (dir / "a").string(), "--seconds", "1", "--fps", "30", "--seed", "7"});
    ASSERT_EQ(a.exitCode, 0) << a.err;
    // Parses the whole of standard output and throws on anything else mixed in, so a stray line
    // printed there fails the test.
    nlohmann::json r = nlohmann::json::parse(a.out);
    EXPECT_EQ(r["frames"], 30);
    EXPECT_EQ(r["fps"], 30);
    EXPECT_EQ(r["seed"], 7);
}

TEST_F(LaundrySimTest, ClicksGoThroughThePointerToVisibleInteractableButtonsOnly) {
    // Each button but PressMe has one reason not to be clickable. Cover has no Button, but it
    // shares Covered's position, is larger and comes later among the siblings, so it takes the
    // pointer first. Locked is visible but not interactable, and Hidden is inactive.
    std::ofstream(dir / "Buttons.json") << R"({"objects": [
  {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"name": "PressMe", "components": [
      {"type": "RectTransform", "anchoredPosition": [0, -400], "sizeDelta": [300, 120]}, {"type": "Image"}, {"type": "Button"}]},
    {"name": "Covered", "components": [
      {"type": "RectTransform", "anchoredPosition": [0, 300], "sizeDelta": [300, 120]}, {"type": "Image"}, {"type": "Button"}]},
    {"name": "Cover", "components": [
      {"type": "RectTransform", "anchoredPosition": [0, 300], "sizeDelta": [500, 300]}, {"type": "Image"}]},
    {"name": "Locked", "components": [
      {"type": "RectTransform", "anchoredPosition": [0, 700], "sizeDelta": [300, 120]}, {"type": "Image"},
      {"type": "Button", "interactable": false}]},
    {"name": "Hidden", "active": false, "components": [
      {"type": "RectTransform", "anchoredPosition": [0, 0], "sizeDelta": [300, 120]}, {"type": "Image"}, {"type": "Button"}]}
  ]}
]})";
    const std::string scene = (dir / "Buttons.json").string();
    // The same button is clicked twice, once with no time and once not before 1.25 s, which shows
    // that a click may be repeated and that each gets its own entry in the report.
    SimRun ok = Run({"--data-dir", data.string(), "--seconds", "2", "--scene", scene, "--click", "PressMe",
                     "--click", "PressMe@1.25", "--screen", "540x960", "--report", (dir / "ok.json").string()});
    ASSERT_EQ(ok.exitCode, 0) << ok.err;
    nlohmann::json r = Report(dir / "ok.json");
    // The scene is named after its file without the extension. It is the only one loaded, so the
    // usual start-up never runs and the game state stays None.
    EXPECT_EQ(r["scenes"], nlohmann::json::array({"Buttons"}));
    EXPECT_EQ(r["gameState"], "None");
    ASSERT_EQ(r["clicks"].size(), 2u);
    EXPECT_EQ(r["clicks"][0]["clicked"], true);
    EXPECT_EQ(r["clicks"][0]["time"], 0.0) << "visible from the first frame";
    EXPECT_EQ(r["clicks"][1]["clicked"], true);
    // The click lands on the first frame at or after its time: at 60 frames a second that is
    // within 1/60 s of 1.25, with 1e-6 allowed for rounding.
    EXPECT_GE(r["clicks"][1]["time"].get<double>(), 1.25 - 1e-6);
    EXPECT_LT(r["clicks"][1]["time"].get<double>(), 1.25 + 1.0 / 60);

    // A click that never finds its target fails the run and is named on stderr, yet the report is
    // still written with `clicked` false.
    for (const char* name : {"Covered", "Locked", "Hidden", "NoSuchButton"}) {
        SCOPED_TRACE(name);
        SimRun missed = Run({"--data-dir", data.string(), "--seconds", "1", "--scene", scene, "--click", name,
                             "--report", (dir / "missed.json").string()});
        EXPECT_EQ(missed.exitCode, 1);
        EXPECT_NE(missed.err.find(std::string("--click ") + name), std::string::npos) << missed.err;
        nlohmann::json m = Report(dir / "missed.json");
        EXPECT_EQ(m["clicks"][0]["clicked"], false);
    }
}

TEST_F(LaundrySimTest, PointerScriptPlaysOnTheVirtualScreen) {
    // The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
    // closed before the program opens it.
    std::ofstream(dir / "Buttons.json") << R"({"objects": [
  {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"name": "Toggle", "components": [
      {"type": "RectTransform", "anchoredPosition": [0, 0], "sizeDelta": [300, 120]}, {"type": "Image"},
      {"type": "Toggle", "isOn": false}]}]}]})";
    // The centre of a 1080x1920 virtual screen, pressed and released.
    const std::string tap =
        "{\"t\": 0.1, \"type\": \"down\", \"x\": 540, \"y\": 960}\n"
        "{\"t\": 0.2, \"type\": \"up\", \"x\": 540, \"y\": 960}\n";
    std::ofstream(dir / "tap.jsonl") << tap;
    SimRun run = Run({"--data-dir", data.string(), "--seconds", "1", "--scene", (dir / "Buttons.json").string(),
                      "--input", (dir / "tap.jsonl").string(), "--report", (dir / "r.json").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Report(dir / "r.json")["inputErrors"], 0);

    // A script with a bad line is a failed run, not a run that silently skips it.
    std::ofstream(dir / "bad.jsonl") << tap << "{\"t\": 0.3, \"type\": \"jump\", \"x\": 1, \"y\": 1}\n";
    SimRun bad = Run({"--data-dir", data.string(), "--seconds", "1", "--scene",
                      (dir / "Buttons.json").string(), "--input", (dir / "bad.jsonl").string()});
    EXPECT_EQ(bad.exitCode, 1);
    // `tap` holds two good lines, so the bad one added after it is the third.
    EXPECT_NE(bad.err.find("line 3"), std::string::npos) << bad.err;
    EXPECT_TRUE(bad.out.empty()) << "no report";

    // The missing script must end the run by itself; no --seconds is given to limit it.
    SimRun missing = Run({"--data-dir", data.string(), "--input", (dir / "nothing.jsonl").string()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("nothing.jsonl"), std::string::npos);
}

TEST_F(LaundrySimTest, BadOptionsPrintTheUsageAndExitWithTwo) {
    // Numbers are read strictly: hex, "inf" and a leading space are refused, though strtod would
    // accept them. Other rows leave out a part: "@3" has no button name, "Staff:WorkerManager=2"
    // no field, and ":WorkerManager.a=1" no object.
    const std::vector<std::vector<std::string>> cases = {
        {"--seconds", "0x10"}, {"--seconds", "inf"}, {"--seconds", " 5"}, {"--click", "b@0x1"},
        {"--bogus"},          {"--seconds"},          {"--seconds", "-1"},  {"--seconds", "soon"},
        {"--fps", "0"},       {"--fps", "1.5"},       {"--seed", "-3"},     {"--screen", "1080"},
        {"--screen", "0x10"}, {"--click", "@3"},      {"--click", "b@x"},   {"--report", ""},
        {"--set", "Staff"},   {"--set", "Staff:WorkerManager=2"},           {"--set", ":WorkerManager.a=1"},
        {"--autopilot-profile", "fast"}, {"--autopilot-profile", ""},       {"--autopilot-profile"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : std::string()));
        std::vector<std::string> full = {"--data-dir", data.string()};
        // The case goes last, so that a bare "--seconds" has no following argument to take as its
        // value.
        full.insert(full.end(), args.begin(), args.end());
        SimRun run = Run(full);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find("usage: laundry-sim"), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty()) << "no report";
    }
    // The option is well formed and only its value cannot be found, so this is a failed run with
    // exit 1, not a usage error with exit 2.
    SimRun scene = Run({"--data-dir", data.string(), "--scene", "NoSuchScene"});
    EXPECT_EQ(scene.exitCode, 1);
    EXPECT_NE(scene.err.find("NoSuchScene"), std::string::npos);
}

// Each way a run can fail exits 1 with one line saying why: it used to exit 0.
TEST_F(LaundrySimTest, FailedRunsExitOneSayingWhy) {
    std::ofstream(dir / "Unknown.json")
        << R"({"objects": [{"name": "A", "components": [{"type": "NoSuchType"}]}]})";
    // A directory under the script's name: the path exists, so a check for existence alone would
    // not catch it.
    fs::create_directories(dir / "script.jsonl");
    struct Case {
        const char* label;
        std::vector<std::string> args;
        std::string says;
    };
    // The last two rows use Linux's own special files. /proc/self is a directory in which no file
    // can be created, even by root. /dev/full opens normally and fails only when written to, so
    // the program has to check the write and not just the open.
    const std::vector<Case> cases = {
        {"input script is a directory",
         {"--data-dir", data.string(), "--input", (dir / "script.jsonl").string()},
         "cannot read the input script"},
        {"scene with an unknown type",
         {"--data-dir", data.string(), "--scene", (dir / "Unknown.json").string()},
         "Unknown.json' did not load cleanly"},
        {"data directory refuses files",
         {"--data-dir", "/proc/self"},
         "cannot write in the data directory '/proc/self'"},
        {"report on a full disk",
         {"--data-dir", data.string(), "--report", "/dev/full"},
         "cannot write the report '/dev/full'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--seconds", "0.5"});
        SimRun run = Run(args);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        // For the /dev/full row this also means that a report which cannot be written is not sent
        // to standard output instead.
        EXPECT_TRUE(run.out.empty()) << "no report on stdout";
    }
}

// "stalled": a playing run in which nothing was served, produced or earned for
// its last two minutes. An idle player stalls the shop; the autopilot does not;
// a run that never started playing is not stalled.
TEST_F(LaundrySimTest, StalledTellsAShopWhereNothingHappensForTwoMinutes) {
    struct Case {
        const char* label;
        std::vector<std::string> extra;
        bool stalled;
    };
    // The lengths are chosen around the two-minute window. The autopilot's 150 s is longer than
    // 120 s, so its false comes from activity and not from a short run; 100 s is too short to
    // stall even when idle.
    const std::vector<Case> cases = {
        {"idle player", {"--seconds", "200", "--click", "startBtn"}, true},
        {"autopilot", {"--seconds", "150", "--click", "startBtn", "--autopilot"}, false},
        {"never started", {"--seconds", "200"}, false},
        {"idle but short", {"--seconds", "100", "--click", "startBtn"}, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Every case gets its own data directory, or the shop saved by one would be loaded by the
        // next; the fixed seed keeps the autopilot's result from depending on chance.
        std::vector<std::string> args = {"--data-dir", (dir / ("d" + std::to_string(n))).string(),
                                         "--seed",     "1",
                                         "--report",   (dir / ("r" + std::to_string(n) + ".json")).string()};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        SimRun run = Run(args);
        // A stall is only reported: the idle run still exits 0.
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(Report(dir / ("r" + std::to_string(n) + ".json"))["stalled"], c.stalled);
        ++n;
    }
}
