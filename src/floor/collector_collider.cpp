/*
 * Passes each contact of a carrier's trigger sensor on to the registered callbacks.
 */
#include "floor/collector_collider.h"

#include "platform/physics/collider.h"

ENGINE_REGISTER_COMPONENT(CollectorCollider);

engine::Collider* CollectorCollider::Collider() const {
    // Looked up while the cache is empty, so a caller that comes before Awake still gets the
    // collider.
    if (!collider_) collider_ = GetComponent<engine::Collider>();
    return collider_.get();
}

void CollectorCollider::Awake() {
    collider_ = GetComponent<engine::Collider>();
}

void CollectorCollider::OnTriggerEnter(engine::Collider& other) {
    if (collectAction.empty()) {
        engine::LogError(name() + "收集区回调为空");
        return;
    }
    // A callback may add callbacks; call the ones present at the contact.
    auto actions = collectAction;
    for (auto& action : actions)
        if (action) action(other);
}
