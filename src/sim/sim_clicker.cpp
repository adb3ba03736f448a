/*
 * Works through the clicks one at a time, as a small state machine moved on before each step. The
 * entry at m_next waits for its time and for a button that can be hit, gets a pointer down before
 * one step and a pointer up before the next, and is settled on the call after that, or by Finish
 * when no further step comes. A temporary onClick listener sets a flag shared with the entry, and
 * that flag decides what Report and Missed say.
 */
#include "sim/sim_clicker.h"

#include "platform/engine.h"
#include "platform/host/headless_host.h"
#include "platform/input/input_system.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_raycaster.h"

SimClicker::SimClicker(std::vector<SimClick> clicks) {
    for (SimClick& c : clicks) {
        Entry e;
        e.click = std::move(c);
        m_clicks.push_back(std::move(e));
    }
}

engine::Button* SimClicker::FindClickable(const std::string& name, engine::Vector2& centre) {
    engine::InputSystem* input = engine::InputSystem::Current();
    if (!input) return nullptr;
    // An object that fails a test does not end the search, so of two objects with the same name
    // the first that can be clicked is taken.
    for (engine::GameObject* go : engine::World::Current()->objects()) {
        if (!go || go->name() != name || !go->activeInHierarchy() || go->destroyQueued()) continue;
        auto* button = go->GetComponent<engine::Button>();
        if (!button || !button->IsInteractable()) continue;
        engine::Rect r = engine::RectTransform::LayoutOf(go).rect;
        engine::Vector2 c{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        if (c.x < 0 || c.y < 0 || c.x >= static_cast<float>(input->screenWidth()) ||
            c.y >= static_cast<float>(input->screenHeight()))
            continue;
        if (engine::UiRaycaster::Raycast(c).selectable != button) continue;  // hidden or covered
        centre = c;
        return button;
    }
    return nullptr;
}

void SimClicker::BeforeStep(engine::HeadlessHost& host) {
    if (AllDone()) return;
    Entry& e = m_clicks[m_next];
    host.world().MakeCurrent();
    switch (e.stage) {
        case Entry::Stage::Pressed:
            // The press went in with the last step: release at the same point.
            host.PointerUp(e.point);
            e.stage = Entry::Stage::Released;
            return;
        case Entry::Stage::Released:
            // The release went in with the last step: the click is delivered or not.
            Settle(e);
            // No return here: once settled, the next click can be pressed before this same step.
            break;
        default: break;
    }
    if (AllDone()) return;
    Entry& next = m_clicks[m_next];
    // The margin absorbs rounding in the clock: a click due at 2 goes when the time reads
    // 1.9999999999.
    if (next.click.at && host.time() + 1e-9 < *next.click.at) return;
    engine::Vector2 centre;
    engine::Button* button = FindClickable(next.click.name, centre);
    if (!button) return;
    next.point = centre;
    next.stage = Entry::Stage::Pressed;
    next.pressTime = host.time();
    next.button = button;
    // The listener holds the flag itself, not the entry, so it stays valid however long the button
    // keeps it.
    std::shared_ptr<bool> fired = next.fired;
    next.listener = button->onClick.AddListener([fired] { *fired = true; });
    host.PointerDown(centre);
}

void SimClicker::Settle(Entry& e) {
    if (engine::Button* b = e.button.get()) b->onClick.RemoveListener(e.listener);
    e.stage = Entry::Stage::Done;
    ++m_next;
}

void SimClicker::Finish() {
    // A click still in Pressed never got its release, so it is left unsettled.
    if (!AllDone() && m_clicks[m_next].stage == Entry::Stage::Released) Settle(m_clicks[m_next]);
}

nlohmann::ordered_json SimClicker::Report() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const Entry& e : m_clicks) {
        nlohmann::ordered_json j;
        j["name"] = e.click.name;
        j["at"] = e.click.at ? nlohmann::ordered_json(*e.click.at) : nlohmann::ordered_json(nullptr);
        j["clicked"] = *e.fired;
        j["time"] = e.stage != Entry::Stage::Waiting ? nlohmann::ordered_json(e.pressTime) : nlohmann::ordered_json(nullptr);
        out.push_back(j);
    }
    return out;
}

std::vector<std::string> SimClicker::Missed() const {
    std::vector<std::string> out;
    for (const Entry& e : m_clicks)
        if (!*e.fired) out.push_back(e.click.name);
    return out;
}
