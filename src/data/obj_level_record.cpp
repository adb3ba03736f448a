/*
 * Replaces the latest score and lets the best only rise.
 */
#include "data/obj_level_record.h"

#include <algorithm>

void ObjLevelRecord::UpdateScore(int32_t newScore) {
    score = newScore;
    bestScore = std::max(newScore, bestScore);
}
