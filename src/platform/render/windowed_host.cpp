/*
 * Opens the display, builds a World around it and drives both from a single loop until the window
 * closes or the world asks to quit. Run does the set-up and tear-down; RunLoop turns window events
 * into focus, pause and quit calls, steps one frame and sleeps off the rest of its interval. Input
 * takes another route: a listener on the window, added before the loop starts polling, hands SDL
 * events to the input feed.
 */
#include "platform/render/windowed_host.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <exception>
#include <optional>
#include <vector>
#include <ostream>
#include <thread>

#include "platform/application.h"
#include "platform/audio/audio.h"
#include "platform/input/input_sdl_feed.h"
#include "platform/input/input_system.h"
#include "platform/log.h"
#include "platform/nav/navigation_system.h"
#include "platform/render/demo_scene.h"
#include "platform/render/display.h"
#include "platform/render/frame_pacer.h"
#include "platform/render/render_system.h"
#include "platform/render/window_pause.h"
#include "platform/resources.h"
#include "platform/scene_manager.h"
#include "platform/world.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

// Opening the audio device can take a tenth of a second: it waits until
// start-up has settled (this many frames without a scene operation).
constexpr int kAudioAfterQuietFrames = 30;

// Looks in the resources first, so an empty or missing name ends in the demo scene rather than in
// a failed load.
void StartFirstScene(const std::string& name) {
    if (!name.empty() && Resources::Exists("scenes/" + name + ".json")) {
        SceneManager::LoadSceneAsync(name, LoadSceneMode::Single);
        return;
    }
    Log(LogType::Log, "First scene \"" + name + "\" not found in the resources; showing the demo scene");
    BuildDemoScene();
}

int RunLoop(Display& display, World& world) {
    Clock::time_point last = Clock::now();
    // Real time follows the wall clock, minimised spells included (timers credit them).
    const Clock::time_point start = last;
    world.SetRealtimeClock([start] { return std::chrono::duration<double>(Clock::now() - start).count(); });
    WindowPause pause;
    FramePacer pacer;
    const InputSystem& input = world.GetSystem<InputSystem>();
    int quietFrames = 0;
    for (;;) {
        for (const WindowEvent& e : display.PollEvents()) {
            if (e.kind == WindowEventKind::Quit) {
                world.SendApplicationQuit();
                return 0;
            }
            if (e.kind == WindowEventKind::FocusGained || e.kind == WindowEventKind::FocusLost)
                world.SendApplicationFocus(e.kind == WindowEventKind::FocusGained);
            // Only a change of state gets through: after FocusLost and Minimized, Restored alone
            // sends nothing, and FocusGained then sends the resume.
            switch (pause.On(e.kind)) {
                case WindowPause::Change::Paused:
                    world.SendApplicationPause(true);
                    Audio::SetPaused(true);
                    break;
                case WindowPause::Change::Resumed:
                    world.SendApplicationPause(false);
                    Audio::SetPaused(false);
                    last = Clock::now();  // the time away is not a frame
                    break;
                case WindowPause::Change::None: break;
            }
        }
        // The world is not stepped while paused. The 50 ms delay keeps the loop polling for the
        // event that resumes it without spinning.
        if (pause.paused()) {
            SDL_Delay(50);
            continue;
        }
        Clock::time_point now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        display.BeginFrame(dt);
        world.Step(dt);
        display.EndFrame();
        const double seconds = std::chrono::duration<double>(now - start).count();
        pacer.Note(seconds, input.primaryHeld() || !input.primaryEvents().empty() || input.touchCount() > 0);
        if (world.quitRequested()) {
            world.SendApplicationQuit();
            return 0;
        }
        // Scenes still loading, or the game asked: the next frame at once (the
        // loading screen is all there is to show, and it shows sooner done).
        const bool hurry = Application::TakeHurry();
        // TakeHurry has its own statement above, so the || cannot skip the call while a scene
        // operation is under way.
        if (world.scenes().HasOperationsUnderWay() || hurry) {
            quietFrames = 0;
            continue;
        }
        // The equality makes this fire once per quiet run, on its 30th frame. A later scene
        // operation sets the count back to 0, and the call comes again 30 quiet frames after it.
        if (++quietFrames == kAudioAfterQuietFrames) Audio::Open();  // without a device the game runs silent
        const double interval = pacer.Interval(seconds, Application::targetFrameRate());
        // The wake-up time is measured from the frame's start, so the work is part of the
        // interval: with 16 ms to fill and 5 ms of work it sleeps about 11 ms. A frame that
        // overran does not sleep.
        std::this_thread::sleep_until(now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval)));
    }
}

}  // namespace

int WindowedHost::Run(const WindowedHostSettings& settings, std::ostream& err) {
    std::string error;
    std::unique_ptr<Display> display = Display::Open(settings.window, error);
    if (!display) {
        err << settings.programName << ": " << error << "\n";
        return 1;
    }
    if (!settings.icon.empty()) {
        std::optional<std::vector<uint8_t>> icon = Resources::LoadBytes(settings.icon);
        if (!icon || !display->window().SetIcon(*icon))
            Log(LogType::Error, "Window icon \"" + settings.icon + "\": cannot be read from the resources");
    }
    try {
        World world;
        world.GetSystem<InputSystem>();
        // The level's navmesh is built beside the first frames, not in the one that shows the level.
        world.GetSystem<NavigationSystem>().SetBackgroundBuilds(true);
        world.GetSystem<RenderSystem>().Attach(display.get());
        Window& window = display->window();
        // Size and scale are read at each event, so input follows a resized window.
        int feed = window.AddEventListener([&window](const SDL_Event& e) {
            InputSdlFeed::ProcessEvent(e, window.drawableWidth(), window.drawableHeight(), window.pixelScale());
        });
        StartFirstScene(settings.firstScene);
        int code = RunLoop(*display, world);
        Audio::Close();
        window.RemoveEventListener(feed);
        // Detached while the display still exists. On return, world is destroyed before display,
        // because it lives inside the try block and display outside it.
        world.GetSystem<RenderSystem>().Attach(nullptr);
        return code;
    } catch (const std::exception& e) {
        LogException(e);
        return 1;
    }
}

}  // namespace engine
