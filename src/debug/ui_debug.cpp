/*
 * Adds a panel and its toggle button to what UIBasePanel does, and lets game state events show or
 * hide the menu.
 */
#include "debug/ui_debug.h"

ENGINE_REGISTER_COMPONENT(UIDebug);

void UIDebug::Start() {
    UIBasePanel::Start();
    if (engine::GameObject* panel = m_debugPanel.get()) panel->SetActive(false);
}

void UIDebug::Reflect(engine::Reflector& r) {
    UIBasePanel::Reflect(r);
    r.Field("m_debugPanel", m_debugPanel);
    r.Field("m_debugBtn", m_debugBtn);
}

void UIDebug::RegisterEvents() {
    Listen(EEventType::Game_Prepare, kShow);
    Listen(EEventType::Game_Playing, kHide);
    Listen(EEventType::Game_Lose, kHide);
    Listen(EEventType::Game_Win, kHide);
    Listen(EEventType::System_Shop, kHide);
}

void UIDebug::ConnectButtons() {
    // The lambda holds its own copy of the reference and asks it again at each click, so one that
    // yields no panel makes the click do nothing.
    engine::Ref<engine::GameObject> panel = m_debugPanel;
    Connect(m_debugBtn, "m_debugBtn", [panel] {
        if (engine::GameObject* p = panel.get()) p->SetActive(!p->activeSelf());
    });
}
