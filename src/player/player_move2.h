// PlayerMove2: walks the player character where the player drags.
//
// Reads the primary pointer itself: the drag from where the press began
// gives the direction on the ground (screen right is world +x, screen up is
// world +z) and a speed growing linearly from `swipeRejetion` (nothing
// shorter moves the character) to full speed at `maxSwipeDistance`, times the
// speed of the current level. It turns the character to face its way, sets
// the walk blend of the character's UniversalAnimator and moves the
// CharacterController on the same object (gravity included).
//
// In a level entered through the start-up scene it does nothing (no move,
// no turn, no animation change, no press recorded) unless the game is
// playing; a level opened by itself moves from its first frame. A press that
// begins over the user interface does not move the character until the next
// press (a button tap or a drag that starts on a panel is not a walk).
//
// Speed levels come from `moveDataList`; a table without rows gets one
// default row, a starting level outside the table is brought into it, both
// with an error line.
#pragma once
#include <vector>

#include "floor/player_move_speed.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref_type.h"
#include "player/move_data.h"

namespace engine {
class CharacterController;
}
class UniversalAnimator;

class PlayerMove2 : public engine::Component, public PlayerMoveSpeed {
    ENGINE_COMPONENT(PlayerMove2)

    static constexpr float kDefaultMoveSpeed = 5.0f;

    // Settings.
    std::vector<MoveData> moveDataList;
    int moveLevel = 0;             // scene value: the starting level
    float swipeRejetion = 10.0f;   // screen pixels
    float maxSwipeDistance = 20.0f;

    float MoveSpeed() const { return moveSpeed_; }
    void SetMoveSpeed(float speed) { moveSpeed_ = speed; }
    float NormalizedMoveSpeed() const override { return normalizedMoveSpeed_; }
    int MoveLevel() const { return moveLevel; }
    // A level outside the table logs "玩家速度级别不正确" and changes nothing.
    void SetMoveLevel(int level);
    int MaxLevel() const { return static_cast<int>(moveDataList.size()) - 1; }
    int GoldForUpgrade() const override { return goldForUpgrade_; }
    bool IsFullLevel() const override { return moveLevel >= MaxLevel(); }
    bool IsStartGameEntered() const { return isStartGameEntered_; }
    engine::Vector2 startPosition() const { return startPosition_; }

    // The next speed level; at the last one, "已升到满级".
    void Upgrade() override;
    // Clamps to [0, 1] and hands the value to the character's animation driver.
    void ChangeAnimationSpeed(float speed);

    void Start() override;
    void Update() override;
    void Reflect(engine::Reflector& r) override;

private:
    void TakeRow(int level);

    float moveSpeed_ = 0.0f;
    float normalizedMoveSpeed_ = 0.0f;
    int goldForUpgrade_ = 0;
    bool isStartGameEntered_ = false;
    bool pressOverUI_ = false;
    engine::Vector2 startPosition_{};
    engine::Ref<engine::CharacterController> controller_;
    engine::Ref<UniversalAnimator> animator_;
};
