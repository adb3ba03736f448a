/*
 * Runs a batch of laundry-sim child processes and turns their JSON reports into one HTML page.
 * Main first makes the checks that can fail early (options, simulator, targets, output folder,
 * temporary folder), so a mistake shows before long runs start. It then fills the names, the
 * planned child runs and the page's runs in one loop, so an index means the same run in all three,
 * and both the failure message and the report reading rely on that. Reports are parsed only after
 * the whole pool has succeeded, and the page is written last.
 */
#include "balance/balance_main.h"

#include <unistd.h>  // isatty, access

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "balance/balance_options.h"
#include "balance/balance_page.h"
#include "balance/run_pool.h"

namespace fs = std::filesystem;

namespace {

// On Linux /proc/self/exe links to the running executable, so files beside the program are found
// whatever the current directory is. If the link cannot be read, the current directory stands in.
fs::path ProgramDir() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : self.parent_path();
}

// A file that cannot be opened gives an empty string, not an error. Callers count on this: an
// absent report then fails to parse as JSON, and an absent error file gives "no message".
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Why a run failed, in the program's own words: its "laundry-sim: ..." line, else its last line.
std::string Reason(const fs::path& errFile) {
    std::istringstream lines(ReadAll(errFile));
    std::string line, last;
    while (std::getline(lines, line)) {
        // Searching backwards from position 0 can match only at the start of the line, so this is
        // a prefix test. The first such line wins at once.
        if (line.rfind("laundry-sim:", 0) == 0) return line;
        if (!line.empty()) last = line;
    }
    return last.empty() ? "no message" : last;
}

// The text goes to a temporary file in the same folder, so the rename stays on one file system and
// replaces an old page in a single step. The process id in the name keeps two programs writing the
// same page apart.
bool WriteAtomically(const fs::path& path, const std::string& text, std::string& why) {
    const fs::path tmp = path.string() + ".tmp-" + std::to_string(::getpid());
    {
        std::ofstream file(tmp, std::ios::binary | std::ios::trunc);
        file << text;
        // Closed by hand before the test because buffered text may reach the disk only now; a full
        // disk would otherwise go unnoticed in the destructor.
        file.close();
        if (file.fail()) {
            std::error_code ec;
            fs::remove(tmp, ec);
            why = "cannot write the page '" + path.string() + "' (is its folder there and writable?)";
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) {
        fs::remove(tmp, ec);
        why = "cannot put the page at '" + path.string() + "': " + ec.message();
        return false;
    }
    return true;
}

std::string UtcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &tm);
    return buf;
}

// A temporary folder of the run, removed when it goes out of scope.
struct Scratch {
    fs::path dir;
    Scratch() {
        std::error_code ec;
        const fs::path tmp = fs::temp_directory_path(ec);
        // mkdtemp overwrites the six X characters in place, so it needs this writable string. On
        // failure dir stays empty, which is what Main tests.
        std::string pattern = ((ec ? fs::path("/tmp") : tmp) / "laundry-balance-XXXXXX").string();
        if (::mkdtemp(pattern.data())) dir = pattern;
    }
    // Runs on every return from Main, so error files, and reports not kept elsewhere, must be read
    // before then.
    ~Scratch() {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
};

// One run of the batch: the autopilot from the start button, on its own data directory
// (which also holds its error stream), with the seed, the profile and every --set.
ChildRun PlanRun(const std::string& sim, const BalanceOptions& o, unsigned seed, const std::string& profile,
                 const fs::path& dataDir, const fs::path& report) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.6g", o.seconds);
    ChildRun run;
    run.argv = {sim, "--seconds", seconds, "--click", "startBtn", "--autopilot"};
    // An empty profile stands for the autopilot's default play, so the option is left out rather
    // than passed with an empty value.
    if (!profile.empty()) run.argv.insert(run.argv.end(), {"--autopilot-profile", profile});
    run.argv.insert(run.argv.end(),
                    {"--seed", std::to_string(seed), "--data-dir", dataDir.string(), "--report", report.string()});
    for (const std::string& set : o.sets) run.argv.insert(run.argv.end(), {"--set", set});
    // The error stream lands beside the data directory, for example seed-3.err next to seed-3.
    run.errFile = dataDir.string() + ".err";
    return run;
}

// "12/24 runs, 35 s": redrawn each second on a terminal; into a file, a line per run that ends.
class ProgressLine {
public:
    ProgressLine(std::ostream& err, size_t runs, std::chrono::steady_clock::time_point start)
        : err_(err), runs_(runs), start_(start), terminal_(::isatty(2)) {}
    // Prints only when the count has changed or, on a terminal, when a new second has begun, so it
    // can be called as often as the pool likes. The carriage return redraws the same terminal
    // line.
    void Show(size_t done) {
        const long long second =
            static_cast<long long>(std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count());
        if (done == shown_ && (!terminal_ || second == second_)) return;
        shown_ = done;
        second_ = second;
        err_ << (terminal_ ? "\r" : "") << done << "/" << runs_ << " runs, " << second << " s" << (terminal_ ? "" : "\n")
             << std::flush;
    }
    // On a terminal the cursor still stands on the progress line, so the next message needs this
    // line break. In a file each line already has its own.
    void End() {
        if (terminal_) err_ << "\n";
    }

private:
    std::ostream& err_;
    size_t runs_;
    std::chrono::steady_clock::time_point start_;
    bool terminal_;
    // No real count or time equals these two start values, so the first Show prints even with 0
    // runs done.
    size_t shown_ = SIZE_MAX;
    long long second_ = -1;
};

}  // namespace

