// The stored progress of one level.
#pragma once
#include <cstdint>

#include "data/level_state.h"

class ObjLevelRecord {
public:
    ObjLevelRecord() = default;
    explicit ObjLevelRecord(int32_t id) : levelID(id) {}
    ObjLevelRecord(const ObjLevelRecord&) = default;
    ObjLevelRecord& operator=(const ObjLevelRecord&) = default;

    int32_t levelID = 0;
    int32_t score = 0;
    int32_t bestScore = 0;
    LevelState levelState = LevelState::Lock;

    // score = the given score; bestScore = the larger of it and the old best.
    void UpdateScore(int32_t newScore);

    bool operator==(const ObjLevelRecord&) const = default;
};
