#include "sim/sim_runner.h"

#include <fcntl.h>   // open: the data directory's write probe
#include <unistd.h>  // write, close, unlink, getpid

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>  // strerror
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "data/game_saver_storage.h"
#include "data/save_file_io.h"  // ReadWholeFile: inputs without blocking, to a limit
#include "debug/tester_build.h"
#include "flow/game_halt.h"
#include "foundation/debugger.h"
#include "foundation/sprite_atlas_resolver.h"
#include "platform/engine.h"
#include "platform/host/headless_host.h"
#include "platform/input/input_script.h"
#include "sim/autopilot.h"
#include "sim/factory_timeline.h"
#include "sim/shop_grower.h"
#include "sim/sim_clicker.h"
#include "sim/sim_liveness.h"
#include "sim/sim_report.h"
#include "sim/sim_timeline.h"
#include "sim/sim_settings.h"

namespace fs = std::filesystem;

namespace {

// Inputs are read without blocking (a FIFO is refused, not waited on) and to a limit.
constexpr std::size_t kInputMaxBytes = 16u * 1024u * 1024u;

bool ReadFile(const std::string& path, std::string& out, std::string& reason) {
    try {
        std::optional<std::string> text = ReadWholeFile(path, kInputMaxBytes);
        if (!text) {
            reason = "no such file";
            return false;
        }
        out = std::move(*text);
        return true;
    } catch (const SaveFileError& e) {
        reason = e.what();
        return false;
    }
}

// Whether the script names its own virtual screen ({"screen": [w, h]}).
bool ScriptNamesScreen(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // With exceptions turned off a line that is not JSON gives a discarded value, which is no
        // object, so the line is passed over.
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.contains("screen")) return true;
    }
    return false;
}

// Counts the error lines logged while alive.
class ErrorCount {
public:
    // The subscribed function holds this, which is why copying is forbidden and the destructor has
    // to unsubscribe.
    ErrorCount()
        : id_(engine::LogStream::Subscribe(
              [this](const std::string&, const std::string&, engine::LogType type) {
                  count += type == engine::LogType::Error || type == engine::LogType::Exception;
              })) {}
    ~ErrorCount() { engine::LogStream::Unsubscribe(id_); }
    ErrorCount(const ErrorCount&) = delete;
    ErrorCount& operator=(const ErrorCount&) = delete;
    int count = 0;

private:
    int id_;
};

// Whether files can be created in dir (a directory can exist and still refuse them).
bool CanWriteIn(const std::string& dir, std::string& reason) {
    // The process id keeps two runs that share a directory apart, and O_EXCL makes the open fail
    // rather than reuse a file already there. One byte is really written, because a full disk may
    // still let an empty file be created.
    const fs::path probe = fs::path(dir) / (".laundry-sim-probe-" + std::to_string(::getpid()));
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    const bool wrote = ::write(fd, "x", 1) == 1;
    // The reason is taken before close and unlink, which may change errno.
    if (!wrote) reason = std::strerror(errno);
    ::close(fd);
    ::unlink(probe.c_str());
    return wrote;
}

// Writes the report to path and checks it after closing (a full disk shows
// there). Only a regular file (or none) is written: a FIFO would block the open.
bool WriteReport(const std::string& path, const std::string& text, std::string& reason) {
    std::error_code ec;
    if (fs::exists(path, ec) && !fs::is_regular_file(path, ec)) {
        reason = "not a regular file";
        return false;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (!file.fail() && (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) == text.size())) return true;
    reason = "the write failed";
    return false;
}

