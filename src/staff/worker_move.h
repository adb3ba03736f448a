// WorkerMove: the walking-speed level of a staff character (laundry helper,
// factory worker). Row i of `moveDataList` is level i and carries the speed
// of that level and the price of the upgrade to the next one; the last row's
// price is never charged.
//
// The current row is taken when the component is created (Awake) and on
// every level change, so a clone of an upgraded template starts at the
// template's level (`moveLevel` is a setting, copied with the object).
// Upgrade() also hands the new speed to the NavMeshAgent on the same object,
// at once, walking or not; writing MoveLevel or MoveSpeed does not.
//
// Bad tables are repaired, not fatal: an empty table gets one default row and
// a starting level outside the table is brought into it, both with an error line.
#pragma once
#include <vector>

#include "platform/component.h"
#include "platform/reflect.h"

class WorkerMove : public engine::Component {
    ENGINE_COMPONENT(WorkerMove)

    static constexpr float kDefaultMoveSpeed = 3.5f;

    struct MoveData {
        int level = 0;           // a label; the row's place in the list is what counts
        float moveSpeed = 0.0f;  // world units per second, for the navigation agent
        int goldForUpdate = 0;   // price of the upgrade from this level to the next

        void Reflect(engine::Reflector& r) {
            r.Field("level", level);
            r.Field("moveSpeed", moveSpeed);
            r.Field("goldForUpdate", goldForUpdate);
        }
    };

    // Settings.
    std::vector<MoveData> moveDataList;
    int moveLevel = 0;  // scene value: the starting level

    int MoveLevel() const { return moveLevel; }
    // A level outside the table logs "工人速度级别不正确" and changes nothing.
    void SetMoveLevel(int v);
    int MaxLevel() const { return static_cast<int>(moveDataList.size()) - 1; }
    int GoldForUpgrade() const { return goldForUpgrade_; }
    bool IsFullLevel() const { return moveLevel >= MaxLevel(); }
    float MoveSpeed() const { return moveSpeed_; }
    // Changes only the stored value (the agent keeps its speed).
    void SetMoveSpeed(float v) { moveSpeed_ = v; }

    // The next level, its speed given to the agent; at the last level "已升到满级".
    void Upgrade();

    void Awake() override;
    void Reflect(engine::Reflector& r) override;

private:
    void TakeRow(int level);

    float moveSpeed_ = 0.0f;
    int goldForUpgrade_ = 0;
};
