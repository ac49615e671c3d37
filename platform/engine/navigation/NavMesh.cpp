/*
 * Answers nav mesh requests against the current application's NavMeshWorld, which holds the mesh
 * and its query. Building gathers triangles from the loaded scenes' colliders and hands them to
 * the world. The other calls look the world up without requiring one and treat a missing world, or
 * one without data, as an empty mesh. Point and path queries share one filter rule, in which bit 0
 * of the area mask opens or closes the whole mesh.
 */
#include "platform/engine/navigation/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/navigation/NavMeshWorld.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"

namespace Quornix::Engine {

namespace {
// A route through more polygons than this is cut at the end of the buffer. Its last polygon is
// then not the target's, so CalculatePath reports it as partial.
constexpr int MaxPathPolys = 256;
constexpr int MaxCorners = 256;

// AllAreas (-1) has bit 0 set, so polygons with at least one flag pass. A mask of 2 leaves the
// include flags at 0, which no polygon can match, and the search finds nothing.
dtQueryFilter FilterFor(int areaMask) {
    dtQueryFilter filter;
    filter.setIncludeFlags((areaMask & 1) ? 0xffff : 0);
    filter.setExcludeFlags(0);
    return filter;
}

// The nearest modifier wins, the object's own before its parents', so a child can override a
// setting above it. Without one in the chain the geometry is walkable, although a newly made
// modifier defaults to NotWalkable.
NavMeshModifier::Mode ModeOf(const GameObject& go) {
    for (const Transform* t = go.transform(); t; t = t->Parent())
        if (auto* m = t->gameObject()->GetComponent<NavMeshModifier>()) return m->mode;
    return NavMeshModifier::Mode::Walkable;
}
}  // namespace

bool NavMesh::Build(const std::vector<NavMeshBuildSource>& sources, const NavMeshBuildSettings& settings) {
    return NavMeshWorld::Current().Build(sources, settings);
}

std::vector<NavMeshBuildSource> NavMesh::CollectSources() {
    std::vector<NavMeshBuildSource> sources;
    SceneManager::ForEachLoadedObject([&](GameObject& go) {
        if (!go.ActiveInHierarchy()) return;
        for (auto* c : go.GetComponents<Collider>()) {
            if (!c->Enabled() || c->IsTrigger() || go.GetComponentInParent<Rigidbody>()) continue;
            auto mode = ModeOf(go);
            // Ignore leaves the geometry out altogether, while NotWalkable still enters the build
            // and blocks space there.
            if (mode == NavMeshModifier::Mode::Ignore) continue;
            NavMeshBuildSource src;
            src.walkable = mode == NavMeshModifier::Mode::Walkable;
            c->AppendTriangles(src.vertices, src.triangles);
            if (!src.triangles.empty()) sources.push_back(std::move(src));
        }
    });
    return sources;
}

bool NavMesh::BuildFromScene(const NavMeshBuildSettings& settings) {
    return Build(CollectSources(), settings);
}

void NavMesh::Clear() {
    if (auto* w = NavMeshWorld::Find()) w->Clear();
}

bool NavMesh::HasData() {
    auto* w = NavMeshWorld::Find();
    return w && w->HasData();
}

int NavMesh::PolygonCount() {
    auto* w = NavMeshWorld::Find();
    return w ? w->PolygonCount() : 0;
}

bool NavMesh::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask) {
    hit = NavMeshHit{};
    auto* w = NavMeshWorld::Find();
    // Written as a negated comparison so that a NaN distance is refused too.
    if (!w || !w->HasData() || !(maxDistance > 0)) return false;
    dtQueryFilter filter = FilterFor(areaMask);
    float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    // The search can succeed without finding a polygon and leaves ref at 0, so both have to be
    // tested.
    if (dtStatusFailed(w->Query()->findNearestPoly(&source.x, extents, &filter, &ref, nearest)) || !ref)
        return false;
    Vector3 p(nearest[0], nearest[1], nearest[2]);
    float d = Vec::Distance(p, source);
    // The search volume is a box, so its corners reach further than maxDistance. With maxDistance
    // 1, a point offset by (0.9, 0, 0.9) is inside the box but about 1.27 away, and is refused.
    if (d > maxDistance) return false;
    hit.position = p;
    hit.distance = d;
    hit.mask = 1;
    hit.hit = true;
    return true;
}

bool NavMesh::CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path) {
    // Reset before the first check, so each early return leaves an invalid path without corners.
    path.corners.clear();
    path.status = NavMeshPathStatus::PathInvalid;
    auto* w = NavMeshWorld::Find();
    if (!w || !w->HasData()) return false;
    dtNavMeshQuery* q = w->Query();
    dtQueryFilter filter = FilterFor(areaMask);
    // The start has to be nearly on the mesh, while the target may be projected from much further
    // away.
    float startExt[3] = {OnMeshHorizontal, OnMeshVertical, OnMeshHorizontal};
    float endExt[3] = {DestinationSearch, DestinationSearch, DestinationSearch};
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    if (dtStatusFailed(q->findNearestPoly(&source.x, startExt, &filter, &startRef, start)) || !startRef)
        return false;
    if (dtStatusFailed(q->findNearestPoly(&target.x, endExt, &filter, &endRef, end)) || !endRef) return false;
    dtPolyRef polys[MaxPathPolys];
    int count = 0;
    dtStatus status = q->findPath(startRef, endRef, start, end, &filter, polys, &count, MaxPathPolys);
    if (dtStatusFailed(status) || count == 0) return false;
    // findPath also succeeds when it cannot reach the target and then ends at the polygon it found
    // closest to it. The end moves onto that polygon, so the last corner is where the path really
    // stops.
    bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[count - 1] != endRef;
    if (partial) q->closestPointOnPoly(polys[count - 1], end, end, nullptr);
    float corners[MaxCorners * 3];
    int cornerCount = 0;
    if (dtStatusFailed(q->findStraightPath(start, end, polys, count, corners, nullptr, nullptr, &cornerCount,
                                           MaxCorners)))
        return false;
    for (int i = 0; i < cornerCount; ++i)
        path.corners.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

}  // namespace Quornix::Engine
