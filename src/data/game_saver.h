// The save facade: owns the player record for the whole run. The record is
// loaded once, at the first Record or Load (a failed load is not retried), and
// completed from the tables; Save writes it only once it has been loaded, so a
// run that never touched the record never overwrites the slots. Every save
// stamps the record (saveTimeStamp, rising from save to save) first.
#pragma once
#include <optional>

#include "data/obj_player.h"
#include "foundation/singleton.h"

class GameSaver : public Singleton<GameSaver> {
public:
    // Loads if not yet loaded; the reference stays valid for the run.
    ObjPlayer& Record();
    void Load();
    void Save();
    bool AlreadyLoaded() const { return m_alreadyLoad; }

    // Tests only: back to "not loaded" with no record, as at the start of a run.
    void ResetForTesting();

private:
    friend class Singleton<GameSaver>;
    GameSaver() = default;

    std::optional<ObjPlayer> record;
    bool m_alreadyLoad = false;
};
