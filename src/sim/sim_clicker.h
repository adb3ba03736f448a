// SimClicker: laundry-sim's --click. Presses and releases a button through
// the normal pointer path, as a finger would: a press injected at the
// button's screen centre before one step, the release before the next.
//
// Clicks run in the order given. A click waits until its simulated second (if
// any) and until its button can be clicked: an active object of that name
// with an enabled, interactable Button whose centre lies on the screen and is
// hit by the UI's own hit test (so it is shown and nothing covers it). It
// counts as clicked only if the button's onClick then really fired.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/math.h"
#include "platform/object.h"
#include "sim/sim_options.h"

namespace engine {
class Button;
class HeadlessHost;
}  // namespace engine

class SimClicker {
public:
    explicit SimClicker(std::vector<SimClick> clicks);

    // Before each step: injects the next press or release that is due.
    void BeforeStep(engine::HeadlessHost& host);
    // After the last step: settles a click whose release went in with it.
    void Finish();
    bool AllDone() const { return m_next >= m_clicks.size(); }
    // One entry per click: name, at, clicked, time (the simulated second of the press).
    nlohmann::ordered_json Report() const;
    // The names of the clicks that never happened.
    std::vector<std::string> Missed() const;

    // The button on an active object named `name` that a click would hit now, or nullptr.
    static engine::Button* FindClickable(const std::string& name, engine::Vector2& screenCentre);

private:
    struct Entry {
        SimClick click;
        enum class Stage { Waiting, Pressed, Released, Done } stage = Stage::Waiting;
        double pressTime = 0;
        engine::Vector2 point;
        engine::Ref<engine::Button> button;
        int listener = 0;
        std::shared_ptr<bool> fired = std::make_shared<bool>(false);
    };
    void Settle(Entry& e);
    std::vector<Entry> m_clicks;
    size_t m_next = 0;
};
