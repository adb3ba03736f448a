/*
 * Holds the process-wide settings in one static object, created on first use, and resolves the
 * data directory. Quit and HurryNextFrame only set flags, which the host has to read and act on.
 */
#include "platform/application.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/log.h"
#include "platform/resources.h"

namespace engine::Application {
namespace {
struct AppState {
    std::string dataDir;
    int targetFrameRate = -1;
    bool quitting = false;
    bool hurry = false;
};
AppState& S() {
    static AppState s;
    return s;
}
std::string DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::filesystem::path base;
    // An empty variable counts as unset; with neither usable, data goes under the temporary
    // directory.
    if (xdg && *xdg) base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home) base = std::filesystem::path(home) / ".local/share";
    else base = std::filesystem::temp_directory_path();
    return (base / "laundry-shop").string();
}
}  // namespace

std::string persistentDataPath() {
    auto& s = S();
    // Resolved once and then kept; setting an empty path brings the default back on the next call.
    if (s.dataDir.empty()) s.dataDir = DefaultDataDir();
    std::error_code ec;
    std::filesystem::create_directories(s.dataDir, ec);
    // A failure is only logged: the path is still returned, and writing to it may fail.
    if (ec) LogError("Cannot create the data directory " + s.dataDir + ": " + ec.message());
    return s.dataDir;
}

void SetPersistentDataPath(const std::string& path) { S().dataDir = path; }
std::string dataPath() { return Resources::Root(); }
int targetFrameRate() { return S().targetFrameRate; }
void setTargetFrameRate(int fps) { S().targetFrameRate = fps; }
void HurryNextFrame() { S().hurry = true; }
// Reads and clears in one step, so a request counts for one frame.
bool TakeHurry() { return std::exchange(S().hurry, false); }
void Quit() { S().quitting = true; }
bool isQuitting() { return S().quitting; }
void SetQuitting(bool q) { S().quitting = q; }

}  // namespace engine::Application
