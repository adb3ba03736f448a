// StaffIdlePlaces: where staff with nothing to do stand, set in the level
// scene off the walking lanes (never on a station's point), so that idle
// helpers and workers do not block the way of those at work. One per level;
// each place holds one member of staff at a time.
//
// A member of staff claims the free place nearest to it and keeps it until
// it releases it (when it takes an errand) or goes away; claiming again
// returns the place it already holds.
#pragma once
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"

class StaffIdlePlaces : public engine::Component {
    ENGINE_COMPONENT(StaffIdlePlaces)

    std::vector<engine::Vector3> places;  // world positions

    // The place `who` holds, else the free place nearest `from` (now held by
    // `who`); false when every place is held by others.
    bool Claim(const engine::Component* who, const engine::Vector3& from, engine::Vector3& place);
    void Release(const engine::Component* who);
    // The level's places, or null when its scene sets none.
    static StaffIdlePlaces* Find();

    void Reflect(engine::Reflector& r) override;

private:
    std::vector<engine::Ref<engine::Component>> holders_;  // per place; empty when free
};
