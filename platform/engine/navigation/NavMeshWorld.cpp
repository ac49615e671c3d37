/*
 * Turns collected triangles into a Detour nav mesh and owns it together with its query. A build
 * clears the old mesh, merges the sources into one vertex and index list, runs Recast from a voxel
 * height field through regions and contours to polygons, and packs these for Detour. The new mesh
 * and query are stored only once all steps have succeeded, so a failed build leaves the world
 * empty. The generation rises on each clear and each finished build, which tells holders of
 * polygon references that theirs are out of date.
 */
#include "platform/engine/navigation/NavMeshWorld.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/engine/core/Application.h"
#include "platform/engine/core/Log.h"

namespace Quornix::Engine {

namespace {
// Limits how far one path search can spread. A search that runs out of nodes ends with the best
// route found so far, which counts as partial.
constexpr int MaxQueryNodes = 4096;
// Detour takes at most 6 vertices per polygon, so a higher value would make dtCreateNavMeshData
// fail.
constexpr int MaxVertsPerPoly = 6;
// Detour filters skip polygons without a matching flag, so walkable polygons need at least one bit
// that the queries' include flags contain.
constexpr unsigned short WalkFlag = 1;
// About 64 MB of height field columns at most.
constexpr long long MaxGridCells = 4096LL * 4096LL;

// Owns the Recast intermediates of one build.
struct RecastBuild {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* compact = nullptr;
    rcContourSet* contours = nullptr;
    rcPolyMesh* poly = nullptr;
    rcPolyMeshDetail* detail = nullptr;
    // The pointers start at null and the free functions accept null, so Build can return after any
    // step without cleaning up by hand.
    ~RecastBuild() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(poly);
        rcFreePolyMeshDetail(detail);
    }
};
}  // namespace

NavMeshWorld::NavMeshWorld() = default;
NavMeshWorld::~NavMeshWorld() {
    Clear();
}

NavMeshWorld& NavMeshWorld::Current() {
    return Application::Require().Static<NavMeshWorld>();
}

// Null without an application, which callers treat as having no mesh.
NavMeshWorld* NavMeshWorld::Find() {
    auto* app = Application::Current();
    return app ? app->FindStatic<NavMeshWorld>() : nullptr;
}

// The query refers to the mesh, so it is freed first. The generation rises even if nothing was
// loaded.
void NavMeshWorld::Clear() {
    if (query) dtFreeNavMeshQuery(query);
    if (mesh) dtFreeNavMesh(mesh);
    query = nullptr;
    mesh = nullptr;
    polygons = 0;
    ++generation;
}

