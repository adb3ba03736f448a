/*
 * Turns floor and obstacle shapes into a Detour navmesh, refusing bad input before the costly
 * work. BuildNavMesh checks the settings, lets Prepare flatten the geometry into a triangle soup
 * and a list of obstacle footprints, checks the extent, then calls BuildTile tile by tile over the
 * same read-only Prepared data. BuildTile leaves a block of tile memory in TileData, which passes
 * to the mesh when addTile succeeds. Failures come back as a status and a message, and the mesh
 * moves into the output at the very end.
 */
#include "platform/nav/nav_mesh_builder.h"

#include <cmath>
#include <cstring>
#include <vector>

#include <fmt/format.h>

#include "DetourNavMesh.h"         // dtNavMesh, dtAllocNavMesh
#include "DetourNavMeshBuilder.h"  // dtCreateNavMeshData
#include "Recast.h"                // the voxel pipeline
#include "platform/log.h"

namespace engine {

namespace {

constexpr unsigned char kWalkableArea = RC_WALKABLE_AREA;
constexpr unsigned short kWalkFlag = 1;
// Six is also the most that a Detour tile accepts; dtCreateNavMeshData fails on a larger value.
constexpr int kMaxVertsPerPoly = 6;

// Keeps Recast's own error lines for the caller to log (a build may run
// off the main thread, and the log is the main thread's).
class RecastContext : public rcContext {
public:
    explicit RecastContext(std::vector<std::string>& errors) : rcContext(true), errors_(errors) {}

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) errors_.emplace_back(msg, static_cast<size_t>(len));
    }

private:
    std::vector<std::string>& errors_;
};

// Triangle soup in Recast's layout.
struct Soup {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;

    void Add(const Vector3& a, const Vector3& b, const Vector3& c, unsigned char area) {
        // Taken before the new vertices go in: with 18 floats stored, base is 6 and the triangle
        // gets indices 6, 7 and 8.
        const int base = static_cast<int>(verts.size() / 3);
        for (const Vector3* v : {&a, &b, &c}) verts.insert(verts.end(), {v->x, v->y, v->z});
        tris.insert(tris.end(), {base, base + 1, base + 2});
        areas.push_back(area);
    }
    int vertCount() const { return static_cast<int>(verts.size() / 3); }
    int triCount() const { return static_cast<int>(areas.size()); }
};

// Recast's normal is cross(b - a, c - a); order each triangle so it faces `outward`.
void AddFacing(Soup& soup, Vector3 a, Vector3 b, Vector3 c, const Vector3& outward, unsigned char area) {
    // Swapping two corners reverses the normal. For a = (0,0,0), b = (1,0,0), c = (0,0,1) the
    // cross product is (0,-1,0), so with an upward `outward` b and c change places. A degenerate
    // triangle gives 0 and stays as it is.
    if (Vector3::Dot(Vector3::Cross(b - a, c - a), outward) < 0.0f) std::swap(b, c);
    soup.Add(a, b, c, area);
}

void AddBox(Soup& soup, const NavBox& box, unsigned char area) {
    Vector3 v[8];
    box.Corners(v);  // index bits: x 4, y 2, z 1
    // Neighbouring corners in a row differ in one index bit, so each row walks round its face and
    // f[0] to f[2] is a diagonal; the two triangles below therefore cover the quad once.
    static const int kFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& f : kFaces) {
        const Vector3 mid = (v[f[0]] + v[f[1]] + v[f[2]] + v[f[3]]) * 0.25f;
        // From the box centre to the face centre is outward whatever the rotation, so the rows
        // above need no consistent winding.
        const Vector3 out = mid - box.center;
        AddFacing(soup, v[f[0]], v[f[1]], v[f[2]], out, area);
        AddFacing(soup, v[f[0]], v[f[2]], v[f[3]], out, area);
    }
}

struct Carve {
    std::vector<float> verts;  // x, y, z per hull vertex
    float hmin = 0;
    float hmax = 0;
};

struct Prepared {
    Soup soup;
    std::vector<Carve> carves;
    float bmin[3] = {0, 0, 0};
    float bmax[3] = {0, 0, 0};
};

