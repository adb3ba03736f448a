// TouchEvent: a class-wide list of parameterless callbacks (press began,
// held, ended), each bound to the object that added it.
//
// A callback whose owner has died is skipped and dropped, so a listener that
// never got to remove itself (its World went away first) is never called.
// Raising works on a copy: a callback may add or remove listeners.
#pragma once
#include <functional>
#include <vector>

#include "platform/object.h"

class TouchEvent {
public:
    // `owner` must be alive; nullptr makes a listener that lives until removed.
    void Add(const engine::Object* owner, std::function<void()> callback);
    // Removes every callback `owner` added.
    void Remove(const engine::Object* owner);
    void Clear() { listeners_.clear(); }
    // Live listeners.
    int Count() const;
    void Invoke();

private:
    struct Listener {
        engine::RefBase owner;
        bool owned = false;
        std::function<void()> callback;
    };
    bool Alive(const Listener& l) const { return !l.owned || l.owner.GetObject() != nullptr; }
    std::vector<Listener> listeners_;
};
