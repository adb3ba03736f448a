// Customer: one customer's round through the shop, run by itself.
//
//   walk to the drop-off queue -> (wait in line) -> put the dirty bundles
//   down one per putMotionData.timeInterval -> leave that queue for the
//   pick-up counter with the fewest customers (ties: the first registered)
//   -> (wait in line; hidden beyond the queue's nominal length) -> take
//   one clean bundle per pickMotionData.timeInterval until holding as many
//   as it brought -> pay -> walk back to the spawner, which destroys it
//   after its delay.
//
// Arrival is the navigation agent's remaining distance reaching zero; the
// agent is then switched off, so each arrival is handled once. The two
// routines each run at most once (HasPutDownDirtyClothes, HasGetCleanClothes
// never return to false). Invariant: onHandCount == itemsOnHandsList.size().
// A walk the agent refuses (no mesh under the place, no crowd yet) logs an
// error once and is asked for again every kWalkRetrySeconds until it starts.
// Hidden means the body (hideGo and the parts below it) on layer 6, which
// the game camera does not draw; shown is layer 0.
#pragma once
#include <vector>

#include "customers/cloth_count_ui.h"
#include "floor/put_motion_data.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/routine.h"
#include "player/universal_animator.h"

class Counter;
class NewCounterProducer;

class Customer : public engine::Component {
    ENGINE_COMPONENT(Customer)

    static constexpr int kHiddenLayer = 6;
    static constexpr int kShownLayer = 0;
    static constexpr float kHideDelay = 5.0f;  // seconds in a pick-up queue beyond its visible places
    static constexpr float kWalkRetrySeconds = 0.5f;

    // ---- settings and state, in the template's field names
    int clothesCount = 0;
    engine::Ref<engine::Transform> collectableItemParent;  // hand anchor
    PutMotionData putMotionData;
    PutMotionData pickMotionData;
    ClothCountUI clothCountUI;
    int onHandCount = 0;
    float clothInterval = 0.0f;
    engine::Ref<Counter> targetCounter;  // set by the spawner before the first frame
    engine::Ref<NewCounterProducer> targetNewCounter;
    engine::Ref<engine::GameObject> hideGo;
    bool HasLeave = false;  // nothing sets or reads it

    int ClothesCount() const { return clothesCount; }
    engine::Transform* CollectableItemParent() const { return collectableItemParent.get(); }
    const std::vector<engine::Ref<engine::GameObject>>& ItemsOnHandsList() const { return itemsOnHandsList_; }
    float ClothInterval() const { return clothInterval; }
    void SetClothInterval(float v) { clothInterval = v; }
    int QueueRank() const { return queueRank_; }
    void SetQueueRank(int v) { queueRank_ = v; }
    bool HasPutDownDirtyClothes() const { return hasPutDownDirtyClothes_; }
    bool HasGetCleanClothes() const { return hasGetCleanClothes_; }
    bool IsHidden() const;
    // A refused walk that is being asked for again.
    bool IsRetryingWalk() const { return walkRetryIn_ >= 0; }
    bool HideScheduled() const { return hideRoutine.IsRunning(); }
    engine::NavMeshAgent* NavAgent() const { return navAgent_.get(); }
    UniversalAnimator* GetUniversalAnimator() const { return universalAnimator_.get(); }

    // Dirty bundle from the spawner into the hands.
    void AddDirtyClothesToHands(engine::GameObject* item);
    // Clean bundle from the pick-up counter into the hands.
    void AddCleanClothesToHands(engine::GameObject* item);
    // One place up in the drop-off queue.
    void MoveOn();
    // One place up in the pick-up queue; shown again within its visible places.
    void MoveOnNew();
    void NavToPosition(const engine::Vector3& position);
    void SetCarryAnimation(bool isCarrying);

    void Start() override;
    void Update() override;
    void Reflect(engine::Reflector& r) override;

private:
    engine::Vector3 DropOffPlace() const;
    void GoToDropOffPlace();
    engine::Routine PutDownDirtyClothes();
    engine::Routine GetCleanClothes();
    void PutDownOne();
    void ChooseNewCounter();
    void Pay();
    void Leave();
    engine::Vector3 StackPosition(size_t count) const;
    void RefreshCountText();
    void Hide();
    void Show();
    void ScheduleHide();
    engine::Routine DelayedHide();
    void SetWalkSpeed(float speed);

    std::vector<engine::Ref<engine::GameObject>> itemsOnHandsList_;  // bottom first
    void RetryWalk();

    int queueRank_ = 0;
    engine::Vector3 walkTarget_{};
    float walkRetryIn_ = -1.0f;  // < 0: no refused walk
    engine::RoutineHandle hideRoutine;
    engine::RoutineHandle putDownRoutine_;
    engine::RoutineHandle pickUpRoutine_;
    bool hasPutDownDirtyClothes_ = false;
    bool hasGetCleanClothes_ = false;
    engine::Ref<engine::NavMeshAgent> navAgent_;
    engine::Ref<UniversalAnimator> universalAnimator_;
};
