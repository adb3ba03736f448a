// PhysicsWorld, pair candidates: the fat boxes, their grid and the candidate edges (see
// physics_world.h, "Pair candidates"); the sync that keeps them up to date.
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

void PhysicsWorld::Refit(int index, const Vector3& motion, bool keep) {
    Entry& e = entries_[index];
    const float skin = FitSkin();
    // Margins: none for colliders without a body or controller (they rarely move); for the others up to
    // kFatMargin, less across thin sides, so a bundle lying on the floor keeps clear of the floor.
    Vector3 margin{};
    if (e.actor)
        for (int a = 0; a < 3; ++a) margin[a] = std::min(kFatMargin, 0.5f * e.bounds.extents[a]);
    const Vector3 oldMn = e.fatMn, oldMx = e.fatMx;
    Bounds fat;
    // Far from the origin the rounding of the corners may eat a small margin: grow it until the bounds
    // with their skin fit (the candidate lists rely on that). NaN bounds never fit, nor touch anything.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const float extra = attempt == 0 ? 0.0f : kFatMargin * static_cast<float>(1 << (2 * attempt - 2));
        Vector3 lo, hi;
        for (int a = 0; a < 3; ++a) {
            const float grow = e.bounds.extents[a] + (skin + margin[a] + extra);
            lo[a] = e.bounds.center[a] - grow;
            hi[a] = e.bounds.center[a] + grow;
            const float d = motion[a] * kFatStretch;
            if (!std::isfinite(d)) continue;
            if (d > 0.0f) hi[a] += d;
            else lo[a] += d;
        }
        if (keep) {
            // Turning in place: the box grows to cover the whole turn instead of following it.
            lo = Vector3::Min(lo, oldMn);
            hi = Vector3::Max(hi, oldMx);
        }
        fat.SetMinMax(lo, hi);
        e.fatMn = fat.min();
        e.fatMx = fat.max();
        if (FatHolds(e, skin)) break;
    }
    fatGrid_.Move(e.fatProxy, fat);
    // The pairs on edges that stay keep their answer; a pair whose edge goes has ended (the fat boxes
    // part, so the bounds do), which the next pairing reports unless a new edge brings it back.
    keptScratch_.clear();
    for (const Edge& edge : edges_[index])
        if (edge.kind != PairKind::None) {
            keptScratch_.push_back(edge);
            keptKind_[edge.other] = 1 + static_cast<std::uint8_t>(edge.kind);
        }
    ClearEdges(index);
    refitScratch_.clear();
    fatGrid_.Query(fat, refitScratch_);
    for (int proxy : refitScratch_) {
        const int j = fatEntry_[proxy];
        if (j == index || j < 0) continue;
        AddEdge(index, j);
        if (keptKind_[j]) {
            SetPairKind(index, static_cast<int>(edges_[index].size()) - 1,
                        static_cast<PairKind>(keptKind_[j] - 1));
            keptKind_[j] = 0;
        }
    }
    for (const Edge& edge : keptScratch_) {
        if (!keptKind_[edge.other]) continue;
        keptKind_[edge.other] = 0;
        --pairCount_;
        NotePair(index, edge.other, edge.kind);
    }
}

void PhysicsWorld::AddEdge(int a, int b) {
    const bool never = NeverPair(entries_[a], entries_[b]);
    edges_[a].push_back(Edge{b, static_cast<int>(edges_[b].size()), PairKind::None, never});
    edges_[b].push_back(Edge{a, static_cast<int>(edges_[a].size()) - 1, PairKind::None, never});
}

void PhysicsWorld::RenewNever(int index) {
    for (Edge& edge : edges_[index]) {
        edge.never = NeverPair(entries_[index], entries_[edge.other]);
        edges_[edge.other][edge.back].never = edge.never;
    }
}

void PhysicsWorld::DropEdge(int a, int k) {
    std::vector<Edge>& list = edges_[a];
    const int last = static_cast<int>(list.size()) - 1;
    if (k != last) {
        list[k] = list[last];
        edges_[list[k].other][list[k].back].back = k;
    }
    list.pop_back();
}

void PhysicsWorld::NotePair(int a, int b, PairKind before) {
    changes_.push_back(PairChange{std::min(a, b), std::max(a, b), before});
}

void PhysicsWorld::SetPairKind(int index, int k, PairKind kind) {
    Edge& edge = edges_[index][k];
    edge.kind = kind;
    edges_[edge.other][edge.back].kind = kind;
}

PhysicsWorld::PairKind PhysicsWorld::KindOf(int a, int b) const {
    const bool fromA = edges_[a].size() <= edges_[b].size();
    for (const Edge& edge : edges_[fromA ? a : b])
        if (edge.other == (fromA ? b : a)) return edge.kind;
    return PairKind::None;
}

void PhysicsWorld::ClearEdges(int index) {
    std::vector<Edge>& list = edges_[index];
    while (!list.empty()) {
        const Edge e = list.back();
        DropEdge(e.other, e.back);
        list.pop_back();
    }
}

void PhysicsWorld::SyncTransforms() { Sync(false); }

void PhysicsWorld::SetSolid(int index, bool solid) {
    auto at = std::lower_bound(solids_.begin(), solids_.end(), index);
    const bool listed = at != solids_.end() && *at == index;
    if (solid && !listed) solids_.insert(at, index);
    else if (!solid && listed) solids_.erase(at);
}

void PhysicsWorld::Sync(bool solidsOnly) {
    if (solidsOnly) {
        // A few of many. In entry order; a Refresh may take only the one at hand off the list.
        for (size_t k = 0; k < solids_.size();) {
            const int i = solids_[k];
            float key[8];
            const int change = ChangeOf(entries_[i], key);
            if (change != 0 && !(change == 1 && TryTurn(i))) Refresh(i, key);
            if (k < solids_.size() && solids_[k] == i) ++k;
        }
        return;
    }
    // Every collider's transform and settings are read each step, and those objects lie all over the
    // heap: ask for them a few entries ahead so the reads do not wait on memory one by one.
    constexpr int kAhead = 6;
    const int n = static_cast<int>(entries_.size());
    for (int i = 0; i < n; ++i) {
        if (i + 2 * kAhead < n) {
            const char* far = reinterpret_cast<const char*>(&entries_[i + 2 * kAhead]);
            __builtin_prefetch(far);
            __builtin_prefetch(far + 64);
        }
        if (i + kAhead < n) {
            const Entry& f = entries_[i + kAhead];
            if (f.collider) {
                // The change test reads the collider's table pointer and its settings past the
                // component's own fields, and the transform's local pose and parent.
                const char* c = reinterpret_cast<const char*>(f.collider);
                const char* t = reinterpret_cast<const char*>(f.transform);
                __builtin_prefetch(c);
                __builtin_prefetch(c + sizeof(Component));
                __builtin_prefetch(c + sizeof(Component) + 40);
                __builtin_prefetch(t + sizeof(Component));
                __builtin_prefetch(t + sizeof(Component) + 44);
                if (f.body >= 0 && bodies_[f.body].rb)
                    __builtin_prefetch(reinterpret_cast<const char*>(bodies_[f.body].rb) + sizeof(Component) + 36);
            }
        }
        Entry& e = entries_[i];
        if (!e.collider) continue;
        float key[8];
        const int change = ChangeOf(e, key);
        if (change == 0 || (change == 1 && TryTurn(i))) continue;
        Refresh(i, key);
    }
}

}  // namespace engine
