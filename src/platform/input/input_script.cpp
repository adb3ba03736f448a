/*
 * Builds a time-stamped list of pointer events, either from text with one JSON object per line or
 * through chained calls from code. Parse checks each line against the press state and time left by
 * the lines accepted before it; a bad line is logged, stored in the script's errors and skipped,
 * while the rest still load. LoadFile reads a file and hands its text to Parse. Tap and Drag
 * compose their gestures from single events.
 */
#include "platform/input/input_script.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/json_guard.h"
#include "platform/log.h"

namespace engine {
namespace {

// Matches the exact lower-case words and leaves `out` untouched on failure. The words must stay
// the same as those PointerActionName returns.
bool ParseAction(const std::string& s, PointerAction& out) {
    if (s == "down") out = PointerAction::Down;
    else if (s == "move") out = PointerAction::Move;
    else if (s == "up") out = PointerAction::Up;
    else if (s == "cancel") out = PointerAction::Cancel;
    else return false;
    return true;
}

// Accepts integers as well as decimals; a number in quotes is refused.
bool FiniteNumber(const nlohmann::json& j, double& out) {
    if (!j.is_number()) return false;
    out = j.get<double>();
    return std::isfinite(out);
}

// Stripping '\r' lets files with Windows line ends parse. The result is a view into the caller's
// text, not a copy.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

}  // namespace

const char* PointerActionName(PointerAction a) {
    switch (a) {
        case PointerAction::Down: return "down";
        case PointerAction::Move: return "move";
        case PointerAction::Up: return "up";
        case PointerAction::Cancel: return "cancel";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

void InputScript::SetVirtualScreen(float width, float height) {
    // Written as a negated test so that NaN, which fails every comparison, is refused too;
    // infinity passes it and is caught by isfinite.
    if (!(width >= 1 && height >= 1) || !std::isfinite(width) || !std::isfinite(height)) {
        LogError("input script '" + name_ + "': virtual screen must be at least 1x1; keeping " +
                 std::to_string(static_cast<int>(virtualScreen_.x)) + "x" +
                 std::to_string(static_cast<int>(virtualScreen_.y)));
        return;
    }
    virtualScreen_ = {width, height};
}

// `pressed` and `lastT` move forward only when a line is accepted. After an event at 1.0, a line
// at 5.0 with a bad "x" is dropped, and one at 1.5 is still in order.
InputScript InputScript::Parse(std::string_view text, std::string_view sourceName) {
    InputScript script;
    script.name_ = std::string(sourceName);
    bool pressed = false;
    double lastT = 0;
    int lineNo = 0;
    size_t pos = 0;
    // A final line without a newline sets end to the text's size, so pos becomes size + 1 and the
    // loop ends. Text ending in a newline yields one more, empty line, which is skipped.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = Trim(text.substr(pos, end - pos));
        pos = end + 1;
        ++lineNo;
        if (line.empty() || line.front() == '#' || line.substr(0, 2) == "//") continue;

        // Only records the error; each caller must follow it with continue to drop the line.
        auto fail = [&](const std::string& what) {
            std::string msg = "input script '" + script.name_ + "' line " + std::to_string(lineNo) + ": " + what;
            LogError(msg);
            script.errors_.push_back(std::move(msg));
        };
        std::string parseError;
        std::optional<nlohmann::json> doc = ParseJsonGuarded(line, 4, &parseError);
        if (!doc) {
            fail("invalid JSON: " + parseError);
            continue;
        }
        if (!doc->is_object()) {
            fail("expected an object like {\"t\": 0.5, \"type\": \"down\", \"x\": 540, \"y\": 300}");
            continue;
        }
        const nlohmann::json& j = *doc;
        if (j.contains("screen")) {
            const nlohmann::json& s = j["screen"];
            double w = 0, h = 0;
            // The order of these tests matters: s[0] and s[1] may be read only once s is known to
            // be an array of two.
            if (j.size() != 1 || !s.is_array() || s.size() != 2 || !FiniteNumber(s[0], w) || !FiniteNumber(s[1], h) ||
                w < 1 || h < 1) {
                fail("\"screen\" must stand alone as [width, height] with both at least 1");
                continue;
            }
            // One size serves the whole script: a later "screen" line replaces an earlier one, and
            // events already read are not rescaled.
            script.virtualScreen_ = {static_cast<float>(w), static_cast<float>(h)};
            continue;
        }
        std::string unknown;
        // When several keys are unknown, the message names just the last one visited.
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "t" && it.key() != "type" && it.key() != "x" && it.key() != "y") unknown = it.key();
        if (!unknown.empty()) {
            fail("unknown key \"" + unknown + "\" (keys are t, type, x, y)");
            continue;
        }
        double t = 0, x = 0, y = 0;
        // contains() has to come first, since indexing a const JSON object by a key it lacks is
        // undefined.
        if (!j.contains("t") || !FiniteNumber(j["t"], t)) {
            fail("\"t\" must be a number of seconds");
            continue;
        }
        if (t < 0) {
            fail("\"t\" must not be negative");
            continue;
        }
        // Equal times are allowed, so a down and an up may share one moment.
        if (t < lastT) {
            fail("time goes backwards (" + std::to_string(t) + " after " + std::to_string(lastT) + ")");
            continue;
        }
        PointerAction action = PointerAction::Move;
        if (!j.contains("type") || !j["type"].is_string() || !ParseAction(j["type"].get<std::string>(), action)) {
            fail("\"type\" must be one of \"down\", \"move\", \"up\", \"cancel\"");
            continue;
        }
        if (!j.contains("x") || !FiniteNumber(j["x"], x) || !j.contains("y") || !FiniteNumber(j["y"], y)) {
            fail("\"x\" and \"y\" must be numbers (pixels)");
            continue;
        }
        if (std::abs(x) > kMaxPointerCoordinate || std::abs(y) > kMaxPointerCoordinate) {
            fail("\"x\" and \"y\" must lie within " + std::to_string(static_cast<int>(kMaxPointerCoordinate)) +
                 " pixels of the origin");
            continue;
        }
        // Presses must alternate: a down needs the pointer up, and an up or cancel needs it down.
        // A move is accepted in either state.
        if (action == PointerAction::Down && pressed) {
            fail("\"down\" while the pointer is already down");
            continue;
        }
        if ((action == PointerAction::Up || action == PointerAction::Cancel) && !pressed) {
            fail(std::string("\"") + PointerActionName(action) + "\" with no press in progress");
            continue;
        }
        if (action == PointerAction::Down) pressed = true;
        if (action == PointerAction::Up || action == PointerAction::Cancel) pressed = false;
        lastT = t;
        script.events_.push_back({t, action, {static_cast<float>(x), static_cast<float>(y)}, lineNo});
    }
    return script;
}

// An unreadable file gives a script with no events and one error, so callers check the errors
// rather than catch an exception.
InputScript InputScript::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        InputScript script;
        script.name_ = path;
        std::string msg = "input script '" + path + "': cannot be read";
        LogError(msg);
        script.errors_.push_back(std::move(msg));
        return script;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

// Appends the event as given, without Parse's checks on time, presses or range. Line number 0
// marks an event that came from code, as Parse counts from 1.
InputScript& InputScript::Add(double t, PointerAction a, float x, float y) {
    events_.push_back({t, a, {x, y}, 0});
    return *this;
}

// A negative hold counts as 0, which puts the up at the same time as the down but after it in the
// list.
InputScript& InputScript::Tap(double t, float x, float y, double hold) {
    Down(t, x, y);
    return Up(t + (hold > 0 ? hold : 0), x, y);
}

// Spreads the moves evenly over the path and the duration. From (100, 200) to (300, 200) at t = 1
// over 0.2 s in 4 steps, the moves fall at 1.05, 1.10, 1.15 and 1.20 with x = 150, 200, 250 and
// 300. The last move lands on `to` at the same time as the up and is added before it, so the
// pointer has arrived when it is released.
InputScript& InputScript::Drag(double t, Vector2 from, Vector2 to, double duration, int steps) {
    // At least one step keeps the division below from being by zero and guarantees a move onto the
    // end point.
    if (steps < 1) steps = 1;
    if (duration < 0) duration = 0;
    Down(t, from.x, from.y);
    for (int i = 1; i <= steps; ++i) {
        float k = static_cast<float>(i) / static_cast<float>(steps);
        Vector2 p = from + (to - from) * k;
        Move(t + duration * k, p.x, p.y);
    }
    return Up(t + duration, to.x, to.y);
}

}  // namespace engine
