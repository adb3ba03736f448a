/*
 * Keeps a staff character's level, speed and upgrade price taken from one row of the speed table.
 * Awake repairs the settings before TakeRow first indexes the table; later changes go through
 * SetMoveLevel, which checks the range.
 */
#include "staff/worker_move.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/type_registry.h"

ENGINE_REGISTER_COMPONENT(WorkerMove);

void WorkerMove::Awake() {
    if (moveDataList.empty()) {
        engine::LogError(name() + ": WorkerMove has an empty speed table; one default row is used");
        moveDataList.push_back(MoveData{0, kDefaultMoveSpeed, 0});
    }
    if (moveLevel < 0 || moveLevel > MaxLevel()) {
        engine::LogError("工人速度级别不正确");
        moveLevel = std::clamp(moveLevel, 0, MaxLevel());
    }
    TakeRow(moveLevel);
}

// Does no range check itself: callers pass a level from 0 to MaxLevel(). It is the one place that
// copies a row, so level, speed and price change together.
void WorkerMove::TakeRow(int level) {
    const MoveData& row = moveDataList[static_cast<size_t>(level)];
    moveLevel = level;
    moveSpeed_ = row.moveSpeed;
    goldForUpgrade_ = row.goldForUpdate;
}

void WorkerMove::SetMoveLevel(int v) {
    // Negative levels would index before the table: refused like levels past it.
    if (v > MaxLevel() || v < 0) {
        engine::LogError("工人速度级别不正确");
        return;
    }
    TakeRow(v);
}

void WorkerMove::Upgrade() {
    if (moveLevel >= MaxLevel()) {
        engine::LogError("已升到满级");
        return;
    }
    SetMoveLevel(moveLevel + 1);
    // The agent is optional; without one the new speed is still stored.
    if (auto* agent = GetComponent<engine::NavMeshAgent>()) agent->setSpeed(moveSpeed_);
}

void WorkerMove::Reflect(engine::Reflector& r) {
    r.Field("moveDataList", moveDataList);
    r.Field("moveLevel", moveLevel);
}
