/*
 * Keeps one built mesh and one Detour query bound to it, and answers nearest-point and path
 * requests from them. A finished build enters through Adopt, which swaps the mesh only after the
 * query has accepted it. SamplePosition snaps points to the mesh through a small memo, and
 * CalculatePath snaps both its ends the same way before searching. Const queries still write the
 * memo and the query's search nodes, so calls on one NavMesh must not overlap.
 */
#include "platform/nav/nav_mesh.h"

#include <cmath>
#include <cstring>

#include <fmt/format.h>

#include "platform/log.h"

namespace engine {

namespace {
constexpr int kQueryNodes = 4096;
constexpr int kMaxPathPolys = 256;
constexpr int kMaxCorners = 256;
}  // namespace

NavMesh::NavMesh() : query_(dtAllocNavMeshQuery()) {
    // Detour passes a polygon that shares at least one flag with the include mask, so a polygon
    // with no flags at all stays closed to queries.
    filter_.setIncludeFlags(0xffff);
    filter_.setExcludeFlags(0);
}

NavMesh::~NavMesh() { dtFreeNavMeshQuery(query_); }

NavBuildStatus NavMesh::Build(const NavGeometry& geometry, const NavBuildSettings& settings) {
    return Adopt(BuildNavMesh(geometry, settings), settings);
}

NavBuildStatus NavMesh::Adopt(NavBuildOutput out, const NavBuildSettings& settings) {
    for (const std::string& line : out.recastErrors) LogError("Navmesh build: " + line);
    if (out.status != NavBuildStatus::Ok) {
        lastError_ = out.message;
        LogError(fmt::format("Navmesh build failed ({}): {}", NavBuildStatusName(out.status), out.message));
        return out.status;
    }
    // The query is tried on the new mesh while the old one is still owned, since init can fail and
    // the old mesh must then go on serving.
    if (!query_ || dtStatusFailed(query_->init(out.mesh.get(), kQueryNodes))) {
        lastError_ = "could not initialise the navmesh query";
        LogError("Navmesh build failed (Failed): could not initialise the navmesh query");
        // Binds the query back to the old mesh, because `out.mesh` is freed on return.
        if (mesh_) query_->init(mesh_.get(), kQueryNodes);
        return NavBuildStatus::Failed;
    }
    mesh_ = std::move(out.mesh);
    settings_ = settings;
    polygonCount_ = out.polygonCount;
    tileCount_ = out.tileCount;
    lastError_.clear();
    ++version_;
    return NavBuildStatus::Ok;
}

void NavMesh::Clear() {
    if (!mesh_) return;
    // The query still points at the freed mesh from here on, so each query must test mesh_ first.
    mesh_.reset();
    polygonCount_ = 0;
    tileCount_ = 0;
    ++version_;
}

NavMeshHit NavMesh::SamplePosition(const Vector3& point, const Vector3& halfExtents) const {
    if (!mesh_) return {};
    const float key[6] = {point.x, point.y, point.z, halfExtents.x, halfExtents.y, halfExtents.z};
    uint32_t h = 2166136261u;
    for (const float f : key) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        h = (h ^ bits) * 16777619u;
    }
    // The fold mixes high bits of the hash into the slot number. Two keys sharing a slot only
    // replace each other, as the whole key is compared. Misses are remembered too.
    Memo& memo = samples_[(h ^ (h >> 16)) % kSamples];
    if (memo.version != version_ || std::memcmp(memo.key, key, sizeof key) != 0) {
        memo.hit = Sample(point, halfExtents);
        memo.version = version_;
        std::memcpy(memo.key, key, sizeof key);
    }
    return memo.hit;
}

NavMeshHit NavMesh::Sample(const Vector3& point, const Vector3& halfExtents) const {
    NavMeshHit hit;
    const float p[3] = {point.x, point.y, point.z};
    const float ext[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    float nearest[3] = {0, 0, 0};
    dtPolyRef ref = 0;
    // Detour reports success with a zero ref when the box holds no polygon.
    if (dtStatusFailed(query_->findNearestPoly(p, ext, &filter_, &ref, nearest)) || ref == 0) return hit;
    // Detour may answer with a point of a polygon that only grazes the box; we keep to the box.
    for (int i = 0; i < 3; ++i)
        if (std::fabs(nearest[i] - p[i]) > ext[i] + 1e-4f) return hit;
    hit.hit = true;
    hit.polygon = ref;
    hit.position = {nearest[0], nearest[1], nearest[2]};
    hit.distance = Vector3::Distance(point, hit.position);
    return hit;
}

NavPathStatus NavMesh::CalculatePath(const Vector3& from, const Vector3& to, std::vector<Vector3>& corners,
                                     const Vector3& halfExtents) const {
    corners.clear();
    const NavMeshHit a = SamplePosition(from, halfExtents);
    const NavMeshHit b = SamplePosition(to, halfExtents);
    if (!a.hit || !b.hit) return NavPathStatus::Invalid;
    const float sp[3] = {a.position.x, a.position.y, a.position.z};
    float ep[3] = {b.position.x, b.position.y, b.position.z};
    dtPolyRef path[kMaxPathPolys];
    int npath = 0;
    const dtStatus st = query_->findPath(a.polygon, b.polygon, sp, ep, &filter_, path, &npath, kMaxPathPolys);
    if (dtStatusFailed(st) || npath == 0) return NavPathStatus::Invalid;
    // When the goal cannot be reached, or the path outgrows its buffer, the last polygon is not
    // the goal's. The end point is then moved onto that last polygon.
    const bool partial = path[npath - 1] != b.polygon;
    if (partial) query_->closestPointOnPoly(path[npath - 1], ep, ep, nullptr);
    float straight[kMaxCorners * 3];
    int nstraight = 0;
    if (dtStatusFailed(query_->findStraightPath(sp, ep, path, npath, straight, nullptr, nullptr, &nstraight, kMaxCorners)))
        return NavPathStatus::Invalid;
    for (int i = 0; i < nstraight; ++i) corners.push_back({straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]});
    return partial || dtStatusDetail(st, DT_PARTIAL_RESULT) ? NavPathStatus::Partial : NavPathStatus::Complete;
}

}  // namespace engine
