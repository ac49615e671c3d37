#pragma once
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/navigation/NavMesh.h"

namespace Quornix::Engine {

class Application;
class Resources;
class Scene;

// A named point of a map (a spawn point when team > 0). `group` tells point sets apart ("start", "replaced").
class MapPoint final : public Component {
public:
    int team = 0;
    std::string group;
    int index = 0;

protected:
    bool WantsFrameCalls() const override { return false; }
};

// A trigger zone of a map; `kind` says what it is for ("water", "catapult").
class MapZone final : public Component {
public:
    std::string kind;

protected:
    bool WantsFrameCalls() const override { return false; }
};

// Battle maps as data: one JSON file per map under assets/maps/, registered as a scene by build index and
// name. A map holds
//   "name", "buildIndex", optional "navigation" (NavMeshBuildSettings fields, or false for no nav mesh),
//   "meshes": {name: {"vertices": [[x,y,z]...], "triangles": [...], "uv": [[u,v]...], "uv2": [...]}},
//   "objects": object templates (Resources' format; map geometry is static unless "static": false;
//              "navigation": "walkable" | "notWalkable" | "ignore"; a MeshCollider may say "mesh": name),
//   "points" and "spawnPoints": {"name", "position", "rotation", "team", "group", "tag"},
//   "splines": {"name", "kind", "mode": "linear" | "catmullRom", "closed", "points": [[x,y,z]...]},
//   "zones": {"name", "kind", "layer", "tag", "position", "rotation", "box": [x,y,z] | "sphere": r},
//   "props" and any other key beginning with "props" ("propsEscort"): {"template", "name", "position",
//              "rotation", "scale"} (instances of registered templates).
// A bad entry is logged and skipped; the rest of the map still loads.
class MapLoader {
public:
    // The physics, navigation, spline and map components as data template types.
    static void RegisterComponentTypes(Resources& resources);
    // Every "*.json" under the assets folder's "maps" folder; returns how many were registered.
    static int RegisterMaps(Application& app);
    static bool RegisterMap(Application& app, const std::filesystem::path& file);
    static bool RegisterMap(Application& app, const nlohmann::json& map);
    // Builds a map's objects into the active scene and its nav mesh from them.
    static void Build(const nlohmann::json& map);
    static NavMeshBuildSettings ReadNavigation(const nlohmann::json& settings);
};

}  // namespace Quornix::Engine
