// PhysicsWorld, queries: overlap and ray tests against the grid of tight bounds.
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/overlap.h"
#include "platform/physics/penetration.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/physics_world_detail.h"
#include "platform/transform.h"

namespace engine {

using namespace physics_world_detail;

// Appends to `out` without clearing it. The grid narrows the search to boxes touching the sphere's
// bounds, then the exact overlap test decides; triggers are reported too.
void PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask, std::vector<Collider*>& out) {
    if (!stepping_) SyncTransforms();
    SphereShape sphere{center, std::fabs(radius)};
    Shape s = Shape::Of(sphere);
    candidates_.clear();
    const Bounds area = ShapeBounds(sphere);
    const Vector3 amn = area.min(), amx = area.max();
    grid_.Query(area, candidates_);
    // The grid returns proxies in cell order, which depends on past moves; sorting by entry index
    // keeps that out of the result.
    std::sort(candidates_.begin(), candidates_.end(), [&](int x, int y) { return proxyEntry_[x] < proxyEntry_[y]; });
    for (int proxy : candidates_) {
        const Entry& e = entries_[proxyEntry_[proxy]];
        // A stale box covers every turn of its shape, so touching it proves little. `e` is a
        // reference, so the second test reads the bounds MakeExact refreshed.
        if (e.stale) {
            MakeExact(proxyEntry_[proxy]);
            if (!Touches(e, amn, amx)) continue;
        }
        if (!((static_cast<unsigned>(layerMask) >> e.object->layer()) & 1u)) continue;
        if (Overlaps(s, e.shape)) out.push_back(e.collider);
    }
}

// Walks the entries in index order, not the grid. On a miss it returns false and leaves `hit`
// unwritten.
bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, int layerMask, bool includeTriggers, RaycastHit* hit) {
    if (!stepping_) SyncTransforms();
    Vector3 dir = ray.direction.normalized();
    if (dir.sqrMagnitude() == 0.0f) return false;
    bool found = false;
    RaycastHit best;
    // The best distance doubles as the search limit: with a maximum of 100, a hit at 12 rules out
    // later boxes that begin beyond 12.
    best.distance = maxDistance;
    for (int index = 0; index < static_cast<int>(entries_.size()); ++index) {
        const Entry& e = entries_[index];
        if (!e.collider || (e.trigger && !includeTriggers)) continue;
        if (!((static_cast<unsigned>(layerMask) >> e.object->layer()) & 1u)) continue;
        if (!RayHitsBounds(ray.origin, dir, e.bounds, best.distance)) continue;
        if (e.stale) {
            MakeExact(index);
            if (!RayHitsBounds(ray.origin, dir, e.bounds, best.distance)) continue;
        }
        RaycastHit h;
        // `!found` lets a first hit at exactly maxDistance count; afterwards only a strictly
        // nearer one wins, so the lower index keeps a tie.
        if (engine::Raycast(Ray{ray.origin, dir}, e.shape, best.distance, &h) && (!found || h.distance < best.distance)) {
            best = h;
            best.collider = e.collider;
            found = true;
        }
    }
    if (found && hit) *hit = best;
    return found;
}

}  // namespace engine
