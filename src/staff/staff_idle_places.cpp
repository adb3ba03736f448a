/*
 * Hands out the level's standing places to idle staff. Claim settles a repeat claim and the search
 * for the nearest free place in one pass, and Release empties the slot again; holders_ runs
 * parallel to places by index.
 */
#include "staff/staff_idle_places.h"

#include <limits>

#include "platform/engine.h"
#include "platform/reflect.h"
#include "platform/type_registry.h"

ENGINE_REGISTER_COMPONENT(StaffIdlePlaces);

bool StaffIdlePlaces::Claim(const engine::Component* who, const engine::Vector3& from, engine::Vector3& place) {
    // One slot per place must exist before the loop indexes holders_.
    holders_.resize(places.size());
    int best = -1;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < places.size(); ++i) {
        const engine::Component* holder = holders_[i].get();
        // A place already held wins even when a nearer one is free.
        if (holder == who) {
            place = places[i];
            return true;
        }
        const engine::Vector3 d = places[i] - from;
        // Height is left out: 3 along x and 4 along z count as 5, whatever y is.
        if (float distance = engine::Vector3{d.x, 0, d.z}.magnitude(); !holder && distance < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    if (best < 0) return false;
    holders_[static_cast<size_t>(best)] = const_cast<engine::Component*>(who);
    place = places[static_cast<size_t>(best)];
    return true;
}

void StaffIdlePlaces::Release(const engine::Component* who) {
    for (auto& holder : holders_)
        if (holder.get() == who) holder = nullptr;
}

StaffIdlePlaces* StaffIdlePlaces::Find() { return engine::FindObjectOfType<StaffIdlePlaces>(); }

void StaffIdlePlaces::Reflect(engine::Reflector& r) { r.Field("places", places); }
