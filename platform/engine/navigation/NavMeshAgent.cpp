/*
 * Steers one object over the nav mesh with a Detour path corridor, which holds the agent's
 * position and the polygons ahead of it. Placing snaps the agent to the nearest polygon, planning
 * fills the corridor with a route, and the frame update turns the corridor's corners into a
 * velocity and moves the position along the mesh. Planning and moving need a successful placement
 * first, which onMesh records. Polygon references belong to one mesh, so the update compares
 * generations and places and plans again after a rebuild.
 */
#include "platform/engine/navigation/NavMeshAgent.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/navigation/NavMeshWorld.h"

namespace Quornix::Engine {

namespace {
constexpr int MaxPathPolys = 256;
constexpr int MaxCorners = 32;
// The agent counts as moved by someone else when its transform is this far from where it put it.
constexpr float MovedTolerance = 1e-3f;
constexpr float ArrivalEpsilon = 1e-3f;
}  // namespace

struct NavMeshAgentState {
    dtPathCorridor corridor;
    dtQueryFilter filter;
    // The corners of each frame's steering, kept for their room.
    std::vector<Vector3> corners;
    // init allocates the corridor's polygon buffer, sized like the array Plan copies into it, so
    // it has to run before the first reset.
    NavMeshAgentState() {
        corridor.init(MaxPathPolys);
        corners.reserve(MaxCorners);
    }

    // The corners run from the agent's position towards the target, without the position itself.
    // Corners almost at the position are dropped, so the list can be empty at the end of a path
    // and callers must allow for that.
    int Corners(dtNavMeshQuery* q, std::vector<Vector3>& out) {
        float verts[MaxCorners * 3];
        unsigned char flags[MaxCorners];
        dtPolyRef polys[MaxCorners];
        int n = corridor.findCorners(verts, flags, polys, MaxCorners, q, &filter);
        out.clear();
        for (int i = 0; i < n; ++i) out.emplace_back(verts[i * 3], verts[i * 3 + 1], verts[i * 3 + 2]);
        return n;
    }
};

NavMeshAgent::NavMeshAgent() : state(std::make_unique<NavMeshAgentState>()) {}
NavMeshAgent::~NavMeshAgent() = default;

// The corridor works at mesh height, so baseOffset is taken off here and added back in
// WriteTransform. If no mesh is near yet, onMesh stays false and Update tries again on later
// frames.
void NavMeshAgent::OnEnable() {
    onMesh = false;
    generation = -1;
    Place(transform()->Position() - Vector3(0, baseOffset, 0));
}

// destination is kept but hasPath is not, so enabling the agent again places it without resuming
// the old route.
void NavMeshAgent::OnDisable() {
    hasPath = false;
    onMesh = false;
    velocity = desiredVelocity = Vector3(0);
}

// Resets the corridor to the single polygon found, which discards the planned route. A caller that
// wants to keep its path has to call Plan afterwards.
bool NavMeshAgent::Place(const Vector3& position) {
    auto* w = NavMeshWorld::Find();
    onMesh = false;
    if (!w || !w->HasData()) return false;
    generation = w->Generation();
    // Large agents search further: the defaults give half extents of 1, 2, 1, while a radius of 3
    // gives 3, 2, 3.
    float extents[3] = {std::max(NavMesh::OnMeshHorizontal, radius),
                        std::max(NavMesh::OnMeshVertical, height),
                        std::max(NavMesh::OnMeshHorizontal, radius)};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(w->Query()->findNearestPoly(&position.x, extents, &state->filter, &ref, nearest)) ||
        !ref)
        return false;
    state->corridor.reset(ref, nearest);
    onMesh = true;
    if (updatePosition) WriteTransform();
    return true;
}

void NavMeshAgent::WriteTransform() {
    const float* p = state->corridor.getPos();
    transform()->SetPosition(Vector3(p[0], p[1] + baseOffset, p[2]));
    // Read back rather than computed, so rounding inside the transform is not taken for a move by
    // someone else.
    lastWritten = transform()->Position();
}

