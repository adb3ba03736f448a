/*
 * Draws a flat random offset, x before z, so seeded sequences depend on that order.
 */
#include "floor/random_offset_data.h"

#include "platform/world.h"

engine::Vector3 RandomOffsetData::GetRamdomResult() const {
    float x = engine::Random::Range(miniOffsetX, maxOffsetX);
    float z = engine::Random::Range(miniOffsetZ, maxOffsetZ);
    return {x, 0.0f, z};
}
