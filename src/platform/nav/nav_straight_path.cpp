// Parts of this file are altered from Recast/Detour (DetourNavMeshQuery.cpp),
// whose notice follows:
// Copyright (c) 2009-2010 Mikko Mononen memon@inside.org
// This software is provided 'as-is', without any express or implied
// warranty.  In no event will the authors be held liable for any damages
// arising from the use of this software.
// Permission is granted to anyone to use this software for any purpose,
// including commercial applications, and to alter it and redistribute it
// freely, subject to the following restrictions:
// 1. The origin of this software must not be misrepresented; you must not
//    claim that you wrote the original software. If you use this software
//    in a product, an acknowledgment in the product documentation would be
//    appreciated but is not required.
// 2. Altered source versions must be plainly marked as such, and must not be
//    misrepresented as being the original software.
// 3. This notice may not be removed or altered from any source distribution.
#include "platform/nav/nav_straight_path.h"

#include <cstring>

#include "DetourCommon.h"

namespace engine {

namespace {

bool SameBits(const float* a, const float* b) { return std::memcmp(a, b, 3 * sizeof(float)) == 0; }

struct Out {
    float* verts;
    unsigned char* flags;
    dtPolyRef* refs;
    int* count;
    int max;

    // A point on top of the last one takes its place.
    dtStatus Append(const float* pos, unsigned char f, dtPolyRef ref) const {
        if (*count > 0 && dtVequal(&verts[(*count - 1) * 3], pos)) {
            if (flags) flags[*count - 1] = f;
            if (refs) refs[*count - 1] = ref;
            return DT_IN_PROGRESS;
        }
        dtVcopy(&verts[*count * 3], pos);
        if (flags) flags[*count] = f;
        if (refs) refs[*count] = ref;
        ++*count;
        if (*count >= max) return DT_SUCCESS | DT_BUFFER_TOO_SMALL;
        if (f == DT_STRAIGHTPATH_END) return DT_SUCCESS;
        return DT_IN_PROGRESS;
    }
};

}  // namespace

void NavStraightPath::Reset(const dtNavMesh* mesh, const dtNavMeshQuery* query) {
    mesh_ = mesh;
    query_ = query;
    portals_.clear();
    ++resets_;
}

// The shared edge of two neighbouring polygons, from `from`'s side: left and right as one walks
// into `to`. False for polygons that are not neighbours or off-mesh links (the mesh has none).
bool NavStraightPath::PortalPoints(dtPolyRef from, dtPolyRef to, float* left, float* right) {
    const uint64_t key = (static_cast<uint64_t>(from) << 32) | static_cast<uint64_t>(to);
    if (auto it = portals_.find(key); it != portals_.end()) {
        dtVcopy(left, it->second.left);
        dtVcopy(right, it->second.right);
        return true;
    }
    const dtMeshTile* fromTile = nullptr;
    const dtPoly* fromPoly = nullptr;
    const dtMeshTile* toTile = nullptr;
    const dtPoly* toPoly = nullptr;
    if (dtStatusFailed(mesh_->getTileAndPolyByRef(from, &fromTile, &fromPoly)) ||
        dtStatusFailed(mesh_->getTileAndPolyByRef(to, &toTile, &toPoly)))
        return false;
    if (fromPoly->getType() == DT_POLYTYPE_OFFMESH_CONNECTION || toPoly->getType() == DT_POLYTYPE_OFFMESH_CONNECTION)
        return false;
    const dtLink* link = nullptr;
    for (unsigned int i = fromPoly->firstLink; i != DT_NULL_LINK; i = fromTile->links[i].next)
        if (fromTile->links[i].ref == to) {
            link = &fromTile->links[i];
            break;
        }
    if (!link) return false;
    const int v0 = fromPoly->verts[link->edge];
    const int v1 = fromPoly->verts[(link->edge + 1) % static_cast<int>(fromPoly->vertCount)];
    Portal p;
    dtVcopy(p.left, &fromTile->verts[v0 * 3]);
    dtVcopy(p.right, &fromTile->verts[v1 * 3]);
    // A link across a tile border covers part of the edge.
    if (link->side != 0xff && (link->bmin != 0 || link->bmax != 255)) {
        const float s = 1.0f / 255.0f;
        dtVlerp(p.left, &fromTile->verts[v0 * 3], &fromTile->verts[v1 * 3], link->bmin * s);
        dtVlerp(p.right, &fromTile->verts[v0 * 3], &fromTile->verts[v1 * 3], link->bmax * s);
    }
    portals_.emplace(key, p);
    dtVcopy(left, p.left);
    dtVcopy(right, p.right);
    return true;
}

// As closestPointOnPolyBoundary: a point inside the polygon is its own answer, told by the same
// crossing test, here without the distances to every edge that only a point outside needs.
dtStatus NavStraightPath::ClampOnto(dtPolyRef ref, const float* pos, float* closest) const {
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusSucceed(mesh_->getTileAndPolyByRef(ref, &tile, &poly))) {
        float verts[DT_VERTS_PER_POLYGON * 3];
        const int nv = poly->vertCount;
        for (int i = 0; i < nv; ++i) dtVcopy(&verts[i * 3], &tile->verts[poly->verts[i] * 3]);
        if (dtPointInPolygon(pos, verts, nv)) {
            dtVcopy(closest, pos);
            return DT_SUCCESS;
        }
    }
    return query_->closestPointOnPolyBoundary(ref, pos, closest);
}

