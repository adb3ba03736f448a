/*
 * Routes the timer and the application events into one private Save, which restarts the interval
 * and calls GameSaver.
 */
#include "data/game_saver_application.h"

#include "data/game_saver.h"
#include "foundation/debugger.h"
#include "platform/type_registry.h"
#include "platform/world.h"

ENGINE_REGISTER_COMPONENT(GameSaverApplication);

void GameSaverApplication::Save() {
    // Reset before saving, so a save that fails waits a full interval instead of repeating each
    // frame.
    m_sinceSave = 0;
    GameSaver::Instance().Save();
}

void GameSaverApplication::Update() {
    // Unscaled time keeps the interval running when the game's time scale is zero.
    m_sinceSave += engine::World::Current()->time().unscaledDeltaTime;
    if (m_sinceSave >= kSaveInterval) Save();
}

void GameSaverApplication::OnApplicationFocus(bool focused) {
    if (!focused) Save();
}

void GameSaverApplication::OnApplicationQuit() {
    KX::Debugger::Log("[Korvo] 开始游戏退出存档......");
    Save();
    KX::Debugger::Log("[Korvo] 游戏退出存档结束.");
}

void GameSaverApplication::OnApplicationPause(bool paused) {
    KX::Debugger::Log("[Korvo] 开始游戏暂停存档...... focus ={0}", paused);
    if (paused) {
        Save();
        KX::Debugger::Log("[Korvo] 游戏暂停存档结束. focus ={0}", paused);
    } else {
        KX::Debugger::Log("[Korvo] 游戏暂停存档失败. focus ={0}", paused);
    }
}
