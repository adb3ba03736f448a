/*
 * Drives a World frame by frame on a fixed time step, with pointer input passed to the World's own
 * InputSystem. The Run methods and Tap advance through Step, which makes the World current before
 * each frame and refuses to go on once a quit is requested, so that one check ends the loops.
 * Finish is a separate call that tells components of the quit.
 */
#include "platform/host/headless_host.h"

#include <algorithm>

#include "platform/application.h"
#include "platform/input/input_system.h"
#include "platform/log.h"
#include "platform/world.h"

namespace engine {

HeadlessHost::HeadlessHost(const HeadlessHostSettings& settings) : world_(std::make_unique<World>()) {
    int steps = settings.stepsPerSecond;
    if (steps < 1) {
        LogError("HeadlessHost: stepsPerSecond must be at least 1 (got " + std::to_string(steps) + "); using 60");
        steps = 60;
    }
    dt_ = 1.0f / static_cast<float>(steps);
    world_->SetHeadless(true);
    world_->GetSystem<InputSystem>().SetScreenSize(settings.screenWidth, settings.screenHeight);
    if (!settings.persistentDataPath.empty()) Application::SetPersistentDataPath(settings.persistentDataPath);
}

HeadlessHost::~HeadlessHost() = default;

InputSystem& HeadlessHost::input() { return world_->GetSystem<InputSystem>(); }

double HeadlessHost::time() const { return world_->time().realtimeSinceStartup; }
long long HeadlessHost::frameCount() const { return world_->time().frameCount; }

bool HeadlessHost::PlayScript(InputScript script) {
    // Read before the move, which may leave script empty.
    bool ok = script.ok();
    input().PlayScript(std::move(script));
    return ok;
}

bool HeadlessHost::PlayScriptFile(const std::string& path) { return PlayScript(InputScript::LoadFile(path)); }

bool HeadlessHost::scriptRunning() const { return world_->GetSystem<InputSystem>().scriptRunning(); }

void HeadlessHost::PointerDown(Vector2 p) { input().InjectPointer(PointerAction::Down, p); }
void HeadlessHost::PointerMove(Vector2 p) { input().InjectPointer(PointerAction::Move, p); }
void HeadlessHost::PointerUp(Vector2 p) { input().InjectPointer(PointerAction::Up, p); }

void HeadlessHost::Tap(Vector2 p) {
    PointerDown(p);
    // This step lets a frame see the finger down before it is lifted.
    Step();
    PointerUp(p);
    Step();
}

bool HeadlessHost::quitRequested() const { return world_->quitRequested(); }

bool HeadlessHost::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        // Tested before each frame: if a quit comes in the second frame of Step(3), the third
        // doesn't run and the result is false.
        if (quitRequested()) return false;
        world_->MakeCurrent();
        world_->Step(dt_);
    }
    return !quitRequested();
}

void HeadlessHost::RunFor(double seconds) {
    // Whole steps; the slack keeps 1.0 s at 60 steps from becoming 61 steps.
    double end = time() + seconds - 1e-6;
    while (time() < end && Step()) {
    }
}

bool HeadlessHost::RunUntil(const std::function<bool()>& done, double maxSeconds) {
    double end = time() + maxSeconds - 1e-6;
    while (!done()) {
        // Step also returns false when a quit came during the frame it just ran, and that frame
        // may have met the condition, so done() is asked again.
        if (time() >= end || !Step()) return done();
    }
    return true;
}

bool HeadlessHost::RunScript(double maxSeconds) {
    bool played = RunUntil([this] { return !scriptRunning(); }, maxSeconds);
    if (played) Step();
    return played;
}

void HeadlessHost::Finish() {
    if (finished_) return;
    // Set before components are told, so a repeated call, even from inside a quit handler, does
    // nothing.
    finished_ = true;
    world_->MakeCurrent();
    world_->SendApplicationQuit();
}

}  // namespace engine
