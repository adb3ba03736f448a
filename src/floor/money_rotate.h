// MoneyRotate: a cash bundle that hits the floor lies flat at a fixed height
// and spins without end (a half-turn every 1 / RotateSpeed seconds). Only the
// first contact with a collider tagged "Floor" counts. With a `spinner` (a
// child holding the bundle's looks) only that child turns: the bundle and
// its pick-up trigger stay put, so a floor of spinning cash gives the
// physics nothing to redo each frame. Bundles live on their
// own physics layer, which does not meet itself: a floor or a pile of cash
// is not thousands of bundles reporting each other. A bundle thrown onto a
// cash pile (CashPile) does neither: it jumps to its place and lies still.
#pragma once
#include "floor/cash_pile.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/transform.h"
#include "platform/tween/tween.h"

class MoneyRotate : public engine::Component {
    ENGINE_COMPONENT(MoneyRotate)

    static constexpr int kLayer = 8;

    int RotateSpeed = 1;
    engine::Ref<engine::Transform> spinner;  // what turns; the bundle itself when unset

    bool hasCollidedWithGround() const { return hasCollidedWithGround_; }
    engine::Tween spinTween() const { return spin_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCollisionEnter(engine::Collision& collision) override;
    // The landing itself (also for code that places a bundle on the floor directly).
    void LandOnGround();
    // Taken: no longer lying on the floor for anyone looking for cash.
    void LeaveFloor();
    // On its way to a place on a cash pile: no floor landing, no spin.
    void FlyToPile(CashPile* pile);
    // Arrived: lying on the pile, where it stays still.
    void LieOnPile();
    // The pile it belongs to; nullptr for a bundle lying loose.
    CashPile* Pile() const { return pile_.get(); }
    void Reflect(engine::Reflector& r) override;

private:
    friend class LooseCash;
    void JoinFloor();

    bool hasCollidedWithGround_ = false;
    bool taken_ = false;
    bool flying_ = false;  // to a pile, not lying yet
    int looseIndex_ = -1;  // place in the World's LooseCash while lying there
    engine::Ref<CashPile> pile_;
    engine::Tween spin_;
};
