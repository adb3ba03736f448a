// EventHandle: a handler of the bus with an identity, so that a handler can
// be detached again. Handles made from the same member function of the same
// object are equal; a handle made from a callable is equal to its copies.
// A handle bound to an engine object (a component) lives as long as it: once
// the component is destroyed, even alone on a living object, the handle is
// Expired, is never called again and the bus drops it.
#pragma once
#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <type_traits>

#include "flow/i_event.h"
#include "platform/object.h"  // Ref: the life of a bound component

class EventHandle {
public:
    EventHandle() = default;
    template <class F>
        requires(std::is_invocable_r_v<bool, F&, IEvent&> && !std::is_same_v<std::decay_t<F>, EventHandle>)
    EventHandle(F fn) : m_fn(std::move(fn)), m_id(NextId()) {}

    template <class T> static EventHandle Bind(T* target, bool (T::*method)(IEvent&)) {
        EventHandle h;
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            engine::Ref<T> life(target);
            h.m_life = life;
            h.m_bound = true;
            h.m_fn = [life, method](IEvent& e) {
                T* alive = life.get();
                return alive != nullptr && (alive->*method)(e);
            };
        } else {
            h.m_fn = [target, method](IEvent& e) { return (target->*method)(e); };
        }
        h.m_target = target;
        static_assert(sizeof(method) <= sizeof(h.m_method), "member function pointer too large");
        std::memcpy(h.m_method.data(), &method, sizeof(method));
        return h;
    }

    explicit operator bool() const { return static_cast<bool>(m_fn); }
    // Bound to an engine object that has been destroyed.
    bool Expired() const { return m_bound && m_life.GetObject() == nullptr; }
    bool operator()(IEvent& e) const { return m_fn(e); }
    bool operator==(const EventHandle& o) const {
        if (!m_fn || !o.m_fn) return false;
        if (m_id || o.m_id) return m_id == o.m_id;
        return m_target == o.m_target && m_method == o.m_method;
    }

private:
    static unsigned long long NextId() {
        static std::atomic<unsigned long long> next{1};
        return next++;
    }
    std::function<bool(IEvent&)> m_fn;
    unsigned long long m_id = 0;  // callables
    const void* m_target = nullptr;
    engine::RefBase m_life;  // the bound engine object, when m_bound
    bool m_bound = false;
    std::array<unsigned char, 2 * sizeof(void*)> m_method{};  // bound member functions
};
