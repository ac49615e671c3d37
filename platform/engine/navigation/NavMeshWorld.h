#pragma once
#include <memory>
#include <vector>

#include "platform/engine/navigation/NavMesh.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace Quornix::Engine {

// One application's nav mesh (Detour) and its query object. Rebuilt when a map scene loads; agents notice
// a new mesh by its generation number and place themselves on it again.
class NavMeshWorld {
public:
    NavMeshWorld();
    ~NavMeshWorld();
    NavMeshWorld(const NavMeshWorld&) = delete;
    NavMeshWorld& operator=(const NavMeshWorld&) = delete;

    static NavMeshWorld& Current();
    static NavMeshWorld* Find();

    bool Build(const std::vector<NavMeshBuildSource>& sources, const NavMeshBuildSettings& settings);
    void Clear();
    bool HasData() const { return query != nullptr; }
    int Generation() const { return generation; }
    int PolygonCount() const { return polygons; }
    const NavMeshBuildSettings& Settings() const { return settings; }
    dtNavMesh* Mesh() const { return mesh; }
    dtNavMeshQuery* Query() const { return query; }

private:
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    NavMeshBuildSettings settings;
    int generation = 0;
    int polygons = 0;
};

}  // namespace Quornix::Engine
