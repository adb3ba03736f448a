// CollectorCollider: a carrier's trigger sensor. Every collider entering it
// is passed to each callback of collectAction; with no callback the contact is
// reported as an error and ignored. Its collider's bounds are the carrier's reach.
#pragma once
#include <functional>
#include <vector>

#include "platform/engine.h"

class CollectorCollider : public engine::Component {
    ENGINE_COMPONENT(CollectorCollider)

    std::vector<std::function<void(engine::Collider&)>> collectAction;

    // The sensor's own collider (found before the first frame, or at first use).
    engine::Collider* Collider() const;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    mutable engine::Ref<engine::Collider> collider_;
};
