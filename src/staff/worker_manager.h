// WorkerManager: the scene's staff roster, reached through the floor
// registry. It holds the hiring table (row n: the price of the next hire
// while n staff are hired; the last row's price is never charged, so N rows
// allow N - 1 hires), the number hired, the hired laundry helpers in order
// of hiring (filled by the HR station) and the staff speed and capacity
// levels that newly built staff are brought to.
//
// A scene load starts from the scene's values, raised to a saved shop's
// before any Start (shop_progress.h).
// Its Start runs before the HR station's (execution order), since the
// station reads GoldForHire and MaxWorkerCount in its own Start.
#pragma once
#include <vector>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/reflect.h"

class Helper;

class WorkerManager : public engine::Component {
    ENGINE_COMPONENT(WorkerManager)

    struct WorkerData {
        int goldForHire = 0;  // price of the next hire while this many staff are hired

        void Reflect(engine::Reflector& r) { r.Field("goldForHire", goldForHire); }
    };

    // Settings.
    std::vector<WorkerData> workerDatasList;
    int workerCount = 0;          // scene value: staff hired at start
    int workerSpeedLevel = 0;     // staff speed level the template is brought to at start
    int workerCapacityLevel = 0;  // staff capacity level the template is brought to at start
    std::vector<engine::Ref<Helper>> helpersList;

    int WorkerCount() const { return workerCount; }
    const std::vector<engine::Ref<Helper>>& HelpersList() const { return helpersList; }
    std::vector<engine::Ref<Helper>>& HelpersList() { return helpersList; }
    int GoldForHire() const { return goldForHire_; }
    int MaxWorkerCount() const { return maxWorkerCount_; }
    bool IsFullWorker() const { return workerCount >= maxWorkerCount_; }
    int WorkerSpeedLevel() const { return workerSpeedLevel; }
    void SetWorkerSpeedLevel(int v) { workerSpeedLevel = v; }
    int WorkerCapacityLevel() const { return workerCapacityLevel; }
    void SetWorkerCapacityLevel(int v) { workerCapacityLevel = v; }

    // One more hired, the price moved to the next row; nothing when the roster is full.
    void HireWorker();

    void Start() override;
    void Reflect(engine::Reflector& r) override;

private:
    // A count above MaxWorkerCount logs "工人数量设置不正确" and changes nothing.
    void SetWorkerCount(int v);

    int goldForHire_ = 0;
    int maxWorkerCount_ = 0;
};