// A failure leaves the corridor and the path fields as they were, so the caller decides what
// becomes of the old path.
bool NavMeshAgent::Plan(const Vector3& target) {
    auto* w = NavMeshWorld::Find();
    if (!onMesh || !w || !w->HasData()) return false;
    dtNavMeshQuery* q = w->Query();
    float ext[3] = {NavMesh::DestinationSearch, NavMesh::DestinationSearch, NavMesh::DestinationSearch};
    dtPolyRef endRef = 0;
    float end[3];
    if (dtStatusFailed(q->findNearestPoly(&target.x, ext, &state->filter, &endRef, end)) || !endRef)
        return false;
    dtPolyRef polys[MaxPathPolys];
    int count = 0;
    // Starts from the corridor's own polygon and position, not the transform, so the new route
    // begins where the agent is simulated.
    dtStatus status = q->findPath(state->corridor.getFirstPoly(), endRef, state->corridor.getPos(), end,
                                  &state->filter, polys, &count, MaxPathPolys);
    if (dtStatusFailed(status) || count == 0) return false;
    bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[count - 1] != endRef;
    if (partial) q->closestPointOnPoly(polys[count - 1], end, end, nullptr);
    state->corridor.setCorridor(end, polys, count);
    pathStatus = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    hasPath = true;
    return true;
}

// The requested point is stored before planning, because Update plans to it again after a rebuild,
// when the projected end may differ.
bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (!IsActiveAndEnabled()) return false;
    destination = target;
    if (Plan(target)) return true;
    hasPath = false;
    pathStatus = NavMeshPathStatus::PathInvalid;
    return false;
}

// With a path this is the corridor's end: the request projected onto the mesh, or the point where
// a partial path stops. Without one it is the request as given.
Vector3 NavMeshAgent::Destination() const {
    if (!hasPath) return destination;
    const float* t = state->corridor.getTarget();
    return {t[0], t[1], t[2]};
}

bool NavMeshAgent::HasPath() const {
    return hasPath;
}
NavMeshPathStatus NavMeshAgent::PathStatus() const {
    return hasPath ? pathStatus : NavMeshPathStatus::PathInvalid;
}

std::vector<Vector3> NavMeshAgent::PathCorners() const {
    std::vector<Vector3> out;
    auto* w = NavMeshWorld::Find();
    if (!hasPath || !w || !w->HasData()) return out;
    state->Corners(w->Query(), out);
    return out;
}

// Measured along the corners: from (0,0,0) through (3,0,0) to (3,0,4) it is 3 + 4 = 7, not the
// straight distance of 5.
float NavMeshAgent::RemainingDistance() const {
    if (!hasPath) return 0;
    Vector3 at = NextPosition();
    float total = 0;
    for (const auto& c : PathCorners()) {
        total += Vec::Distance(at, c);
        at = c;
    }
    return total;
}

Vector3 NavMeshAgent::SteeringTarget() const {
    auto corners = PathCorners();
    return corners.empty() ? NextPosition() : corners.front();
}

// Shrinks the corridor to the polygon under the agent. The velocity is left alone, so Update
// brakes it to 0 at the agent's acceleration.
void NavMeshAgent::ResetPath() {
    hasPath = false;
    pathStatus = NavMeshPathStatus::PathInvalid;
    if (onMesh) state->corridor.reset(state->corridor.getFirstPoly(), state->corridor.getPos());
}

Vector3 NavMeshAgent::NextPosition() const {
    if (!onMesh) return transform()->Position() - Vector3(0, baseOffset, 0);
    const float* p = state->corridor.getPos();
    return {p[0], p[1], p[2]};
}

// Slides along the mesh surface from the current position and stops at its edges, keeping the
// path. Use Warp to jump to a separate place.
void NavMeshAgent::SetNextPosition(const Vector3& value) {
    auto* w = NavMeshWorld::Find();
    if (!onMesh || !w || !w->HasData()) return;
    state->corridor.movePosition(&value.x, w->Query(), &state->filter);
    if (updatePosition) WriteTransform();
}

