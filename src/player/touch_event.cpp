/*
 * Keeps listeners in the order they were added and drops those with dead owners at the next
 * Invoke.
 */
#include "player/touch_event.h"

#include <algorithm>

void TouchEvent::Add(const engine::Object* owner, std::function<void()> callback) {
    if (!callback) return;
    Listener l;
    l.owner.Set(owner);
    l.owned = owner != nullptr;
    l.callback = std::move(callback);
    listeners_.push_back(std::move(l));
}

void TouchEvent::Remove(const engine::Object* owner) {
    if (!owner) return;
    const engine::Handle h = owner->handle();
    // The owned test keeps ownerless listeners out of the handle comparison; only Clear drops
    // them.
    std::erase_if(listeners_, [&](const Listener& l) { return l.owned && l.owner.handle() == h; });
}

int TouchEvent::Count() const {
    return static_cast<int>(std::count_if(listeners_.begin(), listeners_.end(), [this](const Listener& l) { return Alive(l); }));
}

void TouchEvent::Invoke() {
    std::erase_if(listeners_, [this](const Listener& l) { return !Alive(l); });
    const std::vector<Listener> copy = listeners_;
    // Alive is tested again because an earlier callback may have destroyed a later owner.
    for (const Listener& l : copy)
        if (Alive(l)) l.callback();
}
