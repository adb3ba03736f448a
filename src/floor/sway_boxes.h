// SwayBoxes: the column of placement slots a carrier piles its items in, and
// the endless swing that tilts that column forward and back.
//
// All slots are made before the first frame, one per item the carrier can
// ever hold (the capacity of its collector's last row), so picking and putting
// down never create objects. A re-arrangement re-seats the carried items from
// a position up, spaces each slot by the thickness of the item below it, and
// restarts the swing at its forward leg. Slot 0 never swings; slot i swings
// its local z to swayAmplitude * i^subObjOffset, scaled for the player by its
// walking speed when isFollowSpeed is set.
#pragma once
#include <vector>

#include "floor/sway_data.h"
#include "platform/engine.h"

class Collector;
class PlayerMoveSpeed;

class SwayBoxes : public engine::Component {
    ENGINE_COMPONENT(SwayBoxes)

    // Settings.
    SwayData swayData;
    bool isUse = false;          // swing from the first frame, not only after the first re-arrangement
    bool isFollowSpeed = false;  // the player's swing follows its walking speed

    // Set by the carrier's collector when it is created.
    engine::Ref<::Collector> collector;

    // Re-seats carried items from `index` up and restarts the swing (the collector passes 0).
    void RearrangeBoxes(int index);

    const std::vector<engine::Ref<engine::GameObject>>& ChildList() const { return childrenList; }
    int MaxCollectedItem() const { return maxCollectedItem_; }
    bool IsUse() const { return isUse; }
    ::Collector* Collector() const;
    bool IsPlayer() const { return isPlayer_; }
    bool SwingRunning() const { return swingRoutine_.IsRunning(); }

    // Target of slot `height` on a leg: amplitude * height^exponent * numFlag * posNegFlag * speedScale.
    static float SwingTarget(float amplitude, float exponent, int height, int numFlag, int posNegFlag,
                             float speedScale);

    void Start() override;
    void Reflect(engine::Reflector& r) override;

private:
    engine::Routine Swing();
    void StartSwing();
    float SpeedScale() const;

    engine::Ref<engine::GameObject> rootGo;
    std::vector<engine::Ref<engine::GameObject>> childrenList;
    int maxCollectedItem_ = 0;
    engine::RoutineHandle swingRoutine_;
    bool isPlayer_ = false;
    engine::Ref<engine::Component> playerMove2_;  // the player's mover, when following speed
};
