// WasteBasket: a bin on the floor that takes whatever a carrier holds. A
// carrier that stops in its box trigger for `holdSeconds` (standing still:
// walking across the pad resets the wait) then loses its top item every
// `discardInterval` seconds while it stays; the item hops into the basket
// and is destroyed.
// It is the way out when the hands are full of items that no station can
// take (every machine full on both sides): without it such a player could
// do nothing at all. It serves the player only (helpers walk past it), and
// every bundle thrown away is one a customer will never get back: the
// customer furthest back in a pick-up queue that still waits for clothes
// takes one fewer (and pays for one fewer), so no customer waits forever.
// Cash is never carried in the stack.
#pragma once
#include <vector>

#include "floor/put_motion_data.h"
#include "floor/trigger_call_back.h"
#include "platform/routine.h"

class Collector;

class WasteBasket : public TriggerCallBack {
    ENGINE_COMPONENT(WasteBasket)

    float holdSeconds = 0.6f;
    float discardInterval = 0.15f;
    PutMotionData throwMotionData;  // carrier -> the basket's mouth
    engine::Ref<engine::Transform> mouth;  // where items land (the basket's own place when unset)

    // Items thrown away since the scene started.
    long long DiscardedCount() const { return discarded_; }
    // Bundles thrown away that no waiting customer has been let off yet.
    int OwedCount() const { return owed_; }
    // Lets the customer furthest back in a pick-up queue that still waits
    // off one bundle; false when nobody waits.
    static bool LetOffOne();

    void Start() override;
    void Update() override;
    void Reflect(engine::Reflector& r) override;

private:
    engine::Routine Discard(engine::Ref<Collector> carrier);
    bool Holds(const Collector& carrier) const;

    long long discarded_ = 0;
    int owed_ = 0;
    std::vector<engine::Ref<Collector>> active_;  // carriers being emptied now
};
