/*
 * Empties a player's stack into the basket and settles the resulting debt with the customers. The
 * trigger handler records the carrier in active_ and starts one Discard routine, which waits for a
 * stop, throws items one by one, and removes the entry when the carrier leaves. Discard raises
 * owed_ for cloth items, and Update lowers it through LetOffOne, so the two sides meet only in
 * that counter.
 */
#include "customers/waste_basket.h"

#include <cmath>

#include "customers/customer.h"
#include "customers/new_counter_producer.h"
#include "floor/collectable_item.h"
#include "floor/collector.h"
#include "floor/game_manager.h"
#include "floor/producer_manager.h"
#include "floor/template_object_manager.h"
#include "platform/physics/collider.h"
#include "platform/tween/tweens.h"
#include "platform/type_registry.h"

ENGINE_REGISTER_COMPONENT(WasteBasket);

namespace {

// Metres per second under which a carrier counts as standing still.
constexpr float kStillSpeed = 0.3f;

// The carrier a contact belongs to: the collider's object or one above it.
Collector* CarrierOf(engine::Collider& other) {
    for (engine::Transform* t = other.transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Collector>()) return c;
    return nullptr;
}

}  // namespace

void WasteBasket::Start() {
    TriggerCallBack::Start();
    // The handler can outlive the component, so it holds a reference it can test instead of a bare
    // this.
    engine::Ref<WasteBasket> self = this;
    m_onTriggerEnter = [self](engine::Collider& other) {
        if (!self) return;
        Collector* carrier = CarrierOf(other);
        // Holds keeps it to one routine per carrier: a second collider of the same player entering
        // the trigger would otherwise start another and double the throwing rate.
        if (!carrier || !carrier->IsPlayer() || self->Holds(*carrier)) return;
        self->active_.push_back(carrier);
        self->StartRoutine(self->Discard(carrier));
    };
}

// Settles at most one bundle per frame; the debt stays in owed_ until a customer who still waits
// is found.
void WasteBasket::Update() {
    // The owner of a thrown-away bundle may still be on its way to a pick-up queue.
    if (owed_ > 0 && LetOffOne()) --owed_;
}

bool WasteBasket::LetOffOne() {
    GameManager* gm = GameManager::Instance();
    ::ProducerManager* roster = gm ? gm->ProducerManager() : nullptr;
    if (!roster) return false;
    for (auto& counter : roster->NewCounterProducersList()) {
        NewCounterProducer* pick = counter.get();
        if (!pick) continue;
        auto& queue = pick->CustomersList();
        // Searches each queue from its end, but the counters in list order, so the first counter
        // with a waiting customer is used. A customer wanting 3 with 1 in hand goes down to 2; one
        // who already has everything is skipped, so the count never falls below what is in hand.
        for (auto it = queue.rbegin(); it != queue.rend(); ++it)
            if (Customer* c = it->get(); c && c->clothesCount > c->onHandCount) {
                c->clothesCount -= 1;
                return true;
            }
    }
    return false;
}

bool WasteBasket::Holds(const Collector& carrier) const {
    for (const auto& ref : active_)
        if (ref.get() == &carrier) return true;
    return false;
}

engine::Routine WasteBasket::Discard(engine::Ref<Collector> carrier) {
    engine::Collider* zone = Collider();
    auto inside = [&] { return carrier && zone && carrier->Reaches(zone->bounds()); };
    // A deliberate stop: the stay counts only while the carrier stands still, so walking across the pad
    // throws nothing away.
    engine::Vector3 last = carrier ? carrier->transform()->position() : engine::Vector3{};
    for (float held = 0; held < holdSeconds && inside();) {
        co_await engine::NextFrame{};
        // The carrier may have been destroyed during the wait, so it is tested again before its
        // transform is read.
        if (!carrier) break;
        const float dt = engine::Time::deltaTime();
        const engine::Vector3 now = carrier->transform()->position();
        const float moved = std::hypot(now.x - last.x, now.z - last.z);
        last = now;
        // The limit scales with the frame time: at 0.02 s a move of up to 0.006 counts as still.
        // One faster frame restarts the whole wait. Height is ignored.
        held = moved <= kStillSpeed * dt ? held + dt : 0.0f;
    }
    // From here on stillness no longer matters, only staying in the zone.
    while (inside()) {
        engine::GameObject* item = carrier->GiveUpTop();
        // Empty hands do not end the routine: items picked up while still in the zone are thrown
        // without a new wait.
        if (!item) {
            co_await engine::NextFrame{};
            continue;
        }
        ++discarded_;
        if (const auto* kind = item->GetComponent<CollectableItem>();
            kind && (kind->CollectableItemType() == ECollectableItemType::DirtyCloth ||
                     kind->CollectableItemType() == ECollectableItemType::CleanCloth))
            ++owed_;
        engine::Transform* tf = item->transform();
        GameManager* gm = GameManager::Instance();
        ::TemplateObjectManager* holder = gm ? gm->TemplateObjectManager() : nullptr;
        tf->SetParent(holder ? holder->transform() : nullptr, true);
        // Ends any tween still running on the item first, so that it does not compete with the
        // throw.
        engine::Tweens::Complete(tf);
        engine::Ref<engine::GameObject> gone = item;
        const engine::Vector3 to = mouth ? mouth->position() : transform()->position();
        throwMotionData.StartDo(tf, to).OnComplete([gone] {
            if (gone) engine::Destroy(gone.get());
        });
        co_await engine::Seconds{discardInterval};
    }
    // Without this Holds would keep refusing the carrier at its next visit. Entries of destroyed
    // carriers go too.
    std::erase_if(active_, [&](const engine::Ref<Collector>& r) { return !r || r.get() == carrier.get(); });
}

void WasteBasket::Reflect(engine::Reflector& r) {
    r.Field("holdSeconds", holdSeconds);
    r.Field("discardInterval", discardInterval);
    r.Field("throwMotionData", throwMotionData);
    r.Field("mouth", mouth);
}
