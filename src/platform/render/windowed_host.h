// WindowedHost: runs the World in the game window until it closes.
//
//  - opens the Display (or prints its one-line reason and returns 1);
//  - loads the first scene (or shows the demo scene when it is missing);
//    navmeshes are built on a worker thread (NavigationSystem::SetBackgroundBuilds);
//    once start-up has settled, opens the audio device (silent without one);
//  - one frame per loop at Application::targetFrameRate (60 when unset;
//    30 once nobody has touched the game for a moment, see FramePacer):
//    window events, UI frame, World::Step with the real frame time, swap
//    (a frame that repeats the last picture is not swapped, see Display);
//    while a scene operation is under way, or when the game asks
//    (Application::HurryNextFrame), the next frame follows at once;
//  - focus lost/gained -> OnApplicationFocus(false/true); minimised or
//    without the focus -> OnApplicationPause(true), the sound pauses and the
//    world waits; restored with the focus -> OnApplicationPause(false)
//    (WindowPause); real time since start-up follows the steady
//    clock, so the time spent minimised counts;
//  - window closed or Application::Quit() -> OnApplicationQuit, return 0.
#pragma once
#include <iosfwd>
#include <string>

#include "platform/render/window.h"

namespace engine {

struct WindowedHostSettings {
    WindowSettings window;
    std::string firstScene;    // a scene name under assets/scenes
    std::string icon;          // the window's icon, a PNG among the resources (none when empty)
    std::string programName = "laundry-shop";  // starts the error line
};

class WindowedHost {
public:
    static int Run(const WindowedHostSettings& settings, std::ostream& err);
};

}  // namespace engine
