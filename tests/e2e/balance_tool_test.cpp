// laundry-balance as a designer runs it: a short batch of real laundry-sim
// runs in parallel gives a page and keeps the runs' reports, with --set
// reaching every run; a bad option, a profile the simulator does not know and
// a run that fails each end it with one line saying why.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "balance/balance_targets.h"
#include "balance/run_figures.h"
#include "support/sim_process.h"

using namespace sim_test;

namespace {

class BalanceToolTest : public SimTest {
protected:
    // Runs the tool through the shell and waits for it. Every argument is quoted, so spaces and
    // shell characters reach the tool unchanged. Both streams go to files that each call
    // overwrites, so a test may call this repeatedly and still read only the latest run's output.
    SimRun Balance(const std::vector<std::string>& args) {
        std::string cmd = ShellQuote(std::string(LAUNDRY_BINARY_DIR) + "/laundry-balance");
        for (const std::string& a : args) cmd += " " + ShellQuote(a);
        cmd += " >" + ShellQuote((dir / "out.txt").string()) + " 2>" + ShellQuote((dir / "err.txt").string());
        const int status = std::system(cmd.c_str());
        SimRun run;
        // A command that did not end by exiting gives -1, which matches none of the exit codes the
        // tests expect.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = ReadAll(dir / "out.txt");
        run.err = ReadAll(dir / "err.txt");
        return run;
    }
};

// The error stream's own lines (not the progress lines).
std::vector<std::string> ErrorLines(const std::string& err) {
    std::vector<std::string> lines;
    std::istringstream in(err);
    std::string line;
    // rfind with position 0 can match only at the start of the line, so a line that mentions the
    // tool's name further on is not counted.
    while (std::getline(in, line))
        if (line.rfind("laundry-balance:", 0) == 0) lines.push_back(line);
    return lines;
}

TEST_F(BalanceToolTest, ABatchGivesThePageAndKeepsTheReports) {
    const fs::path page = dir / "page.html", reports = dir / "reports";
    const SimRun run = Balance({"--seeds", "4-5", "--seconds", "130", "--jobs", "2", "--out", page.string(), "--reports",
                                reports.string(), "--set", "Staff:WorkerManager.workerCount=2"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("2/2 runs, "), std::string::npos) << "the progress line: " << run.err;
    EXPECT_NE(run.out.find("wrote " + page.string()), std::string::npos) << run.out;

    const std::string html = ReadAll(page);
    ASSERT_EQ(html.rfind("<!doctype html>", 0), 0u);
    for (const char* chart : {"money", "earned", "served", "prices"})
        EXPECT_NE(html.find(std::string("data-chart=\"") + chart + "\""), std::string::npos) << chart;
    EXPECT_EQ(html.find("http"), std::string::npos) << "nothing from the network";
    EXPECT_NE(html.find("--set Staff:WorkerManager.workerCount=2"), std::string::npos) << "the page says what was set";

    // The page's figures are the reports' figures.
    const size_t from = html.find("id=\"balance-data\">") + 18, to = html.find("</script>", from);
    // The last argument turns exceptions off: malformed data gives a discarded value, which the
    // next line reports as an ordinary test failure.
    const nlohmann::json data = nlohmann::json::parse(html.substr(from, to - from), nullptr, false);
    ASSERT_FALSE(data.is_discarded());
    BalanceTargets targets;
    std::string error;
    ASSERT_TRUE(BalanceTargets::Load(std::string(LAUNDRY_TEST_SOURCE_DIR) + "/assets/balance/targets.json", targets, error));
    ASSERT_EQ(data["runs"].size(), 2u);
    for (const auto& r : data["runs"]) {
        const nlohmann::json report = ReadJson(reports / ("seed-" + std::to_string(r["seed"].get<int>()) + ".json"));
        ASSERT_TRUE(report.is_object());
        EXPECT_GE(report["helpersHired"].get<int>(), 2) << "--set reached the run";
        EXPECT_NEAR(report["simSeconds"].get<double>(), 130, 0.01);
        // The figures are worked out again from each kept report and compared as JSON text. This
        // is stricter than comparing the values, since 2 and 2.0 are equal as JSON numbers but
        // print differently.
        for (const BalanceTarget& t : targets.list)
            EXPECT_EQ(r["figures"][t.key].dump(), RunFigures::Of(report, t).dump()) << t.key;
    }
}

TEST_F(BalanceToolTest, FailuresEndItWithOneLine) {
    struct Case {
        std::string name;
        std::vector<std::string> args;
        int exitCode;
        std::vector<std::string> words;
    };
    // Two exit codes are told apart: 2 for a command line that is refused, 1 for a batch that was
    // accepted but could not be carried out.
    const std::vector<Case> cases = {
        {"a bad option", {"--speed", "2"}, 2, {"unknown option '--speed'"}},
        {"a bad seed list", {"--seeds", "8-1"}, 2, {"--seeds", "'8-1'"}},
        {"no such simulator", {"--sim", (dir / "nothing").string()}, 1, {"no laundry-sim", "nothing"}},
        {"no folder for the page", {"--seeds", "1", "--seconds", "5", "--out", (dir / "no" / "page.html").string()}, 1,
         {"cannot write the page", "no folder"}},
        // All three fail; whichever ends first stops the pool and is the one named.
        {"an unknown profile", {"--seeds", "1-3", "--seconds", "20", "--profiles", "nosuchprofile"}, 1,
         {"the run of seed ", "with profile 'nosuchprofile'", "laundry-sim:"}},
        {"a run that fails", {"--seeds", "2", "--seconds", "3", "--set", "Nowhere:WorkerManager.workerCount=2"}, 1,
         {"seed 2", "exit 1", "Nowhere"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.args;
        // The default goes in front so that a case's own --out comes later and takes effect. In
        // the case without a folder the tool gets dir/page.html first and dir/no/page.html last,
        // and must fail on the last.
        args.insert(args.begin(), {"--out", (dir / "page.html").string()});  // a case may name its own
        const SimRun run = Balance(args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        const std::vector<std::string> lines = ErrorLines(run.err);
        // Exactly one line is allowed even where three runs fail, and that single line must hold
        // all the words of the case.
        ASSERT_EQ(lines.size(), 1u) << run.err;
        for (const std::string& w : c.words) EXPECT_NE(lines[0].find(w), std::string::npos) << lines[0];
        EXPECT_FALSE(fs::exists(dir / "page.html")) << "no page from a failed batch";
    }
}

TEST_F(BalanceToolTest, AnInterruptStopsTheRunsAndLeavesNothingBehind) {
    // Long runs, stopped once the progress line shows they are under way;
    // the temporary folder (data directories, error files, reports) goes too.
    const fs::path tmp = dir / "tmp";
    // The tool gets a temporary directory of its own through TMPDIR, so whatever is found there at
    // the end was left by this run.
    fs::create_directories(tmp);
    const std::string balance = ShellQuote(std::string(LAUNDRY_BINARY_DIR) + "/laundry-balance");
    const std::string err = ShellQuote((dir / "err.txt").string());
    // The script starts the tool in the background, waits until its error file shows progress,
    // sends TERM and then waits for it, which makes the tool's exit status the script's own. The
    // 100000 seconds keep the runs from ending before the signal. The whole script is quoted once
    // more below, so that $! and $pid are expanded by the inner shell and not by the one system()
    // starts.
    const std::string cmd = "TMPDIR=" + ShellQuote(tmp.string()) + " " + balance +
                            " --seeds 1-2 --seconds 100000 --out " + ShellQuote((dir / "page.html").string()) + " 2>" + err +
                            " & pid=$!; until grep -q ' runs, ' " + err + "; do sleep 0.05; done; kill -TERM $pid; wait $pid";
    const int status = std::system(("sh -c " + ShellQuote(cmd)).c_str());
    ASSERT_TRUE(WIFEXITED(status));
    // A process killed outright by TERM would show up here as 128 + 15 = 143, so a 1 means the
    // tool caught the signal and ended in its own way.
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::vector<std::string> lines = ErrorLines(ReadAll(dir / "err.txt"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("interrupted"), std::string::npos) << lines[0];
    EXPECT_FALSE(fs::exists(dir / "page.html"));
    EXPECT_TRUE(fs::is_empty(tmp)) << "the runs' folder is removed";
}

}  // namespace
