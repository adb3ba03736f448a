/*
 * Folds pointer events into per-frame button, touch and primary-pointer state. Scripted events go
 * straight to Apply and pushed ones wait in a queue for it; Apply bounds the position and hands
 * the event to the mouse or touch handler. Both handlers share primaryKey_, which says who owns
 * button 0 and the pointer position, and change ownership only through PrimaryDown and PrimaryUp.
 * Fingers live in a working list that Snapshot turns into the published touches, while button
 * state is read directly.
 */
#include "platform/input/input_system.h"

#include <algorithm>
#include <cmath>  // isfinite

#include "platform/input/screen.h"
#include "platform/log.h"

namespace engine {
namespace {
// Script times are compared with sums of float steps; this absorbs the drift.
constexpr double kScriptTimeSlack = 1e-5;
}  // namespace

// DefaultSize reads plain globals. Screen::width() would instead ask the World for its
// InputSystem, which may be the very object under construction.
InputSystem::InputSystem() { Screen::DefaultSize(screenWidth_, screenHeight_); }

void InputSystem::OnPhase(FramePhase phase, World& world) {
    if (phase != FramePhase::Input) return;
    now_ = world.time().realtimeSinceStartup;
    // Has to run before any event is applied, or it would wipe the down and up flags those events
    // set.
    BeginFrame();
    PlayDueScript(now_);
    // Events pushed while these apply wait for the next frame.
    std::vector<PointerEvent> events;
    // The swap empties the queue and gives the loop a vector that Push cannot reallocate.
    events.swap(pending_);
    for (const PointerEvent& e : events) Apply(e);
    Snapshot();
}

// The position is already in real screen pixels, so no script scaling applies. It shares the
// script's finger key, so a Down injected while a scripted press is held counts as a move.
void InputSystem::InjectPointer(PointerAction action, Vector2 position) {
    PointerEvent e;
    e.source = PointerSource::Touch;
    e.finger = kInjectedFinger;
    e.action = action;
    e.position = position;
    Push(e);
}

void InputSystem::PlayScript(InputScript script) {
    script_ = std::move(script);
    scriptNext_ = 0;
    // Counts from the last Input phase, so an event at t = 0 is due at the next one.
    scriptStart_ = now_;
}

// Drops only the script: a finger it has pressed stays held until an Up or Cancel with the same
// key arrives.
void InputSystem::StopScript() {
    script_.reset();
    scriptNext_ = 0;
}

void InputSystem::PlayDueScript(double now) {
    if (!script_) return;
    const auto& events = script_->events();
    Vector2 vs = script_->virtualScreen();
    const float w = static_cast<float>(screenWidth_), h = static_cast<float>(screenHeight_);
    // Everything overdue plays in one frame, in order. With a start of 2.0, an event at t = 1.5 is
    // due once now reaches about 3.49999.
    while (scriptNext_ < events.size() && scriptStart_ + events[scriptNext_].t <= now + kScriptTimeSlack) {
        const ScriptedPointerEvent& s = events[scriptNext_++];
        PointerEvent e;
        e.source = PointerSource::Touch;
        e.finger = kInjectedFinger;
        e.action = s.action;
        // On a 540x960 screen with the default 1080x1920 script, (540, 300) becomes (270, 150).
        e.position = {s.position.x * w / vs.x, s.position.y * h / vs.y};  // exact for whole ratios
        Apply(e);
    }
}

void InputSystem::SetScreenSize(int width, int height) {
    screenWidth_ = std::max(1, width);
    screenHeight_ = std::max(1, height);
}

InputSystem* InputSystem::Current() {
    World* w = World::Current();
    if (!w) {
        LogError("Input: no World is running (create one before reading input)");
        return nullptr;
    }
    return &w->GetSystem<InputSystem>();
}

bool InputSystem::GetMouseButtonDown(int button) const {
    return button >= 0 && button < kMouseButtons && buttons_[button].down;
}
bool InputSystem::GetMouseButton(int button) const {
    return button >= 0 && button < kMouseButtons && buttons_[button].held;
}
bool InputSystem::GetMouseButtonUp(int button) const {
    return button >= 0 && button < kMouseButtons && buttons_[button].up;
}

void InputSystem::BeginFrame() {
    // Lifted fingers stay listed through the frame that ended them so Snapshot can report them;
    // erasing them here also frees their fingerId.
    fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(), [](const FingerState& f) { return f.ended; }),
                   fingers_.end());
    for (FingerState& f : fingers_) {
        f.began = false;
        f.frameStart = f.position;
    }
    // held is left alone because it lasts across frames until a release.
    for (ButtonState& b : buttons_) b.down = b.up = false;
    primaryEvents_.clear();
}

Vector2 InputSystem::pressPosition() const {
    for (auto e = primaryEvents_.rbegin(); e != primaryEvents_.rend(); ++e)
        if (e->action == PointerAction::Down) return e->position;
    return mousePosition_;
}

void InputSystem::Apply(const PointerEvent& event) {
    // A position that is not a number is dropped, a huge one held to the bound:
    // squared distances and directions of the joystick stay finite.
    if (!std::isfinite(event.position.x) || !std::isfinite(event.position.y)) return;
    PointerEvent e = event;
    e.position.x = Mathf::Clamp(e.position.x, -kMaxPointerCoordinate, kMaxPointerCoordinate);
    e.position.y = Mathf::Clamp(e.position.y, -kMaxPointerCoordinate, kMaxPointerCoordinate);
    if (e.source == PointerSource::Mouse) ApplyMouse(e);
    else ApplyTouch(e);
}