// A scene of the packaged resources by name, or a scene file (a path ending in ".json").
// A scene that loads with error lines (unknown fields or types) counts as not loaded.
bool OpenFirstScene(const std::string& scene, std::ostream& err) {
    const bool isFile = scene.size() > 5 && scene.compare(scene.size() - 5, 5, ".json") == 0;
    if (isFile) {
        std::string text, reason;
        if (!ReadFile(scene, text, reason)) {
            err << "laundry-sim: cannot read the scene file '" << scene << "': " << reason << "\n";
            return false;
        }
        const std::string name = fs::path(scene).stem().string();
        ErrorCount errors;
        if (engine::SceneManager::LoadSceneFromText(name, text, scene, engine::LoadSceneMode::Single)
                .isLoaded() &&
            errors.count == 0)
            return true;
    } else {
        if (!engine::Resources::Exists("scenes/" + scene + ".json")) {
            err << "laundry-sim: no scene '" << scene << "' in " << engine::Resources::Root() << "/scenes\n";
            return false;
        }
        ErrorCount errors;
        if (engine::SceneManager::LoadScene(scene).isLoaded() && errors.count == 0) return true;
    }
    err << "laundry-sim: the scene '" << scene << "' did not load cleanly (see the error lines above)\n";
    return false;
}

}  // namespace

// A variable that is set but empty is treated as unset. With neither variable the directory is
// relative to the working directory.
std::string SimRunner::DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "laundry-sim").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / "laundry-sim").string();
    return "laundry-sim-data";
}

// Returns 2 for a bad command line, 0 for help and otherwise the result of Run. Errors are tested
// before help, so a help option next to an unknown one ends in 2.
int SimRunner::Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    SimOptions options;
    std::string error;
    if (!SimOptions::Parse(args, options, error)) {
        err << "laundry-sim: " << error << "\n" << SimOptions::Usage();
        return 2;
    }
    if (options.help) {
        out << SimOptions::Usage();
        return 0;
    }
    return Run(options, out, err);
}

namespace {

// The data directory first: the log file opens in it at the first log line.
bool UseDataDir(const SimOptions& options, std::ostream& err) {
    std::string dataDir = options.dataDir.empty() ? SimRunner::DefaultDataDir() : options.dataDir;
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (!fs::is_directory(dataDir)) {
        err << "laundry-sim: cannot use the data directory '" << dataDir << "'"
            << (ec ? ": " + ec.message() : std::string()) << "\n";
        return false;
    }
    if (std::string reason; !CanWriteIn(dataDir, reason)) {
        err << "laundry-sim: cannot write in the data directory '" << dataDir << "': " << reason << "\n";
        return false;
    }
    engine::Application::SetPersistentDataPath(dataDir);
    KX::Debugger::UseLogDirectory(dataDir);
    return true;
}

engine::HeadlessHostSettings HostSettings(const SimOptions& options) {
    engine::HeadlessHostSettings settings;
    settings.stepsPerSecond = options.fps;
    if (options.screenWidth) settings.screenWidth = *options.screenWidth;
    if (options.screenHeight) settings.screenHeight = *options.screenHeight;
    return settings;
}

bool PlayInputScript(const SimOptions& options, engine::HeadlessHost& host, SimRunInfo& info, std::ostream& err) {
    if (options.inputFile.empty()) return true;
    std::string text, reason;
    if (!ReadFile(options.inputFile, text, reason)) {
        err << "laundry-sim: cannot read the input script '" << options.inputFile << "': " << reason << "\n";
        return false;
    }
    engine::InputScript script = engine::InputScript::Parse(text, options.inputFile);
    if (!script.errors().empty()) {
        err << "laundry-sim: the input script '" << options.inputFile << "' has "
            << script.errors().size() << " error(s); the first: " << script.errors().front() << "\n";
        return false;
    }
    if (options.screenWidth && !ScriptNamesScreen(text))
        script.SetVirtualScreen(static_cast<float>(*options.screenWidth), static_cast<float>(*options.screenHeight));
    info.inputErrors = static_cast<int>(script.errors().size());
    host.PlayScript(std::move(script));
    return true;
}

// Steps the game to the run's end; the clicker, the grower and the autopilot act before each step,
// the report's samplers after it.
void StepToTheEnd(const SimOptions& options, engine::HeadlessHost& host, SimLiveness& liveness, SimClicker& clicker,
                  Autopilot& autopilot) {
    ShopGrower grower;
    SimTimeline& timeline = SimTimeline::Current();
    timeline.Reset();
    FactoryTimeline::Current().Reset();
    const double end = host.time() + options.seconds - 1e-6;
    // A game that cannot go on (a scene or level it needs is missing) ends the run.
    while (host.time() < end && !host.quitRequested() && !GameHalt::Reason()) {
        liveness.Sample(host.time());
        clicker.BeforeStep(host);
        if (options.grown) grower.Step();
        if (options.autopilot && clicker.AllDone()) autopilot.BeforeStep(host);
        if (!host.Step()) break;
        timeline.Sample(host.time());
        FactoryTimeline::Current().Sample(host.time());
        SimReport::Sample(host.time());
    }
    liveness.Sample(host.time());
    host.world().MakeCurrent();
    timeline.Sample(host.time(), true);
    clicker.Finish();
}

bool EmitReport(const SimOptions& options, const std::string& text, std::ostream& out, std::ostream& err) {
    if (options.reportFile.empty()) {
        out << text;
        if (!out.flush()) {
            err << "laundry-sim: cannot write the report to standard output\n";
            return false;
        }
    } else if (std::string reason; !WriteReport(options.reportFile, text, reason)) {
        err << "laundry-sim: cannot write the report '" << options.reportFile << "': " << reason << "\n";
        return false;
    }
    return true;
}

// Says on stderr what went wrong in a run that did report; true when anything did.
bool ReportProblems(SimClicker& clicker, const SimSettings& sceneSettings, std::ostream& err) {
    std::vector<std::string> missed = clicker.Missed();
    for (const std::string& name : missed)
        err << "laundry-sim: --click " << name << ": not clicked (no active, interactable, visible button on an "
            << "object of that name, or its click did not arrive)\n";
    const std::vector<std::string> unset = sceneSettings.Problems();
    for (const std::string& line : unset) err << "laundry-sim: " << line << "\n";
    bool failed = !missed.empty() || !unset.empty();
    if (const std::optional<std::string>& halt = GameHalt::Reason()) {
        err << "laundry-sim: the game cannot go on: " << *halt << "\n";
        failed = true;
    }
    const GameSaverStorage& saves = GameSaverStorage::Instance();
    if (saves.FailedSaves() > 0) {
        err << "laundry-sim: " << saves.FailedSaves() << " of " << saves.Saves()
            << " saves failed; the last: " << saves.LastSaveError() << "\n";
        failed = true;
    }
    return failed;
}

}  // namespace

