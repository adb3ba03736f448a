#include "data/obj_levels.h"

#include "data/dict_level.h"
#include "data/game_consts.h"
#include "data/game_saver.h"
#include "foundation/debugger.h"

void ObjLevels::Init() {
    KX::Debugger::LogDebug("[Korvo] 根据levels数据表创建关卡数据");
    if (currentLevelID == 0) currentLevelID = GameConsts::LevelFirst;
    for (const auto& entry : DICT_LEVEL::Para()) {
        if (!entry.value) continue;  // an entry without a row names no level
        CreateLevel(entry.value->ID);
    }
}

ObjLevelRecord* ObjLevels::GetLevel(int32_t id) {
    for (auto& record : levels)
        if (record.levelID == id) return &record;
    return nullptr;
}

ObjLevelRecord& ObjLevels::CreateLevel(int32_t id) {
    KX::Debugger::Log("[Korvo] 创建关卡 id={0}", id);
    if (ObjLevelRecord* existing = GetLevel(id)) {
        KX::Debugger::Log("[Korvo] 创建关卡失败 已经存在 id={0}", id);
        return *existing;
    }
    ObjLevelRecord& record = levels.emplace_back(id);
    KX::Debugger::Log("[Korvo] 创建关卡成功 id={0}", id);
    return record;
}

void ObjLevels::LevelUnlock(int32_t id) {
    ObjLevelRecord* record = GetLevel(id);
    if (record == nullptr) return;
    // A NEXT_ID cycle or self-loop leads back to a passed level: it stays passed.
    if (record->levelState != LevelState::Passed) record->levelState = LevelState::Unlock;
    currentLevelID = id;
}

bool ObjLevels::LevelPassed(int32_t score) {
    ObjLevelRecord* current = GetLevel(currentLevelID);
    if (current == nullptr) return false;
    current->UpdateScore(score);
    current->levelState = LevelState::Passed;

    const LEVEL_DATA* row = DICT_LEVEL::Para().Find(currentLevelID);
    if (row == nullptr) {
        // Without its row the next level is unknown: stay on this one, as after the last level.
        KX::Debugger::LogError("[Korvo] 通关失败 关卡表没有这一关 id={0}", currentLevelID);
        return false;
    }
    if (row->NEXT_ID != 0) {
        LevelUnlock(row->NEXT_ID);
        GameSaver::Instance().Save();
    } else {
        KX::Debugger::Log("[Korvo] 这是最后一关 {0}", currentLevelID);
    }
    return true;
}
