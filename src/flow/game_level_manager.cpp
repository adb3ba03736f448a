#include "flow/game_level_manager.h"

#include <algorithm>
#include <iterator>

#include "data/dict_level.h"
#include "data/game_consts.h"
#include "data/game_saver.h"
#include "flow/game_controller.h"
#include "flow/game_halt.h"
#include "flow/scene_change_controller.h"
#include "foundation/debugger.h"
#include "platform/scene_manager.h"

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

// A level that can be loaded: it has a LEVEL row and its scene file exists.
bool Loadable(int32_t id) {
    const std::optional<LEVEL_DATA> row = FindLevel(id);
    return row && engine::SceneManager::SceneExists(row->SCENE);
}

// Where a record whose current level cannot be loaded goes instead: the last
// loadable level it has reached (in table order), else LevelFirst, else the
// first loadable row; 0 when no level can be loaded at all.
int32_t FallbackLevel(const ObjLevels& levels) {
    int32_t reached = 0;
    int32_t firstLoadable = 0;
    try {
        for (const auto& entry : DICT_LEVEL::Para()) {
            if (!entry.value || !Loadable(entry.value->ID)) continue;
            const int32_t id = entry.value->ID;
            if (firstLoadable == 0) firstLoadable = id;
            for (const ObjLevelRecord& record : levels.levels)
                if (record.levelID == id && record.levelState != LevelState::Lock) reached = id;
        }
    } catch (const std::exception& e) {
        Debugger::LogError("[Korvo] 读取关卡表失败:{0}", Debugger::ExceptionFullText(e));
    }
    if (reached != 0) return reached;
    if (Loadable(GameConsts::LevelFirst)) return GameConsts::LevelFirst;
    return firstLoadable;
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
        GameHalt::Report("no LEVEL row for level " + std::to_string(id) +
                         " (Data/LEVEL is missing, damaged or has no playable level)");
        return;
    }
    // A change to a scene that does not exist would hold the loading screen for ever.
    for (const std::string& scene : {m_currentLevel->SCENE, m_uiScene}) {
        if (!engine::SceneManager::SceneExists(scene)) {
            Debugger::LogError("[Korvo] 关卡场景不存在 id={0} scene={1}", id, scene);
            GameHalt::Report("the scene '" + scene + "' of level " + std::to_string(id) + " is not in the build");
            m_currentLevel.reset();
            return;
        }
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
    ObjLevels& levels = saver.Record().levels;
    if (!Loadable(levels.currentLevelID)) {
        // A stale or damaged ID would leave an empty screen and be saved again unchanged.
        const int32_t fallback = FallbackLevel(levels);
        Debugger::LogError("[Korvo] 存档的当前关卡无法加载 id={0},改为加载 id={1}", levels.currentLevelID,
                           fallback);
        if (fallback != 0) levels.currentLevelID = fallback;
    }
    LoadLevel(levels.currentLevelID);
}

void GameLevelManager::UnlockLevel() {
    GameSaver& saver = GameSaver::Instance();
    saver.Load();
    ObjLevels& levels = saver.Record().levels;
    const int32_t passed = levels.currentLevelID;
    levels.LevelPassed(0);
    // After the last level it is played on: the player's own grown shop
    // (its goal, complete when it loads, does not win it again). Passing it
    // saves nothing by itself, the win is kept here.
    if (levels.currentLevelID == passed) saver.Save();
    LoadCurrentLevel();
}

std::vector<int32_t> GameLevelManager::ReachedLevels() const {
    const ObjLevels& levels = GameSaver::Instance().Record().levels;
    std::vector<int32_t> out;
    try {
        for (const auto& entry : DICT_LEVEL::Para()) {
            if (!entry.value || !Loadable(entry.value->ID)) continue;
            for (const ObjLevelRecord& record : levels.levels)
                if (record.levelID == entry.value->ID && record.levelState != LevelState::Lock) out.push_back(record.levelID);
        }
    } catch (const std::exception& e) {
        Debugger::LogError("[Korvo] 读取关卡表失败:{0}", Debugger::ExceptionFullText(e));
    }
    return out;
}

int32_t GameLevelManager::OtherReachedLevel() const {
    const std::vector<int32_t> reached = ReachedLevels();
    if (reached.size() < 2 || !m_currentLevel) return 0;
    const auto it = std::find(reached.begin(), reached.end(), m_currentLevel->ID);
    if (it == reached.end()) return reached.front();
    return std::next(it) == reached.end() ? reached.front() : *std::next(it);
}

void GameLevelManager::PlayReachedLevel(int32_t id) {
    const std::vector<int32_t> reached = ReachedLevels();
    if (std::find(reached.begin(), reached.end(), id) == reached.end()) {
        Debugger::LogError("[Korvo] 关卡尚未到达 id={0}", id);
        return;
    }
    GameSaver& saver = GameSaver::Instance();
    saver.Record().levels.currentLevelID = id;
    saver.Save();
    LoadCurrentLevel();
}

std::string GameLevelManager::GetCurLevelName() const { return m_currentLevel ? m_currentLevel->NAME : "无"; }

int GameLevelManager::GetCurLevelIdx() const { return m_currentLevel ? m_currentLevel->INDEX : 0; }

void GameLevelManager::OnChangeFinished() {
    Debugger::Log("[Korvo] 加载{0}场景成功", m_currentLevel ? m_currentLevel->SCENE : std::string());
    if (GameController* controller = GameController::Instance()) controller->GamePrepare();
}