bool NavMeshWorld::Build(const std::vector<NavMeshBuildSource>& sources, const NavMeshBuildSettings& s) {
    Clear();
    settings = s;
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    float bmin[3] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                     std::numeric_limits<float>::max()};
    // The bounds start inverted, so the first vertex sets both ends.
    float bmax[3] = {-bmin[0], -bmin[1], -bmin[2]};
    std::vector<std::pair<std::size_t, std::size_t>> walkableRanges;  // triangle ranges
    for (const auto& src : sources) {
        // Indices count from their own source's first vertex. If the first source has 8 vertices,
        // index 0 of the second becomes 8 in the merged list.
        int base = static_cast<int>(verts.size() / 3);
        for (const auto& v : src.vertices) {
            if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
                Log::Error("Navigation: build input has a vertex that is not finite");
                return false;
            }
            for (int k = 0; k < 3; ++k) {
                bmin[k] = std::min(bmin[k], v[k]);
                bmax[k] = std::max(bmax[k], v[k]);
            }
            verts.insert(verts.end(), {v.x, v.y, v.z});
        }
        std::size_t first = tris.size() / 3;
        // An incomplete triangle at the end is left out: 7 indices give two triangles.
        for (std::size_t i = 0; i + 2 < src.triangles.size(); i += 3) {
            for (int k = 0; k < 3; ++k) {
                int idx = src.triangles[i + static_cast<std::size_t>(k)];
                if (idx < 0 || static_cast<std::size_t>(idx) >= src.vertices.size()) {
                    Log::Error("Navigation: build input has a triangle index out of range");
                    return false;
                }
                tris.push_back(base + idx);
            }
        }
        // Counted in triangles, not indices, so the same offset fits areas directly and tris after
        // multiplying by 3.
        if (src.walkable) walkableRanges.emplace_back(first, tris.size() / 3 - first);
    }
    const int nv = static_cast<int>(verts.size() / 3);
    const int nt = static_cast<int>(tris.size() / 3);
    if (nt == 0) {
        Log::Error("Navigation: nothing to build a nav mesh from");
        return false;
    }
    // Everything starts as not walkable. Triangles that stay so are still rasterised and block the
    // space they fill.
    areas.assign(static_cast<std::size_t>(nt), RC_NULL_AREA);

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    // Height and radius round up and climb rounds down, so the voxel grid does not grant the agent
    // more than its settings allow. The defaults give 20 cells of height, 4 of climb and, from 0.5
    // / 0.2 = 2.5, a radius of 3 cells.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = s.maxSimplificationError;
    // Square units become cell counts: at a cell size of 0.2 one cell covers 0.04, so the defaults
    // of 2 and 16 come to roughly 50 and 400 cells.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(s.mergeRegionArea / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = MaxVertsPerPoly;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    if (!(s.cellSize > 0) || !(s.cellHeight > 0)) {
        Log::Error("Navigation: cell sizes must be above 0");
        return false;
    }
    rcVcopy(cfg.bmin, bmin);
    rcVcopy(cfg.bmax, bmax);
    // A margin of a cell keeps flat or zero-width input from giving an empty grid, which Recast cannot take.
    cfg.bmin[0] -= cfg.cs;
    cfg.bmin[2] -= cfg.cs;
    cfg.bmax[0] += cfg.cs;
    cfg.bmax[2] += cfg.cs;
    cfg.bmax[1] += s.agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // The product is taken in 64 bits so that it cannot overflow before the comparison. Only the
    // horizontal grid counts; at a cell size of 0.2 the limit is a square of about 819 units a
    // side.
    if (cfg.width <= 0 || cfg.height <= 0 || static_cast<long long>(cfg.width) * cfg.height > MaxGridCells) {
        Log::Error("Navigation: the build area gives a grid of " + std::to_string(cfg.width) + " x " +
                   std::to_string(cfg.height) + " cells; too large or empty");
        return false;
    }

    rcContext ctx(false);
    RecastBuild b;
    b.solid = rcAllocHeightfield();
    if (!b.solid ||
        !rcCreateHeightfield(&ctx, *b.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        Log::Error("Navigation: could not make the height field");
        return false;
    }
    // Within the walkable sources, only triangles flatter than the agent's slope limit are marked;
    // steeper ones keep the null area.
    for (auto [first, count] : walkableRanges)
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nv, tris.data() + first * 3,
                                static_cast<int>(count), areas.data() + first);
    if (!rcRasterizeTriangles(&ctx, verts.data(), nv, tris.data(), areas.data(), nt, *b.solid,
                              cfg.walkableClimb)) {
        Log::Error("Navigation: could not rasterise the geometry");
        return false;
    }
    // The first filter lets the agent step onto low obstacles and can undo the work of the ledge
    // filter, so it has to come first. The other two remove spans beside drops greater than the
    // climb and spans without enough headroom. All three must run before the compact field is
    // built from these spans.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *b.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *b.solid);
    b.compact = rcAllocCompactHeightfield();
    b.contours = rcAllocContourSet();
    b.poly = rcAllocPolyMesh();
    b.detail = rcAllocPolyMeshDetail();
    // Each step reads the result of the one before, and the chain stops at the first failure.
    // Eroding by the agent's radius pulls the walkable edge inwards, so a path on the mesh is one
    // for the agent's centre.
    bool ok = b.compact && b.contours && b.poly && b.detail &&
              rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid, *b.compact) &&
              rcErodeWalkableArea(&ctx, cfg.walkableRadius, *b.compact) &&
              rcBuildDistanceField(&ctx, *b.compact) &&
              rcBuildRegions(&ctx, *b.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea) &&
              rcBuildContours(&ctx, *b.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *b.contours) &&
              rcBuildPolyMesh(&ctx, *b.contours, cfg.maxVertsPerPoly, *b.poly) &&
              rcBuildPolyMeshDetail(&ctx, *b.poly, *b.compact, cfg.detailSampleDist, cfg.detailSampleMaxError,
                                    *b.detail);
    if (!ok || b.poly->npolys == 0) {
        Log::Error("Navigation: the geometry gives no walkable area");
        return false;
    }
    // Gives walkable polygons the flag that queries match and changes Recast's area id to area 0,
    // which NavMesh reports. The flag has to be set first, because the second line overwrites the
    // id it depends on.
    for (int i = 0; i < b.poly->npolys; ++i) {
        b.poly->flags[i] = b.poly->areas[i] == RC_WALKABLE_AREA ? WalkFlag : 0;
        if (b.poly->areas[i] == RC_WALKABLE_AREA) b.poly->areas[i] = 0;
    }

    // The parameters only point into the Recast results; dtCreateNavMeshData copies them into one
    // block, so those results can be freed when Build returns.
    dtNavMeshCreateParams params{};
    params.verts = b.poly->verts;
    params.vertCount = b.poly->nverts;
    params.polys = b.poly->polys;
    params.polyAreas = b.poly->areas;
    params.polyFlags = b.poly->flags;
    params.polyCount = b.poly->npolys;
    params.nvp = b.poly->nvp;
    params.detailMeshes = b.detail->meshes;
    params.detailVerts = b.detail->verts;
    params.detailVertsCount = b.detail->nverts;
    params.detailTris = b.detail->tris;
    params.detailTriCount = b.detail->ntris;
    // These three are in world units, unlike the cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    rcVcopy(params.bmin, b.poly->bmin);
    rcVcopy(params.bmax, b.poly->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        Log::Error("Navigation: could not make the Detour data");
        return false;
    }
    dtNavMesh* navMesh = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA the mesh takes over the data once init succeeds, so later failures
    // free only the mesh. If init fails, the data still belongs to this function and is freed
    // separately.
    if (!navMesh || dtStatusFailed(navMesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        dtFreeNavMesh(navMesh);
        Log::Error("Navigation: could not initialise the nav mesh");
        return false;
    }
    dtNavMeshQuery* navQuery = dtAllocNavMeshQuery();
    if (!navQuery || dtStatusFailed(navQuery->init(navMesh, MaxQueryNodes))) {
        dtFreeNavMeshQuery(navQuery);
        dtFreeNavMesh(navMesh);
        Log::Error("Navigation: could not initialise the nav mesh query");
        return false;
    }
    mesh = navMesh;
    query = navQuery;
    polygons = b.poly->npolys;
    ++generation;
    return true;
}

}  // namespace Quornix::Engine
