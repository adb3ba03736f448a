// Small builders for UI tests: a canvas with an event system, and widgets
// placed by their centre in canvas units.
#pragma once
#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace ui_test {

inline engine::Canvas* MakeCanvas(const char* name = "Canvas", int sortingOrder = 0) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->AddComponent<engine::RectTransform>();
    auto* c = go->AddComponent<engine::Canvas>();
    c->sortingOrder = sortingOrder;
    return c;
}

inline engine::EventSystem* MakeEventSystem() {
    return engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
}

// A rect centred at `centre` of its parent's centre-anchored space.
inline engine::RectTransform* MakeRect(const char* name, engine::Component* parent, engine::Vector2 centre,
                                       engine::Vector2 size) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->anchoredPosition = centre;
    rt->sizeDelta = size;
    return rt;
}

template <class W>
W* MakeWidget(const char* name, engine::Component* parent, engine::Vector2 centre, engine::Vector2 size) {
    return MakeRect(name, parent, centre, size)->gameObject()->template AddComponent<W>();
}

// A button with an image, the usual pair.
inline engine::Button* MakeButton(const char* name, engine::Component* parent, engine::Vector2 centre,
                                  engine::Vector2 size = {200, 100}) {
    auto* img = MakeWidget<engine::Image>(name, parent, centre, size);
    return img->gameObject()->AddComponent<engine::Button>();
}

inline engine::InputSystem& InputOf(engine::World& w) { return w.GetSystem<engine::InputSystem>(); }

}  // namespace ui_test
