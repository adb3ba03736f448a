// Talks to the save-file store for GameSaver: two slots, main and backup, both
// written on every save, the backup whatever became of the main. Loading reads
// both and takes the readable one with the newer saveTimeStamp (main on a tie),
// else starts a new record; a record that save_record_check.h refuses counts as
// unreadable. It never writes a slot (a record read from the backup reaches both
// slots at the next save), but a slot that cannot be read is set aside
// (renamed, save_file_io.h) so that no later save overwrites what may still be
// recovered by hand. Saves that failed are counted, for laundry-sim's exit.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/obj_player.h"
#include "foundation/singleton.h"

class GameSaverStorage : public Singleton<GameSaverStorage> {
public:
    // Configures the store: error logging, encoding, JSON, the persistent data directory.
    void Init();
    // The main slot's record, else the backup's, else a new one. Never throws for a bad slot.
    ObjPlayer Load();
    // Writes both slots; a null record is refused with an error line.
    void Save(const ObjPlayer* record);

    // Saves so far, and those where a slot (or both) could not be written, with the last reason.
    int Saves() const { return m_saves; }
    int FailedSaves() const { return m_failedSaves; }
    const std::string& LastSaveError() const { return m_lastSaveError; }

    // Deletes "<base>/<name>" and "<base>/<name>_backup" for each name (slots of earlier versions).
    void DeleteOldSaveData(const std::vector<std::string>& names);

private:
    friend class Singleton<GameSaverStorage>;
    GameSaverStorage() = default;

    // The slot's record after CheckSaveRecord, or nothing (missing, or unreadable:
    // failedLine logged and the slot set aside).
    std::optional<ObjPlayer> LoadSlot(std::string_view identifier, const char* failedLine);
    bool SaveSlot(std::string_view identifier, const ObjPlayer& record, const char* doneLine, const char* failedLine);
    // Renames the unreadable slot out of the way, logging where it went.
    void SetAside(std::string_view identifier);
    // "<base directory>/<main slot>", for log lines.
    std::string GetSaveDataPath() const;

    int m_saves = 0;
    int m_failedSaves = 0;
    std::string m_lastSaveError;
};
