/*
 * Offers the next level after a win, with the handlers and the button set up from the base class's
 * Start.
 */
#include "flow/ui_game_win.h"

#include "flow/game_level_manager.h"

ENGINE_REGISTER_COMPONENT(UIGameWin);

void UIGameWin::Reflect(engine::Reflector& r) {
    UIBasePanel::Reflect(r);
    r.Field("m_nextBtn", m_nextBtn);
}

void UIGameWin::RegisterEvents() {
    Listen(EEventType::Game_Prepare, kHide);
    Listen(EEventType::Game_Playing, kHide);
    Listen(EEventType::Game_Win, kShow);
    Listen(EEventType::Game_Lose, kHide);
}

void UIGameWin::ConnectButtons() {
    Connect(m_nextBtn, "m_nextBtn", [] {
        // No level is named here: the level manager decides what follows, and without one the
        // click does nothing.
        if (GameLevelManager* levels = GameLevelManager::Instance()) levels->UnlockLevel();
    });
}