// Callers check that primaryKey_ is empty first, so a press never takes the pointer from its
// current owner.
void InputSystem::PrimaryDown(PrimaryKey key, Vector2 p) {
    primaryKey_ = key;
    buttons_[0].held = true;
    buttons_[0].down = true;
    mousePosition_ = p;
    primaryEvents_.push_back({PointerAction::Down, p});
}

// down is not cleared, so a press and release within one frame reads down and up both true with
// held false. A cancel raises up as well; only the recorded event tells the two apart.
void InputSystem::PrimaryUp(PointerAction action, Vector2 p) {
    primaryKey_.reset();
    buttons_[0].held = false;
    buttons_[0].up = true;
    mousePosition_ = p;
    primaryEvents_.push_back({action == PointerAction::Cancel ? PointerAction::Cancel : PointerAction::Up, p});
}

void InputSystem::ApplyMouse(const PointerEvent& e) {
    const PrimaryKey me{true, 0};
    bool mouseIsPrimary = primaryKey_ && *primaryKey_ == me;
    // A finger owns the pointer: the mouse neither moves nor presses it.
    bool fingerIsPrimary = primaryKey_ && !mouseIsPrimary;
    int b = e.button;
    // This covers moves too, so a mouse move needs a button in range; the default 0 will do.
    if (b < 0 || b >= kMouseButtons) return;
    switch (e.action) {
        case PointerAction::Move:
            if (fingerIsPrimary) return;
            mousePosition_ = e.position;
            // Hovering updates the position but is not recorded as a primary event.
            if (mouseIsPrimary) primaryEvents_.push_back({PointerAction::Move, e.position});
            return;
        case PointerAction::Down:
            if (b == 0) {
                if (!primaryKey_) PrimaryDown(me, e.position);
                return;
            }
            // A repeated down of a held button raises no new flag. Buttons 1 and 2 still register
            // while a finger owns the pointer; only the position is withheld.
            if (!buttons_[b].held) buttons_[b].down = true;
            buttons_[b].held = true;
            if (!fingerIsPrimary) mousePosition_ = e.position;
            return;
        case PointerAction::Up:
        case PointerAction::Cancel:
            if (b == 0) {
                // A release counts only if the mouse's press was accepted; one refused because a
                // finger held the pointer has nothing to end.
                if (mouseIsPrimary) PrimaryUp(e.action, e.position);
                return;
            }
            if (buttons_[b].held) buttons_[b].up = true;
            buttons_[b].held = false;
            return;
    }
}

void InputSystem::ApplyTouch(const PointerEvent& e) {
    const PrimaryKey me{false, e.finger};
    FingerState* f = FindFinger(e.finger);
    // A finger that ended this frame cannot come back in the same frame under
    // its key: a new press is a new touch.
    if (f && f->ended) f = nullptr;
    switch (e.action) {
        case PointerAction::Down: {
            if (f) {  // a repeated down of a held finger is a move
                f->position = e.position;
                if (primaryKey_ && *primaryKey_ == me) {
                    mousePosition_ = e.position;
                    primaryEvents_.push_back({PointerAction::Move, e.position});
                }
                return;
            }
            FingerState n;
            n.key = e.finger;
            // Fingers that ended this frame still hold their ids: with 0 just lifted and 1 held, a
            // new press gets 2.
            n.fingerId = FreeFingerId();
            n.position = n.frameStart = e.position;
            n.began = true;
            fingers_.push_back(n);
            // A later finger is tracked as a touch only, and is not promoted when the first one
            // lifts; ownership needs a new Down.
            if (!primaryKey_) PrimaryDown(me, e.position);
            return;
        }
        case PointerAction::Move:
            if (!f) return;  // fingers do not hover
            f->position = e.position;
            if (primaryKey_ && *primaryKey_ == me) {
                mousePosition_ = e.position;
                primaryEvents_.push_back({PointerAction::Move, e.position});
            }
            return;
        case PointerAction::Up:
        case PointerAction::Cancel:
            if (!f) return;
            f->position = e.position;
            f->ended = true;
            f->canceled = e.action == PointerAction::Cancel;
            if (primaryKey_ && *primaryKey_ == me) PrimaryUp(e.action, e.position);
            return;
    }
}

// The result points into fingers_, so adding or erasing an entry invalidates it.
InputSystem::FingerState* InputSystem::FindFinger(int64_t key) {
    // The live one first: an ended finger of the same key may still be listed.
    FingerState* ended = nullptr;
    for (FingerState& f : fingers_) {
        if (f.key != key) continue;
        if (!f.ended) return &f;
        ended = &f;
    }
    return ended;
}

// The search ends because n listed fingers can block at most n ids, so the result is never above
// n.
int InputSystem::FreeFingerId() const {
    for (int id = 0;; ++id) {
        bool used = false;
        for (const FingerState& f : fingers_) used = used || f.fingerId == id;
        if (!used) return id;
    }
}

void InputSystem::Snapshot() {
    frameTouches_.clear();
    for (const FingerState& f : fingers_) {
        Touch t;
        t.fingerId = f.fingerId;
        t.position = f.position;
        t.deltaPosition = f.began ? Vector2{} : f.position - f.frameStart;
        // The order matters: a canceled finger is also marked ended, so Canceled is tested first,
        // and a finger that went down and up in one frame reports Ended, not Began.
        if (f.canceled) t.phase = TouchPhase::Canceled;
        else if (f.ended) t.phase = TouchPhase::Ended;
        else if (f.began) t.phase = TouchPhase::Began;
        else if (t.deltaPosition.sqrMagnitude() > 0) t.phase = TouchPhase::Moved;
        else t.phase = TouchPhase::Stationary;
        frameTouches_.push_back(t);
    }
}

}  // namespace engine
