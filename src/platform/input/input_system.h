// InputSystem: the pointer state of one World, brought up to date in the
// frame's Input phase.
//
// Sources push raw events at any time (the SDL feed between frames, the
// autopilot, tests); a script plays its events when the World's simulated
// time reaches them. At the Input phase the system first retires what the
// last frame ended (lifted touches, this-frame flags), then applies the due
// script events and the pushed events in order, then takes the frame's
// snapshot: button down/held/up, the pointer position, touches with phases.
//
// The primary pointer is the mouse's left button or the first finger down
// (scripted and injected pointers are a finger, so the over-UI test of a touch
// and of the mouse agree); while one owns it the other cannot take it. Its
// position is Input::mousePosition; its presses are button 0.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/input/input_script.h"
#include "platform/input/pointer_event.h"
#include "platform/input/touch.h"
#include "platform/world.h"

namespace engine {

class InputSystem final : public WorldSystem {
public:
    static constexpr int kMouseButtons = 3;
    // The finger key scripted and injected pointers use.
    static constexpr int64_t kInjectedFinger = -1000;

    InputSystem();
    void OnPhase(FramePhase phase, World& world) override;

    // Applied at the next Input phase, in push order.
    void Push(const PointerEvent& e) { pending_.push_back(e); }
    // The autopilot's pointer: a finger in screen pixels.
    void InjectPointer(PointerAction action, Vector2 position);
    // Plays `script` from the current simulated time (replacing a running one).
    void PlayScript(InputScript script);
    void StopScript();
    // True while scripted events are still to come.
    bool scriptRunning() const { return script_.has_value() && scriptNext_ < script_->events().size(); }

    // The frame's state (as of the last Input phase).
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButton(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vector2 mousePosition() const { return mousePosition_; }
    // Where the primary pointer went down this frame (its last press), else
    // mousePosition: a press and a move in one frame leave the pointer past it.
    Vector2 pressPosition() const;
    int touchCount() const { return static_cast<int>(frameTouches_.size()); }
    const std::vector<Touch>& touches() const { return frameTouches_; }
    // What the primary pointer did this frame, in order.
    const std::vector<PrimaryPointerEvent>& primaryEvents() const { return primaryEvents_; }
    bool primaryHeld() const { return primaryKey_.has_value(); }

    // Screen size in pixels (the window's drawable size, or the headless
    // virtual screen). Clamped to at least 1x1.
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void SetScreenSize(int width, int height);

    // The current World's system (created on first use); nullptr with no World.
    static InputSystem* Current();

private:
    struct FingerState {
        int64_t key = 0;
        int fingerId = 0;
        Vector2 position;
        Vector2 frameStart;  // position at the start of this frame
        bool began = false;
        bool ended = false;
        bool canceled = false;
    };
    struct ButtonState {
        bool held = false, down = false, up = false;
    };
    // The primary pointer's owner: the mouse, or a finger key.
    struct PrimaryKey {
        bool mouse = false;
        int64_t finger = 0;
        bool operator==(const PrimaryKey&) const = default;
    };

    void BeginFrame();
    void Apply(const PointerEvent& e);
    void ApplyMouse(const PointerEvent& e);
    void ApplyTouch(const PointerEvent& e);
    void PrimaryDown(PrimaryKey key, Vector2 p);
    void PrimaryUp(PointerAction action, Vector2 p);
    void PlayDueScript(double now);
    void Snapshot();
    FingerState* FindFinger(int64_t key);
    int FreeFingerId() const;

    std::vector<PointerEvent> pending_;
    std::vector<FingerState> fingers_;
    std::vector<Touch> frameTouches_;
    std::vector<PrimaryPointerEvent> primaryEvents_;
    ButtonState buttons_[kMouseButtons];
    Vector2 mousePosition_;
    std::optional<PrimaryKey> primaryKey_;
    std::optional<InputScript> script_;
    size_t scriptNext_ = 0;
    double scriptStart_ = 0;
    double now_ = 0;
    int screenWidth_ = 1080;
    int screenHeight_ = 1920;
};

}  // namespace engine
