// TriggerCallBack: relays trigger contacts of its own collider to two
// assignable callbacks. An empty slot ignores the contact. Items, producer
// areas, counter areas and zones derive from it; stations use plain ones.
#pragma once
#include <functional>

#include "platform/component.h"
#include "platform/object.h"

namespace engine {
class Collider;
}

class TriggerCallBack : public engine::Component {
    ENGINE_COMPONENT(TriggerCallBack)

    // Single-valued: assigning replaces an earlier callback.
    std::function<void(engine::Collider&)> m_onTriggerEnter;
    std::function<void(engine::Collider&)> m_onTriggerExit;

    // The component's own collider (found before the first frame).
    engine::Collider* Collider() const;

    // Before the first frame: finds the own collider. Subclasses extend it.
    void Start() override;
    // A zone that gets its callback (or is switched on) while the player
    // already stands in it sees no entry: this sends it. Nothing happens
    // when the player is outside or there is no enter callback.
    void EnterIfPlayerInside();
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    virtual void SetCollider(engine::Collider* c);

private:
    engine::Ref<engine::Collider> collider_;
};
