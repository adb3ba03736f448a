// One pending wait for the next event of a key (see EventManager::WaitEvent).
#pragma once
#include <memory>

#include "flow/i_event.h"

enum class EEventWaiterState { Waiting = 0, Received = 1, OutOfTime = 2 };

class EventWaiter {
public:
    static constexpr float m_defaultWaitTime = 10.0f;
    explicit EventWaiter(int key) : m_eventKey(key), m_waitTime(m_defaultWaitTime) {}
    EventWaiter(int key, float waitTime) : m_eventKey(key), m_waitTime(waitTime) {}

    int m_eventKey = 0;
    float m_waitTime = m_defaultWaitTime;  // 0 or less: no time-out
    std::shared_ptr<IEvent> m_event;
    EEventWaiterState m_state = EEventWaiterState::Waiting;
};
