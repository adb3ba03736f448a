/*
 * Holds screenshot paths in one process-wide queue, which the host drains through TakeRequests;
 * requests are refused until SetDisplayAvailable(true) has been called.
 */
#include "platform/render/screen_capture.h"

#include "platform/log.h"

namespace engine::ScreenCapture {
namespace {
bool g_available = false;
std::vector<std::string>& Pending() {
    static std::vector<std::string> pending;
    return pending;
}
}  // namespace

bool CaptureScreenshot(const std::string& path) {
    if (!g_available) {
        Log(LogType::Warning, "Screenshot \"" + path + "\" skipped: nothing is drawn without a display");
        return false;
    }
    Pending().push_back(path);
    return true;
}

void SetDisplayAvailable(bool available) {
    g_available = available;
    // Paths still waiting are dropped, so a display that becomes available later does not serve
    // old requests.
    if (!available) Pending().clear();
}

std::vector<std::string> TakeRequests() {
    std::vector<std::string> out;
    out.swap(Pending());
    return out;
}

}  // namespace engine::ScreenCapture
