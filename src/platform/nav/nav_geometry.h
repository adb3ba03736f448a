// Input of a navmesh build: walkable floor and obstacles, as boxes (centre,
// size, rotation) or loose triangles, in world space.
//
// Floor is rasterised and its upward faces become walkable. An obstacle box
// carves its footprint (the convex hull of its corners seen from above) out
// of every floor surface from an agent's height below its bottom up to its
// top, whatever its height, so even a low crate is walked around rather than
// climbed. Obstacle triangles are rasterised as solid, unwalkable geometry.
#pragma once
#include <vector>

#include "platform/math.h"

namespace engine {

struct NavBox {
    Vector3 center;
    Vector3 size{1, 1, 1};
    Quaternion rotation;

    // The eight corners in world space.
    void Corners(Vector3 out[8]) const;
};

class NavGeometry {
public:
    void AddFloorBox(const NavBox& box);
    void AddObstacleBox(const NavBox& box);
    // Triangles wind either way; floor triangles are walkable when their slope allows.
    void AddFloorTriangle(const Vector3& a, const Vector3& b, const Vector3& c);
    void AddObstacleTriangle(const Vector3& a, const Vector3& b, const Vector3& c);
    void Clear();

    bool HasFloor() const { return !floorBoxes_.empty() || !floorTriangles_.empty(); }
    // World bounds of everything added; a zero box when empty.
    Bounds bounds() const;

    const std::vector<NavBox>& floorBoxes() const { return floorBoxes_; }
    const std::vector<NavBox>& obstacleBoxes() const { return obstacleBoxes_; }
    // Three vertices per triangle.
    const std::vector<Vector3>& floorTriangles() const { return floorTriangles_; }
    const std::vector<Vector3>& obstacleTriangles() const { return obstacleTriangles_; }

private:
    std::vector<NavBox> floorBoxes_;
    std::vector<NavBox> obstacleBoxes_;
    std::vector<Vector3> floorTriangles_;
    std::vector<Vector3> obstacleTriangles_;
};

// Convex hull of points projected on the ground plane as (x, z), counter-clockwise
// in those coordinates, collinear points dropped. Fewer than three distinct points
// give what there is.
std::vector<Vector2> GroundHull(const Vector3* points, int count);

}  // namespace engine