// Floors and obstacle triangles become soup that is rasterised, while obstacle boxes become carves
// applied to the voxels afterwards. A box thus removes floor inside its footprint without adding
// surfaces of its own.
Prepared Prepare(const NavGeometry& g, const NavBuildSettings& s) {
    Prepared p;
    for (const NavBox& b : g.floorBoxes()) AddBox(p.soup, b, kWalkableArea);
    const auto& ft = g.floorTriangles();
    // Turned to face up so that the caller's winding cannot make a floor fail the slope test.
    // Left-over points are dropped: 7 points give i = 0 and 3, and at 6 the test 8 < 7 ends the
    // loop.
    for (size_t i = 0; i + 2 < ft.size(); i += 3) AddFacing(p.soup, ft[i], ft[i + 1], ft[i + 2], Vector3::up(), kWalkableArea);
    const auto& ot = g.obstacleTriangles();
    for (size_t i = 0; i + 2 < ot.size(); i += 3) p.soup.Add(ot[i], ot[i + 1], ot[i + 2], RC_NULL_AREA);
    for (const NavBox& b : g.obstacleBoxes()) {
        Vector3 c[8];
        b.Corners(c);
        Carve carve;
        carve.hmin = c[0].y;
        carve.hmax = c[0].y;
        for (const Vector3& p3 : c) {
            carve.hmin = std::min(carve.hmin, p3.y);
            carve.hmax = std::max(carve.hmax, p3.y);
        }
        // Floor where a standing agent would reach into the box.
        carve.hmin -= s.agentHeight;
        for (Vector2 h : GroundHull(c, 8)) carve.verts.insert(carve.verts.end(), {h.x, 0.0f, h.y});
        // Nine floats are three vertices; a smaller hull encloses no area to carve.
        if (carve.verts.size() >= 9) p.carves.push_back(std::move(carve));
    }
    const Bounds bounds = g.bounds();
    // With cellHeight 0.2 and a lowest point at 0 the grid starts at -0.198, so a floor at 0 lies
    // 0.99 cells up, is rounded to cell 1 and lands at 0.002.
    const Vector3 mn = bounds.min(), mx = bounds.max();
    // Recast rounds span tops up to the next cell. Starting the grid just
    // under one cell below the lowest point puts floors a whole number of
    // cells above it (a slab 0.1 thick, or a flat plane) at their true height
    // give or take a hundredth of a cell, instead of up to a cell too high.
    p.bmin[0] = mn.x; p.bmin[1] = mn.y - 0.99f * s.cellHeight; p.bmin[2] = mn.z;
    p.bmax[0] = mx.x; p.bmax[1] = mx.y + s.agentHeight; p.bmax[2] = mx.z;
    return p;
}

// `data` stays null for an empty tile. There is no destructor: whoever receives it must hand the
// block to the mesh or release it with dtFree.
struct TileData {
    unsigned char* data = nullptr;
    int size = 0;
    int polygons = 0;
};

// Frees the intermediate results on whichever path BuildTile returns; the rcFree functions accept
// null, so stages not yet reached do no harm.
struct RecastScratch {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    ~RecastScratch() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

// Builds one tile whose inner area is [bmin, bmax] (x, z); `border` cells of
// context around it. Returns false with `error` set on failure; an empty tile
// (no polygons) is not a failure.
bool BuildTile(RecastContext& ctx, const Prepared& p, const NavBuildSettings& s, const float* tbmin, const float* tbmax,
               int border, int tx, int tz, TileData& out, std::string& error) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so that the voxel agent is at least as
    // bulky and no better a climber than the real one. Height 2.0, climb 0.5 and radius 0.5 with
    // 0.3 cells become 7, 1 and 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / cfg.cs);
    cfg.maxSimplificationError = s.edgeMaxError;
    // The settings give the side of a square in cells, Recast wants its area: 8 becomes 64.
    cfg.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
    cfg.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
    cfg.maxVertsPerPoly = kMaxVertsPerPoly;
    // A distance of 0 switches height sampling off. Other values are in cells and are scaled to
    // world units here, 6 with 0.3 cells giving 1.8.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : cfg.cs * s.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
    cfg.borderSize = border;
    rcVcopy(cfg.bmin, tbmin);
    rcVcopy(cfg.bmax, tbmax);
    // The border widens x and z only, since neighbours lie sideways; a 64-cell tile with border 5
    // gives a grid 74 cells wide.
    cfg.bmin[0] -= border * cfg.cs;
    cfg.bmin[2] -= border * cfg.cs;
    cfg.bmax[0] += border * cfg.cs;
    cfg.bmax[2] += border * cfg.cs;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    cfg.tileSize = border > 0 ? cfg.width - 2 * border : 0;