int SimRunner::Run(const SimOptions& options, std::ostream& out, std::ostream& err) {
    const auto wallStart = std::chrono::steady_clock::now();
    GameHalt::ResetForTesting();
    if (!UseDataDir(options, err)) return 1;

    // Runs click the testers' buttons (--click winBtn) in every build.
    TesterBuild::SetEnabled(true);

    engine::HeadlessHost host(HostSettings(options));
    host.world().MakeCurrent();
    if (options.seed) engine::Random::InitState(*options.seed);
    KX::InstallSpriteAtlasResolver();

    SimSettings sceneSettings(options.settings);
    if (!OpenFirstScene(options.scene.empty() ? kFirstScene : options.scene, err)) return 1;

    SimRunInfo info;
    info.fps = options.fps;
    if (options.seed) info.seed = *options.seed;
    if (!PlayInputScript(options, host, info, err)) return 1;

    SimLiveness liveness;  // sampled before every step and once after the last
    SimClicker clicker(options.clicks);
    const AutopilotProfile* profile = AutopilotProfile::Find(options.autopilotProfile);
    Autopilot autopilot(profile ? *profile : AutopilotProfile::Careful());  // the report reads its start money
    StepToTheEnd(options, host, liveness, clicker, autopilot);

    info.frames = host.frameCount();
    info.simSeconds = host.time();
    info.clicks = clicker.Report();
    nlohmann::ordered_json report = SimReport::Build(info);
    report["stalled"] = liveness.Stalled();
    report["stalledAt"] = liveness.Stalled() ? nlohmann::ordered_json(liveness.StalledAt()) : nlohmann::ordered_json();

    host.Finish();  // quit calls: the record is saved here

    report["wallSeconds"] =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const std::string text = report.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    if (!EmitReport(options, text, out, err)) return 1;
    return ReportProblems(clicker, sceneSettings, err) ? 1 : 0;
}
