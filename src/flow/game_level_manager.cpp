#include "flow/game_level_manager.h"

#include "data/dict_level.h"
#include "data/game_consts.h"
#include "data/game_saver.h"
#include "flow/game_controller.h"
#include "flow/scene_change_controller.h"
#include "foundation/debugger.h"

ENGINE_REGISTER_COMPONENT(GameLevelManager);

using KX::Debugger;

namespace {

// The LEVEL row of `id`, or nothing. Unreadable tables are logged and count as no row.
std::optional<LEVEL_DATA> FindLevel(int32_t id) {
    try {
        if (const LEVEL_DATA* row = DICT_LEVEL::Para().Find(id)) return *row;
    } catch (const std::exception& e) {
        Debugger::LogError("[Korvo] 读取关卡表失败:{0}", Debugger::ExceptionFullText(e));
    }
    return std::nullopt;
}

}  // namespace

void GameLevelManager::LoadLevel(int32_t id) {
    SceneChangeController* changer = SceneChangeController::Instance();
    if (!changer) return;  // shutting down
    if (changer->IsChanging()) {
        Debugger::LogError("[Korvo] 正在切换场景,忽略加载关卡 id={0}", id);
        return;
    }
    m_currentLevel = FindLevel(id);
    if (!m_currentLevel) {
        Debugger::LogError("[Korvo] 没有这一关 id={0}", id);
        return;
    }
    engine::Ref<GameLevelManager> self(this);
    changer->m_finish = [self] {
        if (GameLevelManager* manager = self.get()) manager->OnChangeFinished();
    };
    changer->StartChange({m_currentLevel->SCENE, m_uiScene});
}

void GameLevelManager::LoadCurrentLevel() {
    GameSaver& saver = GameSaver::Instance();
    saver.Load();
    LoadLevel(saver.Record().levels.currentLevelID);
}

void GameLevelManager::UnlockLevel() {
    GameSaver& saver = GameSaver::Instance();
    saver.Load();
    ObjLevels& levels = saver.Record().levels;
    const int32_t passed = levels.currentLevelID;
    levels.LevelPassed(0);
    // After the last level the game starts over at the first one (the last
    // stays passed), so the win panel's next button never reloads the level just won.
    if (levels.currentLevelID == passed && passed != GameConsts::LevelFirst) {
        Debugger::Log("[Korvo] last level passed, back to the first one {0}", GameConsts::LevelFirst);
        levels.currentLevelID = GameConsts::LevelFirst;
        saver.Save();
    }
    LoadCurrentLevel();
}

std::string GameLevelManager::GetCurLevelName() const { return m_currentLevel ? m_currentLevel->NAME : "无"; }

int GameLevelManager::GetCurLevelIdx() const { return m_currentLevel ? m_currentLevel->INDEX : 0; }

void GameLevelManager::OnChangeFinished() {
    Debugger::Log("[Korvo] 加载{0}场景成功", m_currentLevel ? m_currentLevel->SCENE : std::string());
    if (GameController* controller = GameController::Instance()) controller->GamePrepare();
}
