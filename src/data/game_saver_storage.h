// Talks to the save-file store for GameSaver: two slots, main and backup, both
// written on every save. Loading tries main, then backup, then starts a new
// record; it never writes a slot (a record read from the backup reaches both
// slots at the next save), but a slot that cannot be read is set aside
// (renamed, save_file_io.h) so that no later save overwrites what may still be
// recovered by hand. A failed main save leaves the backup untouched.
#pragma once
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

    // Deletes "<base>/<name>" and "<base>/<name>_backup" for each name (slots of earlier versions).
    void DeleteOldSaveData(const std::vector<std::string>& names);

private:
    friend class Singleton<GameSaverStorage>;
    GameSaverStorage() = default;

    // Renames the unreadable slot out of the way, logging where it went.
    void SetAside(std::string_view identifier);
    // "<base directory>/<main slot>", for log lines.
    std::string GetSaveDataPath() const;
};
