/*
 * Offers a restart after a loss; the base class's Start calls the two overrides that register the
 * handlers and connect the button.
 */
#include "flow/ui_game_lose.h"

#include "flow/game_level_manager.h"

ENGINE_REGISTER_COMPONENT(UIGameLose);

void UIGameLose::Reflect(engine::Reflector& r) {
    // The base call reflects m_uiRoot; without it the panel would have no content to show.
    UIBasePanel::Reflect(r);
    r.Field("m_restartBtn", m_restartBtn);
}

void UIGameLose::RegisterEvents() {
    Listen(EEventType::Game_Prepare, kHide);
    Listen(EEventType::Game_Playing, kHide);
    Listen(EEventType::Game_Win, kHide);
    Listen(EEventType::Game_Lose, kShow);
}

void UIGameLose::ConnectButtons() {
    Connect(m_restartBtn, "m_restartBtn", [] {
        if (GameLevelManager* levels = GameLevelManager::Instance()) levels->LoadCurrentLevel();
    });
}
