/*
 * Moves the player record between memory and the two slots of SaveFileStore. Init sets the store's
 * static options and has to run before Load or Save, as GameSaver does. Load falls through from
 * main to backup to a new record, and Save writes main first and backup second. Exceptions from
 * reading, writing or renaming a slot are caught and logged here.
 */
#include "data/game_saver_storage.h"

#include <optional>

#include "data/game_saver_constant.h"
#include "data/save_file_io.h"
#include "data/save_file_store.h"
#include "data/save_record_json.h"
#include "foundation/debugger.h"
#include "foundation/file_helper.h"

std::string GameSaverStorage::GetSaveDataPath() const {
    return KX::Format("{0}/{1}", SaveFileStore::BaseDirectory(), GameSaverConstant::g_identifier);
}

void GameSaverStorage::Init() {
    KX::Debugger::LogDebug("[Korvo] 开始初始化存档数据，保存存档路径为:{0}", GetSaveDataPath());
    // These options belong to the store as a whole, not to this object, so they apply to both
    // slots.
    SaveFileStore::SetLogError(true);
    SaveFileStore::SetEncode(true);
    SaveFileStore::SetSerializer(SaveFileStore::Serializer::Json);
    SaveFileStore::SetSavePath(SaveFileStore::SavePath::PersistentDataPath);
    KX::Debugger::LogDebug("[Korvo] 初始化存档数据完成，保存存档路径为:{0}", GetSaveDataPath());
}

void GameSaverStorage::DeleteOldSaveData(const std::vector<std::string>& names) {
    // With no names there is nothing to delete, and the log lines are skipped as well.
    if (names.empty()) return;
    KX::Debugger::LogDebug("[Korvo] 开始删除旧存档......");
    const std::string base = SaveFileStore::BaseDirectory();
    for (const auto& name : names) {
        KX::FileHelper::DeleteFile(KX::Format("{0}/{1}", base, name));
        KX::FileHelper::DeleteFile(KX::Format("{0}/{1}_backup", base, name));
    }
    KX::Debugger::LogDebug("[Korvo] 删除旧存档结束.");
}

// A failed rename is only logged, so that loading can still go on to the backup or a new record.
void GameSaverStorage::SetAside(std::string_view identifier) {
    try {
        const auto aside = SetFileAside(SaveFileStore::SlotPath(identifier));
        KX::Debugger::LogDebug("[Korvo] 无法读取的存档已移到:{0}", aside.string());
    } catch (const std::exception& e) {
        KX::Debugger::LogError("[Korvo] 无法读取的存档移开失败:{0}", KX::Debugger::ExceptionFullText(e));
    }
}

ObjPlayer GameSaverStorage::Load() {
    DeleteOldSaveData(GameSaverConstant::m_oldSaveDataName);
    KX::Debugger::LogDebug("[Korvo] 开始加载存档......");

    // Stays empty until one source succeeds; each later step runs only while it is empty.
    std::optional<ObjPlayer> record;
    try {
        record = SaveFileStore::Load<ObjPlayer>(GameSaverConstant::g_identifier);
        if (record) KX::Debugger::LogDebug("[Korvo] 加载主存档成功");
    } catch (const std::exception& e) {
        KX::Debugger::LogError("[Korvo] 加载主存档失败:{0}", KX::Debugger::ExceptionFullText(e));
        // Only a slot that threw is moved away. An empty result without an exception leaves the
        // slot alone and simply moves on to the backup.
        SetAside(GameSaverConstant::g_identifier);
    }
    if (!record) {
        try {
            record = SaveFileStore::Load<ObjPlayer>(GameSaverConstant::g_identifierBackUp);
            if (record) KX::Debugger::LogDebug("[Korvo] 加载备份存档成功");
        } catch (const std::exception& e) {
            KX::Debugger::LogError("[Korvo] 加载备份存档失败:{0}", KX::Debugger::ExceptionFullText(e));
            SetAside(GameSaverConstant::g_identifierBackUp);
        }
    }
    if (!record) {
        record.emplace();
        KX::Debugger::LogDebug("[Korvo] 没有存档，创建一份新的存档");
    }
    KX::Debugger::LogDebug("[Korvo] 加载存档结束.");
    // One of the three steps above has filled the optional by now, so dereferencing it is valid.
    return std::move(*record);
}

void GameSaverStorage::Save(const ObjPlayer* record) {
    KX::Debugger::LogDebug("[Korvo] 开始保存存档......");
    if (record == nullptr) {
        KX::Debugger::LogError("[Korvo] 保存存档失败:objPlayer为空，objPlayer == null:{0}", true);
        return;
    }
    try {
        SaveFileStore::Save(GameSaverConstant::g_identifier, *record);
        KX::Debugger::LogDebug("[Korvo] 保存主存档成功");
    } catch (const std::exception& e) {
        KX::Debugger::LogError("[Korvo] 保存主存档失败!!!!:{0}", KX::Debugger::ExceptionFullText(e));
        // Stops before the backup is touched. If the fifth save fails on the main slot, the backup
        // still holds the fourth.
        return;
    }
    // A failure here is logged and nothing is undone: the main slot already has the new record.
    try {
        SaveFileStore::Save(GameSaverConstant::g_identifierBackUp, *record);
        KX::Debugger::LogDebug("[Korvo] 保存备份存档成功");
    } catch (const std::exception& e) {
        KX::Debugger::LogError("[Korvo] 保存备份存档失败!!!!:{0}", KX::Debugger::ExceptionFullText(e));
    }
}
