// A scripted primary pointer: what tests, laundry-sim and replays feed the
// Input phase instead of a person.
//
// File format: JSON lines, one event per line, times in seconds from the
// moment the script is handed to the input system, positions in pixels of a
// virtual screen (origin bottom-left, y up, like Input::mousePosition):
//
//   {"screen": [1080, 1920]}                      optional; 1080x1920 when absent
//   {"t": 1.5, "type": "down", "x": 540, "y": 300}
//   {"t": 1.6, "type": "move", "x": 560, "y": 300}
//   {"t": 1.7, "type": "up",   "x": 560, "y": 300}
//
// Types: down, move, up, cancel. Blank lines and lines starting with '#' or
// "//" are skipped. Positions are scaled from the virtual screen to the real
// one when applied, so one script drives any window size.
//
// Every bad line (bad JSON, unknown or missing key, wrong type, negative or
// decreasing time, "up" with no press, a second "down") is skipped with an
// error line "input script 'NAME' line N: ..." logged and kept in errors();
// the good lines still play.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/pointer_event.h"
#include "platform/math.h"

namespace engine {

struct ScriptedPointerEvent {
    double t = 0;  // seconds from the start of the script
    PointerAction action = PointerAction::Move;
    Vector2 position;  // virtual screen pixels
    int line = 0;      // 1-based line of the file (0 for events built in code)
};

class InputScript {
public:
    static constexpr float kDefaultVirtualWidth = 1080.0f;
    static constexpr float kDefaultVirtualHeight = 1920.0f;

    InputScript() = default;
    // `sourceName` names the script in error lines.
    static InputScript Parse(std::string_view text, std::string_view sourceName = "script");
    // A missing or unreadable file is one error naming the path.
    static InputScript LoadFile(const std::string& path);

    bool ok() const { return errors_.empty(); }
    const std::vector<std::string>& errors() const { return errors_; }
    const std::vector<ScriptedPointerEvent>& events() const { return events_; }
    Vector2 virtualScreen() const { return virtualScreen_; }
    void SetVirtualScreen(float width, float height);
    const std::string& name() const { return name_; }

    // Builders for code (times must not decrease; no checks beyond that).
    InputScript& Down(double t, float x, float y) { return Add(t, PointerAction::Down, x, y); }
    InputScript& Move(double t, float x, float y) { return Add(t, PointerAction::Move, x, y); }
    InputScript& Up(double t, float x, float y) { return Add(t, PointerAction::Up, x, y); }
    InputScript& Cancel(double t, float x, float y) { return Add(t, PointerAction::Cancel, x, y); }
    // Press and release at one point, `hold` seconds apart.
    InputScript& Tap(double t, float x, float y, double hold = 0.05);
    // Press at `from`, `steps` moves evenly to `to` over `duration`, release there.
    InputScript& Drag(double t, Vector2 from, Vector2 to, double duration, int steps = 10);

private:
    InputScript& Add(double t, PointerAction a, float x, float y);

    std::string name_ = "script";
    std::vector<ScriptedPointerEvent> events_;
    std::vector<std::string> errors_;
    Vector2 virtualScreen_{kDefaultVirtualWidth, kDefaultVirtualHeight};
};

}  // namespace engine
