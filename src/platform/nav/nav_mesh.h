// A built navmesh with the queries the game and the crowd need.
//
// Build() replaces the mesh (the old one stays if the new build fails) and
// bumps `version()` so that crowds bound to it re-seat their agents. All
// queries work in world space; "nearest" searches a box of `halfExtents`
// around the point and finds nothing outside it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "DetourNavMesh.h"       // dtPolyRef
#include "DetourNavMeshQuery.h"  // dtQueryFilter
#include "platform/nav/nav_mesh_builder.h"

namespace engine {

enum class NavPathStatus {
    Complete,  // ends at the requested point (snapped to the mesh)
    Partial,   // the point cannot be reached; ends at the closest reachable place
    Invalid,   // no mesh, or a point is not near the mesh
};

struct NavMeshHit {
    bool hit = false;
    Vector3 position;  // nearest point on the mesh
    dtPolyRef polygon = 0;
    float distance = 0.0f;  // from the query point to `position`
};

class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Logs a line naming the reason when the build fails.
    NavBuildStatus Build(const NavGeometry& geometry, const NavBuildSettings& settings = {});
    // Takes a finished build (BuildNavMesh, perhaps run on another thread) as Build would.
    NavBuildStatus Adopt(NavBuildOutput out, const NavBuildSettings& settings);
    void Clear();

    bool valid() const { return mesh_ != nullptr; }
    uint32_t version() const { return version_; }
    const NavBuildSettings& settings() const { return settings_; }
    int polygonCount() const { return polygonCount_; }
    int tileCount() const { return tileCount_; }
    const std::string& lastError() const { return lastError_; }

    NavMeshHit SamplePosition(const Vector3& point, const Vector3& halfExtents) const;
    // Corner points from `from` to the path's end, both included.
    NavPathStatus CalculatePath(const Vector3& from, const Vector3& to, std::vector<Vector3>& corners,
                                const Vector3& halfExtents = {2, 4, 2}) const;

    dtNavMesh* detour() const { return mesh_.get(); }
    const dtQueryFilter& filter() const { return filter_; }

private:
    NavMeshHit Sample(const Vector3& point, const Vector3& halfExtents) const;

    DtNavMeshPtr mesh_;
    dtNavMeshQuery* query_ = nullptr;
    dtQueryFilter filter_;
    NavBuildSettings settings_;
    uint32_t version_ = 0;
    int polygonCount_ = 0;
    int tileCount_ = 0;
    std::string lastError_;
    // Recent samples, good for the mesh version they were taken on: agents are sent to the same
    // few places again and again, and a wide search box makes a sample dear.
    struct Memo {
        uint32_t version = 0;  // no mesh has version 0
        float key[6] = {};     // point and half extents, compared bit for bit
        NavMeshHit hit;
    };
    static constexpr int kSamples = 32;
    mutable Memo samples_[kSamples];
};

}  // namespace engine
