/*
 * Converts a drag into a heading, a walk blend and a CharacterController move, at the speed of the
 * current table row. Start must run before Update: it finds the components, makes sure the table
 * has a row and loads the starting level. Later level changes go through SetMoveLevel, which
 * checks the range before TakeRow copies the row's values.
 */
#include "player/player_move2.h"

#include "floor/game_manager.h"
#include "flow/game_controller.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/physics/character_controller.h"
#include "platform/transform.h"
#include "platform/type_registry.h"
#include "player/input_touch.h"
#include "player/universal_animator.h"

ENGINE_REGISTER_COMPONENT(PlayerMove2);

// Indexes without a check, so callers pass a level from 0 to MaxLevel(). The speed is a copy: a
// value given to SetMoveSpeed lasts only until the next row is taken.
void PlayerMove2::TakeRow(int level) {
    const MoveData& row = moveDataList[static_cast<size_t>(level)];
    moveLevel = level;
    moveSpeed_ = row.moveSpeed;
    goldForUpgrade_ = row.goldForUpdate;
}

void PlayerMove2::SetMoveLevel(int level) {
    // Negative levels would index before the table: refused like levels past it.
    if (level > MaxLevel() || level < 0) {
        engine::LogError("玩家速度级别不正确");
        return;
    }
    TakeRow(level);
}

void PlayerMove2::Upgrade() {
    if (moveLevel < MaxLevel()) {
        SetMoveLevel(moveLevel + 1);
    } else {
        engine::LogError("已升到满级");
    }
}

void PlayerMove2::ChangeAnimationSpeed(float speed) {
    // SetWalkSpeed ignores values outside [0, 1], so without the clamp a speed rounded to just
    // above 1 would leave the previous blend in place.
    if (UniversalAnimator* anim = animator_.get()) anim->SetWalkSpeed(engine::Mathf::Clamp01(speed));
}

void PlayerMove2::Start() {
    controller_ = GetComponent<engine::CharacterController>();
    if (!controller_)
        engine::LogError(name() + ": PlayerMove2 needs a CharacterController on the same object; the character stays put");
    animator_ = GetComponent<UniversalAnimator>();
    if (!animator_) animator_ = GetComponentInChildren<UniversalAnimator>();

    if (moveDataList.empty()) {
        engine::LogError(name() + ": PlayerMove2 has an empty speed table; one default row is used");
        // Must come before the range check: with no rows MaxLevel() is -1 and no level would be
        // valid.
        moveDataList.push_back(MoveData{0, kDefaultMoveSpeed, 0});
    }
    if (moveLevel < 0 || moveLevel > MaxLevel()) {
        engine::LogError("玩家速度级别不正确");
        moveLevel = engine::Mathf::Clamp(moveLevel, 0, MaxLevel());
    }
    TakeRow(moveLevel);

    if (swipeRejetion >= maxSwipeDistance) engine::LogError("摇杆死区应小于摇杆最大距离");

    GameManager* registry = GameManager::Instance();
    isStartGameEntered_ = registry != nullptr && registry->IsStartGameEntered;
}

void PlayerMove2::Update() {
    using engine::Input;
    if (isStartGameEntered_) {
        GameController* game = GameController::Instance();
        if (!game || !game->IsPlaying()) return;
    }

    // Idle is the starting point of each playing frame, so releasing the button or falling back
    // into the dead zone ends the walk without a release branch.
    normalizedMoveSpeed_ = 0.0f;
    ChangeAnimationSpeed(0.0f);
    engine::Vector3 velocity{};

    if (Input::GetMouseButtonDown(0)) {
        pressOverUI_ = InputTouch::IsPointerOverUI();
        // The press point: a quick flick has already moved the pointer on this frame.
        if (!pressOverUI_) startPosition_ = Input::pressPosition();
    }
    if (Input::GetMouseButton(0) && !pressOverUI_) {
        const engine::Vector2 d = Input::mousePosition() - startPosition_;
        const float dist = d.magnitude();
        if (dist < swipeRejetion) return;  // not moved at all this frame
        const engine::Vector3 dir = engine::Vector3{d.x, 0.0f, d.y}.normalized();
        if (dir.sqrMagnitude() > 0.0f) transform()->setRotation(engine::Quaternion::LookRotation(dir));
        // With the defaults, a 15 pixel drag gives 15 / 20 = 0.75, which is both the blend and the
        // share of moveSpeed_: 3.75 at speed 5. Movement therefore begins at 0.5, at 10 pixels,
        // not at zero.
        const engine::Vector3 v = dist < maxSwipeDistance ? dir * (dist / maxSwipeDistance) : dir;
        normalizedMoveSpeed_ = v.magnitude();
        ChangeAnimationSpeed(normalizedMoveSpeed_);
        velocity = v * moveSpeed_;
    }
    // Also called with zero velocity when nothing is pressed, so gravity keeps acting on a
    // standing character.
    if (engine::CharacterController* cc = controller_.get()) cc->SimpleMove(velocity);
}

void PlayerMove2::Reflect(engine::Reflector& r) {
    r.Field("moveDataList", moveDataList);
    r.Field("moveLevel", moveLevel);
    r.Field("swipeRejetion", swipeRejetion);
    r.Field("maxSwipeDistance", maxSwipeDistance);
}
