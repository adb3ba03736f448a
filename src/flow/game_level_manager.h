// GameLevelManager: loads a level (its scene plus the shared interface scene)
// through the scene changer and puts the game into GamePrepare once both are
// in place. Serves start-up (current level), the lose panel (same level
// again), the win panel (next level), the prepare panel (any level reached)
// and the debug level list.
//
// The state is not changed before the new scenes are loaded: during a change
// the previous state remains. A level ID without a LEVEL row (or unreadable
// tables), or whose scene file or the interface scene's is missing, is an
// error line, clears the current level and changes no scene. A record whose
// current level cannot be loaded that way moves, with an error line, to the
// last loadable level it has reached, else LevelFirst.
// While a change is running a new load is refused with an error line: the
// scene changer's callbacks are shared, so a second change would corrupt the
// first. Main thread only.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/level.h"
#include "foundation/component_singleton.h"
#include "platform/engine.h"

class GameLevelManager : public ComponentSingleton<GameLevelManager> {
    ENGINE_COMPONENT(GameLevelManager)

    std::optional<LEVEL_DATA> m_currentLevel;  // the level being loaded or played
    std::string m_uiScene = "GameUI";          // loaded with every level

    void Reflect(engine::Reflector& r) override { r.Field("m_uiScene", m_uiScene); }

    // Loads the level with that LEVEL ID.
    void LoadLevel(int32_t id);
    // Loads the level named by the player record's currentLevelID.
    void LoadCurrentLevel();
    // Marks the current level passed, moves to the next (after the last one: the first) and loads it.
    void UnlockLevel();
    // The loadable levels the record has reached (not locked), in table order.
    std::vector<int32_t> ReachedLevels() const;
    // The reached level after the current one (after the last: the first); 0 when it is the only one.
    int32_t OtherReachedLevel() const;
    // Makes a reached level the current one, saves and loads it; an unreached one is refused with an error line.
    void PlayReachedLevel(int32_t id);
    // The current level's NAME, or "无" when no level is set.
    std::string GetCurLevelName() const;
    // The current level's INDEX, or 0 when no level is set.
    int GetCurLevelIdx() const;

    // Called by the scene changer at the end of a change started by LoadLevel.
    void OnChangeFinished();
};
