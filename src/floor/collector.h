// Collector: a carrier's stack of carried items, its capacity level, and the
// two routines that move items between the carrier's hands and producers.
//
// Its sensor (CollectorCollider) reports every collider it touches. Entering
// an output area (re)starts the loading routine: it takes the top item of the
// area one at a time while the carrier stays inside and has room, pausing
// pickMotionData.timeInterval after each pick. Entering an input area starts
// the unloading routine unless one runs: it puts down the carried items of
// the kind the producer takes, one per frame, pausing
// putMotionData.timeInterval after every putDownCountPerTime items. "Inside"
// means the area's box bounds meet the sensor's bounds. The collector never
// decides where to walk.
//
// A non-player carrier loads only on an errand its CollectorErrand confirms
// (the laundry helper); the carry pose goes to the CollectorAnimation on the
// same object. Every carrier needs a SwayBoxes beside it: picked items are
// parented to its slots.
#pragma once
#include <vector>

#include "floor/collector_data.h"
#include "floor/convert_to_box_data.h"
#include "floor/put_motion_data.h"
#include "floor/random_offset_data.h"
#include "platform/engine.h"

class CollectingArea;
class CollectorAnimation;
class CollectorCollider;
class MoneyCollector;
class Producer;
class SwayBoxes;

class Collector : public engine::Component {
    ENGINE_COMPONENT(Collector)

    // Settings.
    std::vector<CollectorData> collectorDataList;  // row i is capacity level i
    int collectorLevel = 0;                        // scene value: the starting level
    bool isPlayer = false;
    engine::Ref<CollectorCollider> colliderSelf;
    engine::Ref<MoneyCollector> moneyCollector;                      // player only
    std::vector<engine::Ref<engine::GameObject>> collectedItemList;  // bottom first
    engine::Ref<engine::GameObject> collectedItemParent;
    RandomOffsetData randomOffsetData;
    PutMotionData putMotionData;  // timeInterval: pause after each batch
    int putDownCountPerTime = 1;
    PutMotionData pickMotionData;  // timeInterval: pause after each pick
    PutMotionData pickMoneyMotionData;
    engine::Vector3 pickMoneyOffset{};
    ConvertToBoxData convertToBoxData;

    // Run-time state.
    engine::RoutineHandle unloadRoutine;
    const engine::RoutineHandle& loadRoutine() const { return loadRoutine_; }

    int ItemsCountInHand() const { return itemsCountInHand_; }
    int MaxCountInHand() const { return maxCountInHand_; }
    int GoldForUpdate() const { return goldForUpdate_; }
    int hasPutDownCount() const { return hasPutDownCount_; }
    // A value that is not below putDownCountPerTime stores 0.
    void SetHasPutDownCount(int v) { hasPutDownCount_ = v >= putDownCountPerTime ? 0 : v; }

    const std::vector<CollectorData>& CollectorDataList() const { return collectorDataList; }
    bool IsPlayer() const { return isPlayer; }
    int MaxLevel() const { return static_cast<int>(collectorDataList.size()) - 1; }
    bool IsFullLevel() const { return collectorLevel >= MaxLevel(); }
    bool IsHandFull() const { return itemsCountInHand_ >= maxCountInHand_; }
    engine::GameObject* CollectedItemParent() const { return collectedItemParent.get(); }
    const std::vector<engine::Ref<engine::GameObject>>& CollectedItemList() const {
        return collectedItemList;
    }
    const PutMotionData& PickMoneyMotionData() const { return pickMoneyMotionData; }
    engine::Vector3 PickMoneyOffset() const { return pickMoneyOffset; }
    // The carrier's animation driver (nullptr when the carrier has none).
    CollectorAnimation* UniversalAnimator() const;
    SwayBoxes* GetSwayBoxes() const;

    int CollectorLevel() const { return collectorLevel; }
    // A level outside the table logs "收集者等级设置不正确" and changes nothing.
    void SetCollectorLevel(int v);
    // Next capacity level; at the last one logs "已达到满级，请检测逻辑".
    void Upgrade();

    // What a sensor contact means: loading, unloading or nothing.
    void JudgeCollider(engine::Collider& other);
    // Takes `go` into the stack (the loading routine's pick).
    void OnCollect(engine::GameObject* go);
    // At a package producer: removes convertCount carried parts when all carried items are parts.
    void Convert2Box();
    // Whether the area's box bounds meet the sensor's bounds.
    bool IsInside(const CollectingArea* area) const;
    // Whether `bounds` meet the sensor's bounds.
    bool Reaches(const engine::Bounds& bounds) const;
    // Takes the top carried item out of the stack and hands it over (a waste
    // basket's take); nullptr with empty hands.
    engine::GameObject* GiveUpTop();

    void Awake() override;
    void Start() override;
    void Reflect(engine::Reflector& r) override;

private:
    engine::Routine LoadRoutine(engine::Ref<CollectingArea> area);
    engine::Routine UnloadRoutine(engine::Ref<CollectingArea> area);
    void TakeLevelRow(int level);
    void SetCarrying(bool carrying);

    engine::RoutineHandle loadRoutine_;
    int itemsCountInHand_ = 0;
    int maxCountInHand_ = 0;
    int goldForUpdate_ = 0;
    int hasPutDownCount_ = 0;
    engine::Ref<engine::Component> universalAnimator;  // implements CollectorAnimation
    engine::Ref<SwayBoxes> swayBoxes;
};
