// EventManager: the publish-subscribe bus of the game.
//
// Handlers register under an integer key, optionally tied to an owning scene
// object (never called once it is destroyed; removed at the key's next
// delivery); a handler bound to a component is likewise dropped with the
// component (event_handle.h). Delivery iterates over a copy of the key's list, so handlers may
// register and detach while an event is delivered; a throwing handler is
// logged and the others still run. Queued events are delivered at the bus's
// next per-frame step, optionally limited by frame time.
#pragma once
#include <concepts>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "flow/event_handle.h"
#include "flow/event_waiter.h"
#include "flow/i_event.h"
#include "foundation/component_singleton.h"
#include "platform/engine.h"

struct EventManagerData {
    bool m_objRelate = false;
    EventHandle m_handle;
    engine::Ref<engine::GameObject> m_gameObj;
};

struct EventData {
    EventData(int key, EventHandle handle) : m_key(key), m_handle(std::move(handle)) {}
    EventData(EEventType key, EventHandle handle) : m_key(static_cast<int>(key)), m_handle(std::move(handle)) {}
    int m_key = 0;
    EventHandle m_handle;
};

class EventManager : public ComponentSingleton<EventManager> {
    ENGINE_COMPONENT(EventManager)

    bool m_limitQueueProcesing = false;
    float m_queueProcessTime = 0;

    void Reflect(engine::Reflector& r) override {
        r.Field("m_limitQueueProcesing", m_limitQueueProcesing);
        r.Field("m_queueProcessTime", m_queueProcessTime);
    }

    bool AddListener(int key, EventHandle handle);
    bool AddListener(EEventType key, EventHandle handle) { return AddListener(static_cast<int>(key), std::move(handle)); }
    bool AddListener(int key, EventHandle handle, engine::GameObject* owner);
    bool AddListener(EEventType key, EventHandle handle, engine::GameObject* owner) {
        return AddListener(static_cast<int>(key), std::move(handle), owner);
    }
    bool DetachListener(int key, const EventHandle& handle);
    bool DetachListener(EEventType key, const EventHandle& handle) {
        return DetachListener(static_cast<int>(key), handle);
    }

    bool TriggerEvent(std::shared_ptr<IEvent> event);
    template <class E>
        requires std::derived_from<E, IEvent>
    bool TriggerEvent(E event) { return TriggerEvent(std::make_shared<E>(std::move(event))); }
    bool QueueEvent(std::shared_ptr<IEvent> event);
    template <class E>
        requires std::derived_from<E, IEvent>
    bool QueueEvent(E event) { return QueueEvent(std::make_shared<E>(std::move(event))); }

    // Waits over frames for the next event of the waiter's key; the waiter
    // ends Received, or OutOfTime after its wait time.
    engine::Routine WaitEvent(std::shared_ptr<EventWaiter> waiter);

    void Update() override;
    void OnDestroy() override;

    size_t ListenerCount(int key) const;
    size_t QueuedCount() const { return m_eventQueue.size(); }

private:
    std::map<int, std::vector<EventManagerData>> m_listenerTable;
    std::deque<std::shared_ptr<IEvent>> m_eventQueue;
    std::map<int, std::vector<std::shared_ptr<EventWaiter>>> m_evtWaiterMap;
};
