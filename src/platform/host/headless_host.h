// HeadlessHost: runs a World with no window and no GL, on a fixed time step,
// with a virtual screen and scripted or injected pointer input. The base of
// laundry-sim and of whole-game tests.
//
//  - owns the World (headless: real time is the sum of the steps, so a run
//    repeats exactly) and makes it current on every step;
//  - every step is 1/stepsPerSecond seconds;
//  - the screen is screenWidth x screenHeight pixels (1080x1920 by default);
//  - input comes from an InputScript (times from the moment it is played) or
//    from the Pointer* calls (applied at the next step), as one finger;
//  - Application::Quit() (or a component asking for it) stops the Run* loops;
//    Finish() delivers OnApplicationQuit once, as the window's close would.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/input/input_script.h"
#include "platform/math.h"

namespace engine {

class World;
class InputSystem;

struct HeadlessHostSettings {
    int stepsPerSecond = 60;
    int screenWidth = 1080;
    int screenHeight = 1920;
    std::string persistentDataPath;  // "" keeps the current one
};

class HeadlessHost {
public:
    explicit HeadlessHost(const HeadlessHostSettings& settings = {});
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    World& world() { return *world_; }
    InputSystem& input();
    float fixedDeltaTime() const { return dt_; }
    // Simulated seconds so far.
    double time() const;
    long long frameCount() const;

    // Plays `script` from now; false when it had bad lines (its good lines still play).
    bool PlayScript(InputScript script);
    // Reads and plays a script file; false when it is missing or had bad lines.
    bool PlayScriptFile(const std::string& path);
    bool scriptRunning() const;

    // One finger, applied at the next step (the autopilot's way in).
    void PointerDown(Vector2 screenPoint);
    void PointerMove(Vector2 screenPoint);
    void PointerUp(Vector2 screenPoint);
    // Down, one step, up, one step.
    void Tap(Vector2 screenPoint);

    // One frame each; false (without stepping) once a quit was asked for.
    bool Step(int frames = 1);
    // Whole steps until at least `seconds` more passed, or a quit.
    void RunFor(double seconds);
    // Steps until `done()` holds (tested before each step) or `maxSeconds`
    // passed, or a quit; returns done().
    bool RunUntil(const std::function<bool()>& done, double maxSeconds);
    // Runs until the script has played out (plus one frame), at most `maxSeconds`.
    bool RunScript(double maxSeconds);

    bool quitRequested() const;
    // Sends OnApplicationQuit to every component, once.
    void Finish();

private:
    std::unique_ptr<World> world_;
    float dt_ = 1.0f / 60.0f;
    bool finished_ = false;
};

}  // namespace engine
