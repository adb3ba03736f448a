/*
 * Keeps floor and obstacle shapes in separate lists and derives a world box around all of them.
 * Boxes stay as centre, size and rotation until Corners expands them, while triangles are flat
 * runs of three vertices. GroundHull reads none of these lists: it outlines whatever points it is
 * given, seen from above.
 */
#include "platform/nav/nav_geometry.h"

#include <algorithm>

namespace engine {

void NavBox::Corners(Vector3 out[8]) const {
    const Vector3 h = size * 0.5f;
    const Quaternion r = rotation.normalized();
    int i = 0;
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sy = -1; sy <= 1; sy += 2)
            for (int sz = -1; sz <= 1; sz += 2)
                out[i++] = center + r * Vector3{h.x * sx, h.y * sy, h.z * sz};
}

void NavGeometry::AddFloorBox(const NavBox& box) { floorBoxes_.push_back(box); }
void NavGeometry::AddObstacleBox(const NavBox& box) { obstacleBoxes_.push_back(box); }

void NavGeometry::AddFloorTriangle(const Vector3& a, const Vector3& b, const Vector3& c) {
    floorTriangles_.insert(floorTriangles_.end(), {a, b, c});
}

void NavGeometry::AddObstacleTriangle(const Vector3& a, const Vector3& b, const Vector3& c) {
    obstacleTriangles_.insert(obstacleTriangles_.end(), {a, b, c});
}

void NavGeometry::Clear() {
    floorBoxes_.clear();
    obstacleBoxes_.clear();
    floorTriangles_.clear();
    obstacleTriangles_.clear();
}

Bounds NavGeometry::bounds() const {
    // Until the first point sets this, mn and mx are replaced rather than merged; otherwise shapes
    // spanning x 10 to 20 would give 0 to 20.
    bool any = false;
    Vector3 mn{}, mx{};
    auto add = [&](const Vector3& p) {
        mn = any ? Vector3::Min(mn, p) : p;
        mx = any ? Vector3::Max(mx, p) : p;
        any = true;
    };
    Vector3 corners[8];
    for (const auto* list : {&floorBoxes_, &obstacleBoxes_})
        for (const NavBox& b : *list) {
            b.Corners(corners);
            for (const Vector3& c : corners) add(c);
        }
    for (const Vector3& p : floorTriangles_) add(p);
    for (const Vector3& p : obstacleTriangles_) add(p);
    Bounds out;
    out.SetMinMax(mn, mx);
    return out;
}

std::vector<Vector2> GroundHull(const Vector3* points, int count) {
    std::vector<Vector2> pts;
    pts.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) pts.push_back({points[i].x, points[i].z});
    std::sort(pts.begin(), pts.end(), [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    if (pts.size() < 3) return pts;
    // Andrew's monotone chain.
    auto cross = [](Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    std::vector<Vector2> hull(pts.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 1e-9f) --k;
        hull[k++] = pts[i];
    }
    // Starts at the second-to-last point because the last already ends the lower chain, which
    // `lower` protects from popping. For the square (0,0), (0,1), (1,0), (1,1) the first pass
    // leaves (0,0), (1,0), (1,1); this one adds (0,1), then (0,0) again.
    for (size_t i = pts.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 1e-9f) --k;
        hull[k++] = pts[i - 1];
    }
    // Drops that repeated start. Three or more points on one line come out as just their two ends.
    hull.resize(k - 1);
    return hull;
}

}  // namespace engine
