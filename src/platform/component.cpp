/*
 * Ties a component to its owning GameObject and to the current World, which runs its routines and
 * delayed calls. Enabling works on the flags awoken_, enableCalled_ and started_, which
 * GameObject's activation code also uses, so OnEnable and OnDisable stay paired whichever side
 * makes the change.
 */
#include "platform/component.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/world.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

int Component::AssignTypeSlot() const {
    static std::mutex mu;
    static std::unordered_map<std::type_index, int> slots;
    const std::lock_guard<std::mutex> lock(mu);
    // typeid(*this) names the most derived class, and the map's size before insertion becomes its
    // number: the first class asked gets 0, the second 1. A class already present keeps its
    // number, as try_emplace then inserts nothing.
    typeSlot_ = slots.try_emplace(std::type_index(typeid(*this)), static_cast<int>(slots.size())).first->second;
    return typeSlot_;
}

Transform* Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view t) const { return gameObject_->CompareTag(t); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::setEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // Before Awake, or on an inactive object, just the flag changes; ActivateTree reads it later
    // and calls OnEnable then.
    if (!gameObject_ || !gameObject_->activeInHierarchy() || !awoken_) return;
    if (value) {
        if (!enableCalled_) {
            enableCalled_ = true;
            OnEnable();
            if (!started_) World::Current()->QueueStart(this);
        }
    } else if (enableCalled_) {
        enableCalled_ = false;
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!gameObject_ || !gameObject_->activeInHierarchy()) {
        LogError(std::string("Routine couldn't be started because the game object '") +
                 (gameObject_ ? gameObject_->name() : std::string("?")) + "' is inactive (" + TypeName() + ")");
        return {};
    }
    return World::Current()->StartRoutine(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle& handle) {
    World::Current()->StopRoutine(handle);
    handle.Reset();
}

void Component::StopAllRoutines() { World::Current()->StopRoutinesOf(this); }

void Component::Invoke(std::function<void()> fn, float delay) { World::Current()->AddInvoke(this, std::move(fn), delay); }

void Component::CancelInvoke() { World::Current()->CancelInvokes(this); }

}  // namespace engine
