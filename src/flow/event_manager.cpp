/*
 * Delivers events by integer key to registered handlers and to routines waiting for that key.
 * TriggerEvent delivers at once; QueueEvent only stores the event, and Update later passes it
 * through the same TriggerEvent. A listener stays registered until it is detached or found dead,
 * while a waiter is served by one event and then leaves its map.
 */
#include "flow/event_manager.h"

#include "foundation/debugger.h"

ENGINE_REGISTER_COMPONENT(EventManager);

namespace {

// A listener whose owning object or bound component is gone: never called, dropped.
bool Dead(const EventManagerData& d) { return (d.m_objRelate && !d.m_gameObj) || d.m_handle.Expired(); }

}  // namespace

bool EventManager::AddListener(int key, EventHandle handle) {
    if (!handle) {
        KX::Debugger::LogWarning("[Korvo] AddListener failed due to no listener or event key specified.");
        return false;
    }
    // Nothing checks for duplicates: a handle added twice is called twice per event, and
    // DetachListener removes one entry at a time.
    m_listenerTable[key].push_back(EventManagerData{false, std::move(handle), {}});
    return true;
}

bool EventManager::AddListener(int key, EventHandle handle, engine::GameObject* owner) {
    if (!handle) {
        KX::Debugger::LogWarning("AddListener failed due to no listener or event key specified.");
        return false;
    }
    // The true flag makes Dead test the owner; without it an empty owner reference just means the
    // listener has none.
    m_listenerTable[key].push_back(EventManagerData{true, std::move(handle), owner});
    return true;
}

bool EventManager::DetachListener(int key, const EventHandle& handle) {
    auto it = m_listenerTable.find(key);
    if (it == m_listenerTable.end()) return false;
    auto& list = it->second;
    for (auto r = list.begin(); r != list.end(); ++r)
        if (r->m_handle == handle) {
            list.erase(r);
            break;
        }
    return true;
}

bool EventManager::TriggerEvent(std::shared_ptr<IEvent> event) {
    if (!event) return false;
    int key = event->GetKey();
    bool result = false;
    auto it = m_listenerTable.find(key);
    if (it != m_listenerTable.end()) {
        std::vector<EventManagerData> copy = it->second;
        for (auto& reg : copy) {
            if (!reg.m_handle) continue;
            // Tested right before the call, since an earlier handler in this loop may have
            // destroyed the owner. A handler detached meanwhile is still in the copy and still
            // gets this event.
            if (Dead(reg)) continue;
            try {
                reg.m_handle(*event);
            } catch (const std::exception& e) {
                KX::Debugger::LogError("Exception in EventTrigger: {0}", KX::Debugger::ExceptionFullText(e));
            } catch (...) {
                KX::Debugger::LogError("Exception in EventTrigger: {0}", std::string("unknown exception"));
            }
        }
        // Handlers may have changed the table: look the list up again.
        auto live = m_listenerTable.find(key);
        if (live != m_listenerTable.end()) {
            auto& list = live->second;
            std::erase_if(list, Dead);
        }
        // True means the key has a list, even an empty one; waiters do not count.
        result = true;
    }
    auto w = m_evtWaiterMap.find(key);
    if (w != m_evtWaiterMap.end()) {
        auto waiters = std::move(w->second);
        m_evtWaiterMap.erase(w);
        for (auto& waiter : waiters) waiter->m_event = event;
    }
    return result;
}

bool EventManager::QueueEvent(std::shared_ptr<IEvent> event) {
    m_eventQueue.push_back(std::move(event));
    return true;
}

void EventManager::Update() {
    float counter = 0;
    while (!m_eventQueue.empty()) {
        // Each event adds one frame time. With a limit of 0.03 and a frame of 0.016, two events go
        // out (at 0 and 0.016) and the loop stops at 0.032.
        if (m_limitQueueProcesing && counter > m_queueProcessTime) break;
        auto e = m_eventQueue.front();
        m_eventQueue.pop_front();
        TriggerEvent(e);
        if (m_limitQueueProcesing) counter += engine::Time::deltaTime();
    }
}

engine::Routine EventManager::WaitEvent(std::shared_ptr<EventWaiter> waiter) {
    m_evtWaiterMap[waiter->m_eventKey].push_back(waiter);
    float waitTime = waiter->m_waitTime;
    float start = engine::Time::time();
    while (true) {
        // Checked before the time-out, so an event that arrives just as the time runs out still
        // counts as received.
        if (waiter->m_event) {
            waiter->m_state = EEventWaiterState::Received;
            co_return;
        }
        if (waiter->m_waitTime > 0 && engine::Time::time() - start > waitTime) {
            waiter->m_state = EEventWaiterState::OutOfTime;
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

void EventManager::OnDestroy() {
    m_listenerTable.clear();
    m_eventQueue.clear();
}

size_t EventManager::ListenerCount(int key) const {
    auto it = m_listenerTable.find(key);
    return it == m_listenerTable.end() ? 0 : it->second.size();
}
