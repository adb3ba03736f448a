// Progress through the levels: a record per LEVEL row (in creation order) and
// the level that is loaded next. currentLevelID only moves forward along the
// NEXT_ID chain and stays on the last level once that is passed.
#pragma once
#include <cstdint>
#include <list>

#include "data/obj_level_record.h"

class ObjLevels {
public:
    ObjLevels() = default;
    ObjLevels(const ObjLevels&) = default;
    ObjLevels& operator=(const ObjLevels&) = default;

    std::list<ObjLevelRecord> levels;
    int32_t currentLevelID = 0;  // 0 until Init

    // Sets the first level when none is set and creates a record for every LEVEL row that is missing.
    void Init();
    // Marks the current level Passed with the score and moves on to NEXT_ID, saving the
    // record; on the last level the current level stays and nothing is saved. False when
    // the current level has no record, or (logged as an error) no LEVEL row.
    bool LevelPassed(int32_t score);

    bool operator==(const ObjLevels&) const = default;

private:
    ObjLevelRecord* GetLevel(int32_t id);
    ObjLevelRecord& CreateLevel(int32_t id);
    void LevelUnlock(int32_t id);
};