    RecastScratch r;
    r.solid = rcAllocHeightfield();
    if (!r.solid || !rcCreateHeightfield(&ctx, *r.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        error = "could not allocate the heightfield";
        return false;
    }
    std::vector<unsigned char> areas = p.soup.areas;
    // Floor triangles keep the walkable mark only where the slope allows; obstacle ones stay null.
    for (int i = 0; i < p.soup.triCount(); ++i) {
        if (areas[i] != kWalkableArea) continue;
        // rcMarkWalkableTriangles sets the mark on gentle slopes but leaves steep ones untouched,
        // so the value has to start from null. Triangles go one at a time to keep obstacles out of
        // the test.
        unsigned char a = 0;
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, p.soup.verts.data(), p.soup.vertCount(), &p.soup.tris[i * 3], 1, &a);
        areas[i] = a;
    }
    if (!rcRasterizeTriangles(&ctx, p.soup.verts.data(), p.soup.vertCount(), p.soup.tris.data(), areas.data(),
                              p.soup.triCount(), *r.solid, cfg.walkableClimb)) {
        error = "could not rasterise the triangles";
        return false;
    }
    // The order matters: this pass gives the walkable mark to spans low enough to step onto, and
    // the next two take marks away at ledges and under low ceilings. Run last, it could hand back
    // marks they had removed.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *r.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *r.solid);

    r.chf = rcAllocCompactHeightfield();
    if (!r.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid, *r.chf)) {
        error = "could not build the compact heightfield";
        return false;
    }
    // Later steps read the compact form, so the voxel grid can go early. The pointer is reset
    // because ~RecastScratch would free it again.
    rcFreeHeightField(r.solid);
    r.solid = nullptr;
    // Carve before eroding so that the agent radius is kept from obstacles too.
    for (const Carve& c : p.carves)
        rcMarkConvexPolyArea(&ctx, c.verts.data(), static_cast<int>(c.verts.size() / 3), c.hmin, c.hmax, RC_NULL_AREA, *r.chf);
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *r.chf)) {
        error = "could not erode the walkable area";
        return false;
    }
    // The watershed grows regions from the distance field, so that has to exist first.
    if (!rcBuildDistanceField(&ctx, *r.chf) ||
        !rcBuildRegions(&ctx, *r.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "could not build regions";
        return false;
    }
    r.cset = rcAllocContourSet();
    if (!r.cset || !rcBuildContours(&ctx, *r.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *r.cset)) {
        error = "could not build contours";
        return false;
    }
    if (r.cset->nconts == 0) return true;  // nothing walkable in this tile
    r.pmesh = rcAllocPolyMesh();
    if (!r.pmesh || !rcBuildPolyMesh(&ctx, *r.cset, cfg.maxVertsPerPoly, *r.pmesh)) {
        error = "could not build polygons";
        return false;
    }
    r.dmesh = rcAllocPolyMeshDetail();
    if (!r.dmesh || !rcBuildPolyMeshDetail(&ctx, *r.pmesh, *r.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *r.dmesh)) {
        error = "could not build the height detail";
        return false;
    }
    if (r.pmesh->npolys == 0) return true;
    // Vertex indices are 16 bits wide and 0xffff means no vertex, so 65534 is the highest count
    // let through.
    if (r.pmesh->nverts >= 0xffff) {
        error = fmt::format("a tile has {} vertices, more than 65535; set a tile size", r.pmesh->nverts);
        return false;
    }
    // Recast leaves the flags at 0, and Detour's default filter rejects a polygon without a
    // matching flag bit, so unflagged polygons would be closed to path queries.
    for (int i = 0; i < r.pmesh->npolys; ++i) {
        if (r.pmesh->areas[i] == kWalkableArea) r.pmesh->flags[i] = kWalkFlag;
    }

    // The pointers borrow from `r`; dtCreateNavMeshData copies what it needs into one block, so
    // `r` can be freed on return. Fields not set here stay zero, which means no off-mesh links.
    dtNavMeshCreateParams params{};
    params.verts = r.pmesh->verts;
    params.vertCount = r.pmesh->nverts;
    params.polys = r.pmesh->polys;
    params.polyAreas = r.pmesh->areas;
    params.polyFlags = r.pmesh->flags;
    params.polyCount = r.pmesh->npolys;
    params.nvp = r.pmesh->nvp;
    params.detailMeshes = r.dmesh->meshes;
    params.detailVerts = r.dmesh->verts;
    params.detailVertsCount = r.dmesh->nverts;
    params.detailTris = r.dmesh->tris;
    params.detailTriCount = r.dmesh->ntris;
    // World units here, unlike the cell counts of the same name in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    params.tileX = tx;
    params.tileY = tz;
    params.tileLayer = 0;
    // The polygon mesh's bounds exclude the border, whereas cfg.bmin and cfg.bmax include it;
    // taking those would shift the tile off its place in the grid.
    rcVcopy(params.bmin, r.pmesh->bmin);
    rcVcopy(params.bmax, r.pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    if (!dtCreateNavMeshData(&params, &out.data, &out.size)) {
        error = "could not create the Detour tile data";
        return false;
    }
    out.polygons = r.pmesh->npolys;
    return true;
}

// Returns an empty string when the settings pass. The float tests are written as !(x > 0) instead
// of x <= 0 so that NaN is refused as well.
std::string CheckSettings(const NavBuildSettings& s) {
    auto bad = [](const char* name, float v) { return fmt::format("{} is {}, it must be above 0", name, v); };
    if (!(s.cellSize > 0.0f)) return bad("cellSize", s.cellSize);
    if (!(s.cellHeight > 0.0f)) return bad("cellHeight", s.cellHeight);
    if (!(s.agentHeight > 0.0f)) return bad("agentHeight", s.agentHeight);
    if (!(s.agentRadius >= 0.0f)) return fmt::format("agentRadius is {}, it must not be negative", s.agentRadius);
    if (!(s.agentMaxClimb >= 0.0f)) return fmt::format("agentMaxClimb is {}, it must not be negative", s.agentMaxClimb);
    if (!(s.agentMaxSlope > 0.0f && s.agentMaxSlope < 90.0f))
        return fmt::format("agentMaxSlope is {}, it must lie between 0 and 90 degrees", s.agentMaxSlope);
    if (s.tileSize < 0) return fmt::format("tileSize is {}, it must be 0 (one tile) or positive", s.tileSize);
    return {};
}

// Recast turns extents into int cell counts with plain casts: a box at 1e18
// (or a non-finite one) would overflow them, so such geometry is refused first.
std::string CheckExtent(const Prepared& p, const NavBuildSettings& s) {
    constexpr double kMaxCellsPerAxis = 1 << 20;
    const char* axes[3] = {"x", "y", "z"};
    for (int a = 0; a < 3; ++a) {
        const double cell = a == 1 ? s.cellHeight : s.cellSize;
        // Worked out in double, because the difference of two finite floats can overflow a float.
        const double cells = (static_cast<double>(p.bmax[a]) - static_cast<double>(p.bmin[a])) / cell;
        if (!std::isfinite(p.bmin[a]) || !std::isfinite(p.bmax[a]) || !(cells <= kMaxCellsPerAxis))
            return fmt::format("the geometry spans {} to {} on {}, more than {} cells", p.bmin[a], p.bmax[a],
                               axes[a], kMaxCellsPerAxis);
    }
    return {};
}

}  // namespace

