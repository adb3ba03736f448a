/*
 * Keeps the player record in two slots and shields callers from slot errors. Init must run before
 * Load or Save, since it sets the format and directory that SaveFileStore uses for both. LoadSlot
 * and SaveSlot catch the store's exceptions and turn them into an empty optional or false, so
 * trouble with one slot does not stop work on the other.
 */
#include "data/game_saver_storage.h"

#include <optional>

#include "data/game_saver_constant.h"
#include "data/save_file_io.h"
#include "data/save_file_store.h"
#include "data/save_record_check.h"
#include "data/save_record_json.h"
#include "foundation/debugger.h"
#include "foundation/file_helper.h"
#include "platform/persist_data.h"

std::string GameSaverStorage::GetSaveDataPath() const {
    return KX::Format("{0}/{1}", SaveFileStore::BaseDirectory(), GameSaverConstant::g_identifier);
}

void GameSaverStorage::Init() {
    KX::Debugger::LogDebug("[Korvo] 开始初始化存档数据，保存存档路径为:{0}", GetSaveDataPath());
    SaveFileStore::SetLogError(true);
    SaveFileStore::SetEncode(true);
    SaveFileStore::SetSerializer(SaveFileStore::Serializer::Json);
    SaveFileStore::SetSavePath(SaveFileStore::SavePath::PersistentDataPath);
    KX::Debugger::LogDebug("[Korvo] 初始化存档数据完成，保存存档路径为:{0}", GetSaveDataPath());
}

void GameSaverStorage::DeleteOldSaveData(const std::vector<std::string>& names) {
    // Load calls this on every start; with an empty list, as the constant has now, it neither logs
    // nor touches a file.
    if (names.empty()) return;
    KX::Debugger::LogDebug("[Korvo] 开始删除旧存档......");
    const std::string base = SaveFileStore::BaseDirectory();
    for (const auto& name : names) {
        KX::FileHelper::DeleteFile(KX::Format("{0}/{1}", base, name));
        KX::FileHelper::DeleteFile(KX::Format("{0}/{1}_backup", base, name));
    }
    KX::Debugger::LogDebug("[Korvo] 删除旧存档结束.");
}

// Catches its own failures, because it runs while a load error is being handled: a rename that
// fails is logged and loading goes on with the other slot.
void GameSaverStorage::SetAside(std::string_view identifier) {
    try {
        const auto aside = SetFileAside(SaveFileStore::SlotPath(identifier));
        KX::Debugger::LogDebug("[Korvo] 无法读取的存档已移到:{0}", aside.string());
    } catch (const std::exception& e) {
        KX::Debugger::LogError("[Korvo] 无法读取的存档移开失败:{0}", KX::Debugger::ExceptionFullText(e));
    }
}

// A missing slot comes back empty without an error and is not set aside. CheckSaveRecord sits
// inside the try so that a refused record is treated like an unreadable file.
std::optional<ObjPlayer> GameSaverStorage::LoadSlot(std::string_view identifier, const char* failedLine) {
    try {
        std::optional<ObjPlayer> record = SaveFileStore::Load<ObjPlayer>(identifier);
        if (record) CheckSaveRecord(*record);
        return record;
    } catch (const std::exception& e) {
        KX::Debugger::LogError(failedLine, KX::Debugger::ExceptionFullText(e));
        SetAside(identifier);
    }
    return std::nullopt;
}

ObjPlayer GameSaverStorage::Load() {
    DeleteOldSaveData(GameSaverConstant::m_oldSaveDataName);
    KX::Debugger::LogDebug("[Korvo] 开始加载存档......");

    // Both slots are read: the backup may be the newer one (its main could not be
    // replaced), and a damaged backup must be set aside before a save overwrites it.
    std::optional<ObjPlayer> main = LoadSlot(GameSaverConstant::g_identifier, "[Korvo] 加载主存档失败:{0}");
    std::optional<ObjPlayer> backup = LoadSlot(GameSaverConstant::g_identifierBackUp, "[Korvo] 加载备份存档失败:{0}");
    std::optional<ObjPlayer> record;
    // Stamps of 100 for main and 120 for backup select the backup; 100 and 100 select main. A main
    // without a readable backup wins whatever its stamp.
    if (main && (!backup || SaveTimeStampOf(*main) >= SaveTimeStampOf(*backup))) {
        record = std::move(main);
        KX::Debugger::LogDebug("[Korvo] 加载主存档成功");
    } else if (backup) {
        record = std::move(backup);
        KX::Debugger::LogDebug("[Korvo] 加载备份存档成功");
    } else {
        // Makes sure record holds a value in every branch, which the dereference at the return
        // relies on.
        record.emplace();
        KX::Debugger::LogDebug("[Korvo] 没有存档，创建一份新的存档");
    }
    KX::Debugger::LogDebug("[Korvo] 加载存档结束.");
    return std::move(*record);
}

// Keeps the error text for LastSaveError; when both slots fail, the backup's reason remains, as it
// is written second.
bool GameSaverStorage::SaveSlot(std::string_view identifier, const ObjPlayer& record, const char* doneLine,
                                const char* failedLine) {
    try {
        SaveFileStore::Save(identifier, record);
        KX::Debugger::LogDebug(doneLine);
        return true;
    } catch (const std::exception& e) {
        m_lastSaveError = KX::Debugger::ExceptionFullText(e);
        KX::Debugger::LogError(failedLine, m_lastSaveError);
        return false;
    }
}

void GameSaverStorage::Save(const ObjPlayer* record) {
    KX::Debugger::LogDebug("[Korvo] 开始保存存档......");
    // Counted before the null test, so a refused save raises both the total and the failures.
    ++m_saves;
    if (record == nullptr) {
        ++m_failedSaves;
        m_lastSaveError = "no record";
        KX::Debugger::LogError("[Korvo] 保存存档失败:objPlayer为空，objPlayer == null:{0}", true);
        return;
    }
    // The backup is written whatever became of the main: a main that cannot be
    // replaced (a directory or an immutable file in its way) must not lose the session.
    const bool mainSaved =
        SaveSlot(GameSaverConstant::g_identifier, *record, "[Korvo] 保存主存档成功", "[Korvo] 保存主存档失败!!!!:{0}");
    // Stored in its own variable: joining the two calls with && would skip the backup after a
    // failed main.
    const bool backupSaved = SaveSlot(GameSaverConstant::g_identifierBackUp, *record, "[Korvo] 保存备份存档成功",
                                      "[Korvo] 保存备份存档失败!!!!:{0}");
    // One save adds at most one failure, even when both slots fail.
    if (!mainSaved || !backupSaved) ++m_failedSaves;
    // Runs after a failure too, since the other slot may have been written.
    engine::Application::PersistData();
}
