/*
 * Start caches the collider through the virtual SetCollider, and the two physics handlers pass
 * each contact to whichever callback is assigned. EnterIfPlayerInside covers a player who is
 * already in the zone by calling the same enter callback directly.
 */
#include "floor/trigger_call_back.h"

#include "floor/game_manager.h"
#include "floor/player.h"
#include "platform/game_object.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/type_registry.h"

ENGINE_REGISTER_COMPONENT(TriggerCallBack);

engine::Collider* TriggerCallBack::Collider() const {
    if (engine::Collider* c = collider_.get()) return c;
    // Asked before the first frame (a zone that just became active): look now.
    return GetComponent<engine::Collider>();
}

void TriggerCallBack::SetCollider(engine::Collider* c) { collider_ = c; }

void TriggerCallBack::Start() { SetCollider(GetComponent<engine::Collider>()); }

void TriggerCallBack::EnterIfPlayerInside() {
    GameManager* gm = GameManager::Instance();
    ::Player* player = gm ? gm->Player() : nullptr;
    auto* body = player ? player->GetComponent<engine::CharacterController>() : nullptr;
    engine::Collider* own = Collider();
    // A zone that is switched off must not fire, so the collider has to be active and enabled.
    if (!body || !own || !m_onTriggerEnter || !own->isActiveAndEnabled()) return;
    // Nothing remembers that an entry was sent: a second call with the player still inside runs
    // the callback again.
    if (own->bounds().Intersects(body->bounds())) m_onTriggerEnter(*body);
}

void TriggerCallBack::OnTriggerEnter(engine::Collider& other) {
    if (m_onTriggerEnter) m_onTriggerEnter(other);
}

void TriggerCallBack::OnTriggerExit(engine::Collider& other) {
    if (m_onTriggerExit) m_onTriggerExit(other);
}
