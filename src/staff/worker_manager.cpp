/*
 * Keeps the number of hired staff and the price of the next hire in step with the hiring table.
 * Start repairs the scene's values and derives the limit and the price; after that HireWorker
 * moves the count one row at a time through SetWorkerCount.
 */
#include "staff/worker_manager.h"

#include <algorithm>

#include "floor/game_manager.h"
#include "platform/log.h"
#include "platform/type_registry.h"
#include "staff/helper.h"

// Before the HR station, whose Start reads the roster's prices.
ENGINE_REGISTER_COMPONENT(WorkerManager, -10);
GAME_MANAGER_ROOM_SLOT(WorkerManager);

void WorkerManager::Start() {
    if (workerDatasList.empty()) {
        engine::LogError(name() + ": WorkerManager has an empty hiring table; one row (no hires) is used");
        workerDatasList.push_back(WorkerData{0});
    }
    // Rows priced 100, 200 and 300 give a maximum of 2; a scene count of 5 is then brought to 2,
    // and goldForHire_ becomes 300.
    maxWorkerCount_ = static_cast<int>(workerDatasList.size()) - 1;
    // A scene count outside the table would read past it: brought into it.
    if (workerCount < 0 || workerCount > maxWorkerCount_) {
        engine::LogError("工人数量设置不正确");
        workerCount = std::clamp(workerCount, 0, maxWorkerCount_);
    }
    goldForHire_ = workerDatasList[static_cast<size_t>(workerCount)].goldForHire;
}

void WorkerManager::SetWorkerCount(int v) {
    if (v > maxWorkerCount_ || v < 0) {
        engine::LogError("工人数量设置不正确");
        return;
    }
    workerCount = v;
    goldForHire_ = workerDatasList[static_cast<size_t>(v)].goldForHire;
}

void WorkerManager::HireWorker() {
    // A full roster is left alone without a log line, and no gold is taken here.
    if (workerCount < maxWorkerCount_) SetWorkerCount(workerCount + 1);
}

void WorkerManager::Reflect(engine::Reflector& r) {
    r.Field("workerDatasList", workerDatasList);
    r.Field("workerCount", workerCount);
    r.Field("workerSpeedLevel", workerSpeedLevel);
    r.Field("workerCapacityLevel", workerCapacityLevel);
    r.Field("helpersList", helpersList);
}
