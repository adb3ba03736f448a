// Application: process-wide settings and paths, and the quit request.
#pragma once
#include <string>

namespace engine {

namespace Application {
// $XDG_DATA_HOME/laundry-shop (default ~/.local/share/laundry-shop), created on
// first use; tests and tools set their own.
std::string persistentDataPath();
void SetPersistentDataPath(const std::string& path);
// The packaged resources folder (see Resources).
std::string dataPath();
int targetFrameRate();
void setTargetFrameRate(int fps);
inline bool isEditor() { return false; }
// Asks the window host to start the next frame at once instead of waiting
// for the frame rate (a loading screen shows progress, not motion). Lasts one
// frame: ask again every frame it should go on.
void HurryNextFrame();
bool TakeHurry();  // the host's side: whether it was asked, and the request cleared
// Asks the host to run the quit sequence at the end of the frame.
void Quit();
bool isQuitting();
void SetQuitting(bool q);
}  // namespace Application

}  // namespace engine
