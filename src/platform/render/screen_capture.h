// Screenshots: CaptureScreenshot(path) asks for a PNG of the next finished
// frame (3D scene and UI), written just before it is shown. Without a display
// (headless runs) the request is refused with a warning.
#pragma once
#include <string>
#include <vector>

namespace engine {

namespace ScreenCapture {
// Returns false (and logs a warning) when there is no display to capture.
bool CaptureScreenshot(const std::string& path);

// Host side (Display): whether frames are drawn, and taking the requests.
void SetDisplayAvailable(bool available);
std::vector<std::string> TakeRequests();
}  // namespace ScreenCapture

}  // namespace engine
