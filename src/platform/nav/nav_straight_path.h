// The straight path through a corridor of polygons (Detour's string pulling,
// as dtNavMeshQuery::findStraightPath with no portal crossings asked for), for
// a crowd that asks it of every walking agent every step: the portals of the
// mesh and each agent's clamped end are remembered, the results are the same
// to the bit. Bound to one mesh; Reset() when it is replaced.
#pragma once
#include <cstdint>
#include <unordered_map>

#include "DetourNavMesh.h"
#include "DetourNavMeshQuery.h"

namespace engine {

class NavStraightPath {
public:
    // The end clamped onto the corridor's last polygon, kept by the caller per agent.
    struct End {
        uint32_t mesh = 0;  // the Reset it was clamped after
        dtPolyRef poly = 0;
        float target[3] = {};
        float clamped[3] = {};
    };

    void Reset(const dtNavMesh* mesh, const dtNavMeshQuery* query);
    dtStatus Find(const float* start, const float* end, const dtPolyRef* path, int pathSize, float* straightPath,
                  unsigned char* straightPathFlags, dtPolyRef* straightPathRefs, int* straightPathCount,
                  int maxStraightPath, End& clampedEnd);

private:
    struct Portal {
        float left[3], right[3];
    };
    bool PortalPoints(dtPolyRef from, dtPolyRef to, float* left, float* right);

    const dtNavMesh* mesh_ = nullptr;
    const dtNavMeshQuery* query_ = nullptr;
    std::unordered_map<uint64_t, Portal> portals_;
    uint32_t resets_ = 0;
};

}  // namespace engine