dtStatus NavStraightPath::Find(const float* start, const float* end, const dtPolyRef* path, int pathSize,
                               float* straightPath, unsigned char* straightPathFlags, dtPolyRef* straightPathRefs,
                               int* straightPathCount, int maxStraightPath, End& clampedEnd) {
    const auto detour = [&] {
        return query_->findStraightPath(start, end, path, pathSize, straightPath, straightPathFlags, straightPathRefs,
                                        straightPathCount, maxStraightPath);
    };
    *straightPathCount = 0;
    if (!dtVisfinite(start) || !dtVisfinite(end) || pathSize <= 0 || !path[0] || maxStraightPath <= 0) return detour();
    float startPos[3];
    if (dtStatusFailed(ClampOnto(path[0], start, startPos))) return detour();
    const dtPolyRef last = path[pathSize - 1];
    if (clampedEnd.mesh != resets_ || clampedEnd.poly != last || !SameBits(clampedEnd.target, end)) {
        if (dtStatusFailed(ClampOnto(last, end, clampedEnd.clamped))) {
            clampedEnd.poly = 0;
            return detour();
        }
        clampedEnd.mesh = resets_;
        clampedEnd.poly = last;
        dtVcopy(clampedEnd.target, end);
    }
    const float* endPos = clampedEnd.clamped;

    const Out out{straightPath, straightPathFlags, straightPathRefs, straightPathCount, maxStraightPath};
    dtStatus stat = out.Append(startPos, DT_STRAIGHTPATH_START, path[0]);
    if (stat != DT_IN_PROGRESS) return stat;

    if (pathSize > 1) {
        float portalApex[3], portalLeft[3], portalRight[3];
        dtVcopy(portalApex, startPos);
        dtVcopy(portalLeft, portalApex);
        dtVcopy(portalRight, portalApex);
        int apexIndex = 0, leftIndex = 0, rightIndex = 0;
        dtPolyRef leftPolyRef = path[0], rightPolyRef = path[0];
        // One side of the funnel crossed the other: the other's point is a corner, and the funnel
        // starts again from it (the loop goes on after it).
        int i = 0;
        const auto corner = [&](const float* at, int atIndex, dtPolyRef ref) {
            dtVcopy(portalApex, at);
            apexIndex = atIndex;
            const dtStatus appended = out.Append(portalApex, ref ? 0 : DT_STRAIGHTPATH_END, ref);
            dtVcopy(portalLeft, portalApex);
            dtVcopy(portalRight, portalApex);
            leftIndex = apexIndex;
            rightIndex = apexIndex;
            i = apexIndex;
            return appended;
        };
        for (; i < pathSize; ++i) {
            float left[3], right[3];
            if (i + 1 < pathSize) {
                // A broken corridor is Detour's to answer.
                if (!PortalPoints(path[i], path[i + 1], left, right)) return detour();
                // Starting right on the first portal: past it.
                if (i == 0) {
                    float t;
                    if (dtDistancePtSegSqr2D(portalApex, left, right, t) < dtSqr(0.001f)) continue;
                }
            } else {
                dtVcopy(left, endPos);
                dtVcopy(right, endPos);
            }

            if (dtTriArea2D(portalApex, portalRight, right) <= 0.0f) {
                if (dtVequal(portalApex, portalRight) || dtTriArea2D(portalApex, portalLeft, right) > 0.0f) {
                    // The funnel narrows on the right.
                    dtVcopy(portalRight, right);
                    rightPolyRef = (i + 1 < pathSize) ? path[i + 1] : 0;
                    rightIndex = i;
                } else {
                    stat = corner(portalLeft, leftIndex, leftPolyRef);
                    if (stat != DT_IN_PROGRESS) return stat;
                    continue;
                }
            }

            if (dtTriArea2D(portalApex, portalLeft, left) >= 0.0f) {
                if (dtVequal(portalApex, portalLeft) || dtTriArea2D(portalApex, portalRight, left) < 0.0f) {
                    dtVcopy(portalLeft, left);
                    leftPolyRef = (i + 1 < pathSize) ? path[i + 1] : 0;
                    leftIndex = i;
                } else {
                    stat = corner(portalRight, rightIndex, rightPolyRef);
                    if (stat != DT_IN_PROGRESS) return stat;
                    continue;
                }
            }
        }
    }
    out.Append(endPos, DT_STRAIGHTPATH_END, 0);
    return DT_SUCCESS | ((*straightPathCount >= maxStraightPath) ? DT_BUFFER_TOO_SMALL : 0);
}

}  // namespace engine