const char* NavBuildStatusName(NavBuildStatus s) {
    switch (s) {
        case NavBuildStatus::Ok: return "Ok";
        case NavBuildStatus::NoFloor: return "NoFloor";
        case NavBuildStatus::BadSettings: return "BadSettings";
        case NavBuildStatus::TooLarge: return "TooLarge";
        case NavBuildStatus::Failed: return "Failed";
    }
    return "?";
}

// Defined here so that the header gets by with a forward declaration of dtNavMesh.
void DtNavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

// Status starts as Failed, so returns that set only a message report a failure. Both checks must
// stay ahead of the grid sizing: CheckSettings guards the divisions by cell size, CheckExtent the
// casts to int.
NavBuildOutput BuildNavMesh(const NavGeometry& geometry, const NavBuildSettings& settings) {
    NavBuildOutput out;
    if (std::string bad = CheckSettings(settings); !bad.empty()) {
        out.status = NavBuildStatus::BadSettings;
        out.message = std::move(bad);
        return out;
    }
    if (!geometry.HasFloor()) {
        out.status = NavBuildStatus::NoFloor;
        out.message = "no walkable floor was given";
        return out;
    }
    const Prepared prep = Prepare(geometry, settings);
    if (std::string far = CheckExtent(prep, settings); !far.empty()) {
        out.status = NavBuildStatus::TooLarge;
        out.message = std::move(far);
        return out;
    }
    int gw = 0, gh = 0;
    rcCalcGridSize(prep.bmin, prep.bmax, settings.cellSize, &gw, &gh);
    constexpr long long kMaxCells = 4096LL * 4096LL;
    const bool tiled = settings.tileSize > 0;
    // Multiplied as long long, since two axes of up to 2^20 cells exceed an int.
    if (!tiled && static_cast<long long>(gw) * gh > kMaxCells) {
        out.status = NavBuildStatus::TooLarge;
        out.message = fmt::format("a single tile of {}x{} cells is too large; set a tile size", gw, gh);
        return out;
    }
    const int ts = tiled ? settings.tileSize : std::max(gw, gh);
    // Rounds up: 130 cells in tiles of 64 give (130 + 63) / 64 = 3, and the last tile reaches past
    // the geometry.
    const int tilesX = tiled ? (gw + ts - 1) / ts : 1;
    const int tilesZ = tiled ? (gh + ts - 1) / ts : 1;
    const float tileWorld = ts * settings.cellSize;
    // 32-bit polygon references: tile bits + polygon bits = 22.
    int tileBits = 0;
    while ((1 << tileBits) < tilesX * tilesZ) ++tileBits;
    if (tileBits > 14) {
        out.status = NavBuildStatus::TooLarge;
        out.message = fmt::format("{}x{} tiles are more than one mesh can address; use larger tiles", tilesX, tilesZ);
        return out;
    }

    DtNavMeshPtr mesh(dtAllocNavMesh());
    if (!mesh) {
        out.message = "could not allocate the navmesh";
        return out;
    }
    // Detour finds the tile at a position from orig, tileWidth and tileHeight, so these must match
    // the rectangles cut in the loop below.
    dtNavMeshParams mp{};
    rcVcopy(mp.orig, prep.bmin);
    mp.tileWidth = tiled ? tileWorld : prep.bmax[0] - prep.bmin[0];
    mp.tileHeight = tiled ? tileWorld : prep.bmax[2] - prep.bmin[2];
    // Six tiles need 3 tile bits: maxTiles is 8 and 19 bits remain, for 524288 polygons per tile.
    // The 10 bits left of a 32-bit reference hold Detour's salt, and init fails with fewer.
    mp.maxTiles = 1 << tileBits;
    mp.maxPolys = 1 << (22 - tileBits);
    if (dtStatusFailed(mesh->init(&mp))) {
        out.message = "could not initialise the navmesh";
        return out;
    }

    RecastContext ctx(out.recastErrors);
    // Without the border, erosion would treat the tile's edge as a wall and leave a gap between
    // neighbours. Radius 0.5 with 0.3 cells gives 2 + 3 = 5; a single tile has no neighbour and
    // needs none.
    const int border = tiled ? static_cast<int>(std::ceil(settings.agentRadius / settings.cellSize)) + 3 : 0;
    for (int tz = 0; tz < tilesZ; ++tz) {
        for (int tx = 0; tx < tilesX; ++tx) {
            float tbmin[3] = {prep.bmin[0], prep.bmin[1], prep.bmin[2]};
            float tbmax[3] = {prep.bmax[0], prep.bmax[1], prep.bmax[2]};
            if (tiled) {
                tbmin[0] = prep.bmin[0] + tx * tileWorld;
                tbmin[2] = prep.bmin[2] + tz * tileWorld;
                tbmax[0] = tbmin[0] + tileWorld;
                tbmax[2] = tbmin[2] + tileWorld;
            }
            TileData tile;
            std::string error;
            if (!BuildTile(ctx, prep, settings, tbmin, tbmax, border, tx, tz, tile, error)) {
                out.status = NavBuildStatus::Failed;
                out.message = fmt::format("tile ({}, {}): {}", tx, tz, error);
                return out;
            }
            if (!tile.data) continue;
            // With DT_TILE_FREE_DATA the mesh owns the block once addTile succeeds; after a
            // refusal it is still ours to free.
            if (dtStatusFailed(mesh->addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
                dtFree(tile.data);
                out.status = NavBuildStatus::Failed;
                out.message = fmt::format("tile ({}, {}): Detour refused the tile", tx, tz);
                return out;
            }
            ++out.tileCount;
            out.polygonCount += tile.polygons;
        }
    }
    // Empty tiles are skipped without an error, so a floor that vanished altogether shows up here.
    if (out.polygonCount == 0) {
        out.status = NavBuildStatus::NoFloor;
        out.message = "the floor left no walkable area (too small, too steep, or all carved away)";
        return out;
    }
    out.status = NavBuildStatus::Ok;
    out.mesh = std::move(mesh);
    return out;
}

}  // namespace engine