int BalanceMain::Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    BalanceOptions options;
    std::string error;
    if (!BalanceOptions::Parse(args, options, error)) {
        err << "laundry-balance: " << error << " (laundry-balance --help lists the options)\n";
        return 2;
    }
    if (options.help) {
        out << BalanceOptions::Usage();
        return 0;
    }
    const auto wallStart = std::chrono::steady_clock::now();
    const fs::path here = ProgramDir();
    const std::string sim = options.sim.empty() ? (here / "laundry-sim").string() : options.sim;
    if (::access(sim.c_str(), X_OK) != 0) {
        err << "laundry-balance: no laundry-sim program at '" << sim << "' (build it, or name one with --sim)\n";
        return 1;
    }
    const std::string targetsPath =
        options.targets.empty() ? (here / "assets" / "balance" / "targets.json").string() : options.targets;
    BalancePageInput page;
    if (!BalanceTargets::Load(targetsPath, page.targets, error)) {
        err << "laundry-balance: " << error << "\n";
        return 1;
    }
    // A page that cannot be written is better said before the runs than after them.
    const fs::path outDir = fs::absolute(fs::path(options.out)).parent_path();
    // A bare "balance.html" has no parent path, hence the absolute path above. The folder itself
    // must be writable because the temporary file is created and renamed there.
    if (::access(outDir.c_str(), W_OK) != 0) {
        err << "laundry-balance: cannot write the page '" << options.out << "': no folder '" << outDir.string()
            << "' to write in\n";
        return 1;
    }
    Scratch scratch;
    if (scratch.dir.empty()) {
        err << "laundry-balance: cannot make a temporary folder (TMPDIR, else /tmp)\n";
        return 1;
    }
    const fs::path reports = options.reportsDir.empty() ? scratch.dir / "reports" : fs::path(options.reportsDir);
    std::error_code ec;
    fs::create_directories(reports, ec);
    if (!fs::is_directory(reports)) {
        err << "laundry-balance: cannot use the reports folder '" << reports.string() << "'\n";
        return 1;
    }

    // Without --profiles there is one profile with an empty name, so the loop below still runs
    // once per seed. BalancePage also needs this list to be non-empty, as it reads the first
    // entry.
    page.profiles = options.profiles.empty() ? std::vector<std::string>{""} : options.profiles;
    std::vector<ChildRun> runs;
    std::vector<std::string> names;
    for (const std::string& profile : page.profiles)
        for (unsigned seed : options.seeds) {
            // Seed 3 with profile "fast" becomes "seed-3-fast". Parse refuses repeated seeds and
            // profiles, so no two runs share a data directory, error file or report.
            names.push_back("seed-" + std::to_string(seed) + (profile.empty() ? "" : "-" + profile));
            runs.push_back(PlanRun(sim, options, seed, profile, scratch.dir / names.back(), reports / (names.back() + ".json")));
            page.runs.push_back(BalanceRun{seed, profile, {}});
        }

    // hardware_concurrency may return 0 when the number of cores is unknown; the pool then gets
    // one job.
    const int jobs = options.jobs > 0 ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
    ProgressLine progress(err, runs.size(), wallStart);
    const PoolResult result = RunPool::RunAll(runs, jobs, [&](size_t done) { progress.Show(done); });
    progress.End();
    // Tested before result.ok, so an interrupt is not blamed on a particular run.
    if (result.interrupted) {
        err << "laundry-balance: interrupted; the runs were stopped and nothing was written\n";
        return 1;
    }
    if (!result.ok) {
        const BalanceRun& failed = page.runs[result.failed];
        err << "laundry-balance: the run of seed " << failed.seed
            << (failed.profile.empty() ? std::string() : " with profile '" + failed.profile + "'") << " failed ("
            << result.why << "): " << Reason(runs[result.failed].errFile) << "\n";
        return 1;
    }

    for (size_t i = 0; i < page.runs.size(); ++i) {
        const fs::path file = reports / (names[i] + ".json");
        // With exceptions turned off, bad JSON comes back as a discarded value, tested next
        // together with valid JSON that is not an object.
        page.runs[i].report = nlohmann::json::parse(ReadAll(file), nullptr, false);
        if (page.runs[i].report.is_discarded() || !page.runs[i].report.is_object()) {
            err << "laundry-balance: the report '" << file.string() << "' is not JSON\n";
            return 1;
        }
    }
    page.targetsPath = targetsPath;
    page.seconds = options.seconds;
    page.sets = options.sets;
    // More jobs than runs cannot be busy at once: 8 runs with 16 jobs are shown as 8.
    page.jobs = std::min<int>(jobs, static_cast<int>(runs.size()));
    page.writtenAt = UtcNow();
    page.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (!WriteAtomically(options.out, BalancePage(page), error)) {
        err << "laundry-balance: " << error << "\n";
        return 1;
    }
    // Adding 0.5 before the cast rounds to the nearest second, so 34.6 prints as 35.
    out << "laundry-balance: wrote " << options.out << " (" << runs.size() << (runs.size() == 1 ? " run" : " runs") << " in "
        << static_cast<long long>(page.wallSeconds + 0.5) << " s)\n";
    return 0;
}
