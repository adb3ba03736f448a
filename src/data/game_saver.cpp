#include "data/game_saver.h"

#include "data/game_saver_storage.h"
#include "foundation/debugger.h"

ObjPlayer& GameSaver::Record() {
    Load();
    // Only empty if loading threw past the storage's own fallbacks; never hand out nothing.
    if (!record) record.emplace();
    return *record;
}

void GameSaver::Load() {
    if (m_alreadyLoad) return;
    m_alreadyLoad = true;  // before loading: a load that fails is not tried again this run
    GameSaverStorage& storage = GameSaverStorage::Instance();
    storage.Init();
    record = storage.Load();
    try {
        record->Init();
    } catch (const std::exception& e) {
        // Missing or damaged tables: keep what was loaded, which the next save writes back unchanged.
        KX::Debugger::LogError("[Korvo] 初始化存档失败:{0}", KX::Debugger::ExceptionFullText(e));
    }
}

void GameSaver::Save() {
    if (!m_alreadyLoad) return;
    if (m_beforeSave) m_beforeSave();
    GameSaverStorage::Instance().Save(record ? &*record : nullptr);
}

void GameSaver::ResetForTesting() {
    record.reset();
    m_alreadyLoad = false;
    m_beforeSave = nullptr;
}
