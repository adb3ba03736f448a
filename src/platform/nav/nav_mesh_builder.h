// Recast pipeline from NavGeometry to Detour tile data.
//
// One tile per build by default; with NavBuildSettings::tileSize > 0 the
// geometry's ground rectangle is cut into square tiles, each built with a
// border of agent radius + 3 cells so that tiles meet without seams.
// Per tile: rasterise floor (walkable by slope) and obstacle triangles
// (solid), filter spans an agent cannot stand on, carve obstacle box
// footprints, erode by the agent radius, watershed regions, contours,
// polygons of up to 6 vertices, height detail.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/nav/nav_build_settings.h"
#include "platform/nav/nav_geometry.h"

class dtNavMesh;

namespace engine {

enum class NavBuildStatus {
    Ok,
    NoFloor,        // nothing walkable was given, or everything was carved or filtered away
    BadSettings,    // a size or angle out of range (the text names it)
    TooLarge,       // the grid or the tile count exceeds what one mesh can address
    Failed,         // a Recast or Detour step failed (the text names it)
};
const char* NavBuildStatusName(NavBuildStatus s);

struct DtNavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using DtNavMeshPtr = std::unique_ptr<dtNavMesh, DtNavMeshDeleter>;

struct NavBuildOutput {
    NavBuildStatus status = NavBuildStatus::Failed;
    std::string message;     // what went wrong, empty when Ok
    std::vector<std::string> recastErrors;  // Recast's own error lines, not yet logged
    DtNavMeshPtr mesh;       // set when Ok
    int tileCount = 0;
    int polygonCount = 0;
};

// Pure: logs nothing and touches no shared state, so it may run on any thread.
NavBuildOutput BuildNavMesh(const NavGeometry& geometry, const NavBuildSettings& settings);

}  // namespace engine
