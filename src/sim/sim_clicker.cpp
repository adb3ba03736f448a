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
    if (e.pressed) {
        // The press went in with the last step: release at the same point.
        host.PointerUp(e.point);
        e.done = true;
        ++m_next;
        return;
    }
    if (e.click.at && host.time() + 1e-9 < *e.click.at) return;
    engine::Vector2 centre;
    if (!FindClickable(e.click.name, centre)) return;
    e.point = centre;
    e.pressed = true;
    e.pressTime = host.time();
    host.PointerDown(centre);
}

nlohmann::ordered_json SimClicker::Report() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const Entry& e : m_clicks) {
        nlohmann::ordered_json j;
        j["name"] = e.click.name;
        j["at"] = e.click.at ? nlohmann::ordered_json(*e.click.at) : nlohmann::ordered_json(nullptr);
        j["clicked"] = e.done;
        j["time"] = e.pressed ? nlohmann::ordered_json(e.pressTime) : nlohmann::ordered_json(nullptr);
        out.push_back(j);
    }
    return out;
}

std::vector<std::string> SimClicker::Missed() const {
    std::vector<std::string> out;
    for (const Entry& e : m_clicks)
        if (!e.done) out.push_back(e.click.name);
    return out;
}
