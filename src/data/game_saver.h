// The save facade: owns the player record for the whole run. The record is
// loaded once, at the first Record or Load (a failed load is not retried), and
// completed from the tables; Save writes it only once it has been loaded, so a
// run that never touched the record never overwrites the slots.
//
// Parts of the record kept up to date elsewhere (a level's shop) hook in
// with SetBeforeSave: the hook runs before every write, so that whoever
// saves (a purchase, the interval, a pause) writes them as they are now.
#pragma once
#include <functional>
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
    // The hook run before every write (empty: none); one at a time.
    void SetBeforeSave(std::function<void()> hook) { m_beforeSave = std::move(hook); }

    // Tests only: back to "not loaded" with no record, as at the start of a run.
    void ResetForTesting();

private:
    friend class Singleton<GameSaver>;
    GameSaver() = default;

    std::optional<ObjPlayer> record;
    bool m_alreadyLoad = false;
    std::function<void()> m_beforeSave;
};