// When no mesh is near, the transform stays where it was, and later placement attempts start from
// there and not from the requested position.
bool NavMeshAgent::Warp(const Vector3& position) {
    hasPath = false;
    velocity = desiredVelocity = Vector3(0);
    return Place(position);
}

bool NavMeshAgent::CalculatePath(const Vector3& target, NavMeshPath& path) const {
    path = NavMeshPath{};
    if (!onMesh) return false;
    return NavMesh::CalculatePath(NextPosition(), target, NavMesh::AllAreas, path);
}

void NavMeshAgent::Update() {
    auto* w = NavMeshWorld::Find();
    if (!w || !w->HasData()) {
        onMesh = false;
        return;
    }
    // Only checked while this component writes the transform, since otherwise lastWritten says
    // nothing about who moved it.
    bool moved =
        updatePosition && onMesh && Vec::Distance(transform()->Position(), lastWritten) > MovedTolerance;
    if (generation != w->Generation() || moved || !onMesh) {
        bool had = hasPath;
        if (Place(transform()->Position() - Vector3(0, baseOffset, 0)) && had) Plan(destination);
        if (!onMesh) hasPath = false;
    }
    if (!onMesh) return;
    const float dt = static_cast<float>(Time::DeltaTime());
    // A frame without elapsed time still places the agent again above, but leaves its velocity
    // unchanged.
    if (dt <= 0) return;

    desiredVelocity = Vector3(0);
    Vector3 pos = NextPosition();
    float remaining = 0;
    if (hasPath && !stopped) {
        std::vector<Vector3>& corners = state->corners;
        state->Corners(w->Query(), corners);
        Vector3 at = pos;
        for (const auto& c : corners) {
            remaining += Vec::Distance(at, c);
            at = c;
        }
        // The epsilon lets an agent with a stopping distance of 0 count as arrived.
        if (!corners.empty() && remaining > std::max(stoppingDistance, ArrivalEpsilon)) {
            Vector3 dir = Vec::Normalized(corners.front() - pos);
            float wanted = speed;
            if (autoBraking) {
                float left = std::max(0.0f, remaining - stoppingDistance);
                // The highest speed from which the agent can still stop in the distance left, the
                // square root of 2 * acceleration * distance. With acceleration 8, 1 unit left
                // allows 4, so a speed of 3.5 holds; 0.25 units left allow only 2.
                wanted = std::min(speed, std::sqrt(2.0f * std::max(acceleration, 0.01f) * left));
            }
            desiredVelocity = dir * wanted;
        }
    }
    // Without a path, or when stopped, the wanted velocity is 0 and the agent slows down
    // gradually. From rest, acceleration 8 and a frame of 0.02 seconds allow a change of 0.16.
    velocity = Vec::MoveTowards(velocity, desiredVelocity, std::max(acceleration, 0.0f) * dt);
    Vector3 step = velocity * dt;
    // Never step past the end of the path.
    if (hasPath && !stopped && remaining > 0) step = Vec::ClampMagnitude(step, remaining);
    if (Vec::SqrMagnitude(step) > 0) {
        Vector3 target = pos + step;
        // Keeps the position on the mesh and drops polygons already passed. At an edge the real
        // move can be shorter than the step, while velocity keeps its value.
        state->corridor.movePosition(&target.x, w->Query(), &state->filter);
    }
    if (updatePosition) WriteTransform();
    // Only the horizontal part sets the facing, so slopes do not tilt the object. Below a speed of
    // 0.01 the rotation is kept, as the direction means little there.
    Vector3 flat(velocity.x, 0, velocity.z);
    if (updateRotation && Vec::SqrMagnitude(flat) > 1e-4f)
        transform()->SetRotation(
            Quat::RotateTowards(transform()->Rotation(), Quat::LookRotation(flat), angularSpeed * dt));
}

}  // namespace Quornix::Engine
