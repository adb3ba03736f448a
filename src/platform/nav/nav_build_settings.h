// Settings of one navmesh build: the agent the mesh is made for and the voxel
// grid Recast rasterises into. The defaults suit a shop floor of about 40x40
// units walked by people half a unit wide: a 400x400 grid builds in a few
// milliseconds and keeps carved gaps accurate to a tenth of a unit.
#pragma once

namespace engine {

struct NavBuildSettings {
    float agentRadius = 0.5f;     // floor closer than this to a wall or obstacle is cut away
    float agentHeight = 2.0f;     // clearance needed above walkable floor
    float agentMaxClimb = 0.4f;   // step height an agent walks up
    float agentMaxSlope = 45.0f;  // degrees; steeper triangles are not floor
    float cellSize = 0.1f;        // horizontal voxel size
    float cellHeight = 0.05f;     // vertical voxel size
    // 0 builds one tile over the whole geometry; otherwise tiles of this many
    // cells a side (needed only when one tile would exceed 65535 vertices).
    int tileSize = 0;
    float regionMinSize = 8.0f;     // cells a side; smaller islands are dropped
    float regionMergeSize = 20.0f;  // cells a side; smaller regions merge into neighbours
    float edgeMaxLength = 12.0f;    // units; long border edges are split
    float edgeMaxError = 1.3f;      // cells; border simplification tolerance
    float detailSampleDistance = 6.0f;  // cells; 0 keeps polygons flat
    float detailSampleMaxError = 1.0f;  // cell heights
};

}  // namespace engine
