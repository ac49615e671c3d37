#pragma once
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace Quornix::Engine {

enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

struct NavMeshHit {
    Vector3 position{0};
    Vector3 normal{0, 1, 0};
    float distance = 0;
    int mask = 0;
    bool hit = false;
};

class NavMeshPath {
public:
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    void ClearCorners() { corners.clear(); }
};

// Recast settings in world units; the cell sizes set the voxel grid.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;
    float agentSlope = 45.0f;
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    float minRegionArea = 2.0f;     // square units
    float mergeRegionArea = 16.0f;  // square units
    float maxEdgeLength = 12.0f;
    float maxSimplificationError = 1.3f;
};

// Input geometry in world space. Walkable sources let the slope decide; the others only block.
struct NavMeshBuildSource {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    bool walkable = true;
};

// Marks how an object (and the objects below it) feeds the nav mesh build from a scene.
class NavMeshModifier final : public Component {
public:
    enum class Mode { Walkable, NotWalkable, Ignore };
    Mode mode = Mode::NotWalkable;

protected:
    bool WantsFrameCalls() const override { return false; }
};

// Queries and building of the current application's nav mesh. The walkable area is area 0 (mask bit 1).
struct NavMesh {
    static constexpr int AllAreas = -1;
    // Half extents used to find the polygon under a position that should be on the mesh.
    static constexpr float OnMeshHorizontal = 1.0f;
    static constexpr float OnMeshVertical = 2.0f;
    // How far a destination off the mesh is projected to the nearest polygon.
    static constexpr float DestinationSearch = 10.0f;

    // Builds from explicit geometry; false (and an error logged) when no walkable area comes out.
    static bool Build(const std::vector<NavMeshBuildSource>& sources,
                      const NavMeshBuildSettings& settings = {});
    // Builds from the enabled non-trigger colliders without a rigid body in the loaded scenes, heeding
    // NavMeshModifier on the object or above it.
    static bool BuildFromScene(const NavMeshBuildSettings& settings = {});
    static std::vector<NavMeshBuildSource> CollectSources();
    static void Clear();
    static bool HasData();
    static int PolygonCount();

    // The nearest point on the mesh within maxDistance of `source`.
    static bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance,
                               int areaMask = AllAreas);
    // A path of corners from `source` (which must be on the mesh) towards `target` (projected onto the mesh).
    // Complete when it reaches the target's polygon, partial when it ends short, invalid with no corners.
    static bool CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path);
};

}  // namespace Quornix::Engine
