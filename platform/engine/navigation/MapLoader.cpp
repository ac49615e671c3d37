/*
 * Builds a scene from a JSON map description. RegisterMaps finds the files, RegisterMap checks
 * each one and registers a scene whose loader calls Build. Build then reads the sections in order
 * (objects, points, spawn points, splines, zones, props) and makes the nav mesh last, from the
 * scene they left. Readers report bad data by throwing, and EachEntry turns that into a log line
 * for the entry, so the rest of the map still loads. Component readers registered with Resources
 * do the work for objects and splines.
 */
#include "platform/engine/navigation/MapLoader.h"

#include <nlohmann/json.hpp>

#include "platform/engine/core/Application.h"
#include "platform/engine/core/FileStore.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/LayerMask.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/Spline.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/navigation/NavMeshAgent.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"

namespace Quornix::Engine {

namespace {
using json = nlohmann::json;

// Only a missing key gives the fallback; a value of the wrong shape throws, so a typo is reported
// rather than replaced by a default.
Vector3 Vec3(const json& j, const char* key, Vector3 fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_array() || it->size() != 3)
        throw std::runtime_error(std::string("'") + key + "' is not [x, y, z]");
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

Vector3 Vec3(const json& j) {
    if (!j.is_array() || j.size() != 3) throw std::runtime_error("a point is not [x, y, z]");
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// Same rule as Vec3: the fallback stands in for a missing key, while a value that cannot convert
// to T throws.
template <class T>
T Value(const json& j, const char* key, T fallback) {
    auto it = j.find(key);
    return it == j.end() ? fallback : it->get<T>();
}

// Takes a layer by name or by number; both must land in 0 to 31.
int ReadLayer(const json& j) {
    int layer = j.is_string() ? LayerMask::NameToLayer(j.get<std::string>()) : j.get<int>();
    if (layer < 0 || layer > 31) throw std::runtime_error("unknown layer " + j.dump());
    return layer;
}

// The settings shared by the collider types. A "static" of false here can still be raised to true
// by Build, which marks an object's colliders static by default.
void ReadCollider(Collider& c, const json& j) {
    c.SetCenter(Vec3(j, "center", Vector3(0)));
    c.SetIsTrigger(Value(j, "isTrigger", false));
    c.SetStatic(Value(j, "static", false));
    c.SetEnabled(Value(j, "enabled", true));
}

// Expects the geometry in the component's own JSON, which is the form ResolveMeshes leaves behind
// for named meshes.
std::shared_ptr<TriangleMesh> ReadMesh(const json& j) {
    auto mesh = std::make_shared<TriangleMesh>();
    for (const auto& v : j.at("vertices")) mesh->vertices.push_back(Vec3(v));
    mesh->triangles = j.at("triangles").get<std::vector<int>>();
    for (const char* key : {"uv", "uv2"}) {
        auto it = j.find(key);
        if (it == j.end()) continue;
        auto& out = std::string(key) == "uv" ? mesh->uv : mesh->uv2;
        for (const auto& uv : *it) out.emplace_back(uv.at(0).get<float>(), uv.at(1).get<float>());
    }
    // Checked before the mesh reaches a collider, so an index past the last vertex ends here as an
    // error.
    if (!mesh->IsValid())
        throw std::runtime_error("mesh indices or texture coordinates do not match its vertices");
    return mesh;
}

void Place(GameObject& go, const json& j) {
    if (auto it = j.find("tag"); it != j.end()) go.SetTag(it->get<std::string>());
    if (auto it = j.find("layer"); it != j.end()) go.SetLayer(ReadLayer(*it));
    // Sets the world pose but the local scale; for an object without a parent the two are the
    // same.
    go.transform()->SetPosition(Vec3(j, "position", Vector3(0)));
    go.transform()->SetRotation(Quat::Euler(Vec3(j, "rotation", Vector3(0))));
    go.transform()->SetLocalScale(Vec3(j, "scale", Vector3(1)));
}

// Replaces "mesh": name in mesh colliders with the map's mesh of that name, all the way down.
void ResolveMeshes(json& object, const json& meshes) {
    if (auto it = object.find("components"); it != object.end() && it->is_array()) {
        for (auto& c : *it) {
            if (!c.is_object() || c.value("type", "") != "MeshCollider") continue;
            auto name = c.find("mesh");
            // A collider without a mesh name carries its own vertices and triangles and is left
            // alone.
            if (name == c.end() || !name->is_string()) continue;
            auto found = meshes.find(name->get<std::string>());
            if (found == meshes.end())
                throw std::runtime_error("unknown mesh '" + name->get<std::string>() + "'");
            // The mesh's keys overwrite the component's keys of the same name, while others, such
            // as "isTrigger", stay.
            for (auto& [k, v] : found->items()) c[k] = v;
            c.erase("mesh");
        }
    }
    if (auto it = object.find("children"); it != object.end() && it->is_array())
        for (auto& child : *it) ResolveMeshes(child, meshes);
}

NavMeshModifier::Mode ReadNavMode(const std::string& s) {
    if (s == "walkable") return NavMeshModifier::Mode::Walkable;
    if (s == "notWalkable") return NavMeshModifier::Mode::NotWalkable;
    if (s == "ignore") return NavMeshModifier::Mode::Ignore;
    throw std::runtime_error("unknown navigation mode '" + s + "'");
}

// A missing section is fine and does nothing; one that is not a list is logged and skipped. The
// try sits inside the loop, so if the second of three entries throws, the first and third are
// still read.
template <class F>
void EachEntry(const json& map, const char* section, F&& fn) {
    auto it = map.find(section);
    if (it == map.end()) return;
    if (!it->is_array()) {
        Log::Error(std::string("Map '") + map.value("name", "?") + "': '" + section + "' is not a list");
        return;
    }
    for (const auto& entry : *it) {
        try {
            fn(entry);
        } catch (const std::exception& e) {
            Log::Error(std::string("Map '") + map.value("name", "?") + "': bad entry in '" + section +
                       "': " + e.what());
        }
    }
}

// An object made for one map entry; destroyed again unless the entry is read to its end.
struct Built {
    GameObject* object;
    explicit Built(std::string name) : object(GameObject::Create(std::move(name))) {}
    ~Built() {
        if (object) Object::DestroyImmediate(object);
    }
    // Has to be the last step of an entry: a throw after it would leave the object in the scene.
    void Keep() { object = nullptr; }
};
}  // namespace

// Run by RegisterMap and again by each Build, so it must stay harmless to repeat with the same
// names.
void MapLoader::RegisterComponentTypes(Resources& r) {
    r.RegisterComponentType("BoxCollider", [](GameObject& go, const json& j) -> Component* {
        auto* c = go.AddComponent<BoxCollider>();
        c->SetSize(Vec3(j, "size", Vector3(1)));
        ReadCollider(*c, j);
        return c;
    });
    r.RegisterComponentType("SphereCollider", [](GameObject& go, const json& j) -> Component* {
        auto* c = go.AddComponent<SphereCollider>();
        c->SetRadius(Value(j, "radius", 0.5f));
        ReadCollider(*c, j);
        return c;
    });
    r.RegisterComponentType("CapsuleCollider", [](GameObject& go, const json& j) -> Component* {
        auto* c = go.AddComponent<CapsuleCollider>();
        c->SetRadius(Value(j, "radius", 0.5f));
        c->SetHeight(Value(j, "height", 2.0f));
        c->SetDirection(Value(j, "direction", 1));
        ReadCollider(*c, j);
        return c;
    });
    r.RegisterComponentType("MeshCollider", [](GameObject& go, const json& j) -> Component* {
        // Read before the component is added, so bad geometry throws while the object is still
        // without this collider.
        auto mesh = ReadMesh(j);
        auto* c = go.AddComponent<MeshCollider>();
        c->SetMesh(mesh);
        ReadCollider(*c, j);
        return c;
    });
    r.RegisterComponentType("Rigidbody", [](GameObject& go, const json& j) -> Component* {
        auto* rb = go.AddComponent<Rigidbody>();
        rb->SetMass(Value(j, "mass", 1.0f));
        rb->SetDrag(Value(j, "drag", 0.0f));
        rb->SetAngularDrag(Value(j, "angularDrag", 0.05f));
        rb->SetUseGravity(Value(j, "useGravity", true));
        rb->SetIsKinematic(Value(j, "isKinematic", false));
        rb->SetFreezeRotation(Value(j, "freezeRotation", false));
        return rb;
    });
    r.RegisterComponentType("NavMeshAgent", [](GameObject& go, const json& j) -> Component* {
        auto* a = go.AddComponent<NavMeshAgent>();
        // The fallback is the value the new agent already has, so the defaults are kept in
        // NavMeshAgent and not repeated here.
        a->speed = Value(j, "speed", a->speed);
        a->angularSpeed = Value(j, "angularSpeed", a->angularSpeed);
        a->acceleration = Value(j, "acceleration", a->acceleration);
        a->stoppingDistance = Value(j, "stoppingDistance", a->stoppingDistance);
        a->autoBraking = Value(j, "autoBraking", a->autoBraking);
        a->radius = Value(j, "radius", a->radius);
        a->height = Value(j, "height", a->height);
        a->baseOffset = Value(j, "baseOffset", a->baseOffset);
        return a;
    });
    r.RegisterComponentType("NavMeshModifier", [](GameObject& go, const json& j) -> Component* {
        auto* m = go.AddComponent<NavMeshModifier>();
        // A modifier without a mode excludes its object from walking.
        m->mode = ReadNavMode(Value<std::string>(j, "mode", "notWalkable"));
        return m;
    });
    r.RegisterComponentType("MapPoint", [](GameObject& go, const json& j) -> Component* {
        auto* p = go.AddComponent<MapPoint>();
        p->team = Value(j, "team", 0);
        p->group = Value<std::string>(j, "group", "");
        p->index = Value(j, "index", 0);
        return p;
    });
    r.RegisterComponentType("MapZone", [](GameObject& go, const json& j) -> Component* {
        auto* z = go.AddComponent<MapZone>();
        z->kind = Value<std::string>(j, "kind", "");
        return z;
    });
    r.RegisterComponentType("Spline", [](GameObject& go, const json& j) -> Component* {
        auto* s = go.AddComponent<Spline>();
        std::string mode = Value<std::string>(j, "mode", "catmullRom");
        // Needed because the choice below would otherwise take any misspelt mode as catmullRom.
        if (mode != "linear" && mode != "catmullRom")
            throw std::runtime_error("unknown spline mode '" + mode + "'");
        s->mode = mode == "linear" ? SplineMode::Linear : SplineMode::CatmullRom;
        s->closed = Value(j, "closed", false);
        s->kind = Value<std::string>(j, "kind", "");
        int i = 0;
        if (auto it = j.find("points"); it != j.end()) {
            for (const auto& p : *it) {
                // Each point becomes a child object, named Point0, Point1 and so on in list order.
                GameObject* point = GameObject::Create("Point" + std::to_string(i++));
                // With false the child keeps its local values, and the position set next is
                // relative to the spline object, so moving that object moves the whole curve.
                point->transform()->SetParent(go.transform(), false);
                point->transform()->SetLocalPosition(Vec3(p));
            }
        }
        return s;
    });
}

NavMeshBuildSettings MapLoader::ReadNavigation(const json& j) {
    NavMeshBuildSettings s;
    // Anything but an object, such as a plain true, means the default settings.
    if (!j.is_object()) return s;
    s.agentRadius = Value(j, "agentRadius", s.agentRadius);
    s.agentHeight = Value(j, "agentHeight", s.agentHeight);
    s.agentClimb = Value(j, "agentClimb", s.agentClimb);
    s.agentSlope = Value(j, "agentSlope", s.agentSlope);
    s.cellSize = Value(j, "cellSize", s.cellSize);
    s.cellHeight = Value(j, "cellHeight", s.cellHeight);
    s.minRegionArea = Value(j, "minRegionArea", s.minRegionArea);
    s.mergeRegionArea = Value(j, "mergeRegionArea", s.mergeRegionArea);
    // Written as negated comparisons so that NaN fails too. A cell size of exactly 0.01 is
    // refused, while an agent radius of 0 is allowed.
    if (!(s.cellSize > 0.01f) || !(s.cellHeight > 0.01f) || !(s.agentHeight > 0) || !(s.agentRadius >= 0))
        throw std::runtime_error("navigation settings out of range");
    return s;
}

// Needs a current application. The nav mesh step must stay last, since it works from the scene
// that the sections before it filled.
void MapLoader::Build(const json& map) {
    auto& app = Application::Require();
    Resources& resources = app.GetResources();
    RegisterComponentTypes(resources);
    const json meshes = map.value("meshes", json::object());

    EachEntry(map, "objects", [&](const json& entry) {
        // A copy, because ResolveMeshes edits the description and the map itself is const.
        json description = entry;
        ResolveMeshes(description, meshes);
        GameObject* go = GameObject::Create(description.value("name", "GameObject"));
        if (!resources.BuildFromJson(*go, description)) {
            // The half-built object is removed before the throw, which EachEntry then logs.
            Object::DestroyImmediate(go);
            throw std::runtime_error("object '" + description.value("name", "?") + "' did not build");
        }
        // Objects are static unless the entry says otherwise. Colliders under a Rigidbody are
        // passed over because a body may move them, and "static": false does not undo a collider's
        // own "static": true.
        bool isStatic = description.value("static", true);
        for (auto* c : go->GetComponentsInChildren<Collider>(true))
            if (isStatic && !c->GetComponentInParent<Rigidbody>()) c->SetStatic(true);
        // A short form that puts the modifier on the entry's top object without listing it among
        // the components.
        if (auto nav = description.find("navigation"); nav != description.end())
            go->AddComponent<NavMeshModifier>()->mode = ReadNavMode(nav->get<std::string>());
    });
    // One counter serves both point lists: after three points, the first two spawn points get 3
    // and 4. It goes up after the entry's values are read, so a failed entry uses no number.
    int pointIndex = 0;
    auto addPoint = [&](const json& entry, bool spawn) {
        int team = entry.value("team", 0);
        // Tested before the object is made, so there is nothing to undo.
        if (spawn && team <= 0) throw std::runtime_error("a spawn point needs a team above 0");
        Built go(entry.at("name").get<std::string>());
        Place(*go.object, entry);
        auto* p = go.object->AddComponent<MapPoint>();
        p->team = team;
        p->group = entry.value("group", spawn ? "start" : "");
        p->index = pointIndex++;
        go.Keep();
    };
    EachEntry(map, "points", [&](const json& e) { addPoint(e, false); });
    EachEntry(map, "spawnPoints", [&](const json& e) { addPoint(e, true); });
    EachEntry(map, "splines", [&](const json& entry) {
        // Rewrites the entry as an object with one Spline component, so the registered reader
        // handles splines from this section and those inside objects alike.
        json description = {{"name", entry.at("name")},
                            {"components", json::array({json{{"type", "Spline"},
                                                             {"mode", entry.value("mode", "catmullRom")},
                                                             {"closed", entry.value("closed", false)},
                                                             {"kind", entry.value("kind", "")},
                                                             {"points", entry.at("points")}}})}};
        if (entry.at("points").size() < 2) throw std::runtime_error("a spline needs two points or more");
        GameObject* go = GameObject::Create(entry.at("name").get<std::string>());
        if (!resources.BuildFromJson(*go, description)) {
            Object::DestroyImmediate(go);
            throw std::runtime_error("spline did not build");
        }
    });
    EachEntry(map, "zones", [&](const json& entry) {
        Built go(entry.at("name").get<std::string>());
        Place(*go.object, entry);
        // A layer given in the entry was already set by Place; this covers the zones without one.
        if (!entry.contains("layer")) go.object->SetLayer(LayerMask::NameToLayer("Trigger"));
        // "box" takes precedence; without it the zone is a sphere, with a radius of 1 if "sphere"
        // is missing too. Both shapes are triggers.
        if (auto box = entry.find("box"); box != entry.end()) {
            auto* c = go.object->AddComponent<BoxCollider>();
            c->SetSize(Vec3(*box));
            c->SetIsTrigger(true);
        } else {
            auto* c = go.object->AddComponent<SphereCollider>();
            c->SetRadius(entry.value("sphere", 1.0f));
            c->SetIsTrigger(true);
        }
        go.object->AddComponent<MapZone>()->kind = entry.value("kind", "");
        go.Keep();
    });
    // Every key that begins with "props" lists instances, so each part of a map keeps its own list.
    std::vector<std::string> propKeys;
    for (const auto& [key, value] : map.items())
        if (key.rfind("props", 0) == 0) propKeys.push_back(key);
    for (const std::string& key : propKeys)
        EachEntry(map, key.c_str(), [&](const json& entry) {
            std::string path = entry.at("template").get<std::string>();
            // Position and rotation fall back to zero, whereas the name and scale below replace
            // the template's own only when the entry gives them.
            GameObject* go = resources.Instantiate(path, Vec3(entry, "position", Vector3(0)),
                                                   Quat::Euler(Vec3(entry, "rotation", Vector3(0))));
            if (!go) throw std::runtime_error("no template '" + path + "'");
            if (auto it = entry.find("name"); it != entry.end()) go->SetName(it->get<std::string>());
            if (auto it = entry.find("scale"); it != entry.end()) go->transform()->SetLocalScale(Vec3(*it));
        });

    auto nav = map.find("navigation");
    // An explicit false asks for no nav mesh; a missing key or true builds one with the default
    // settings.
    if (nav != map.end() && nav->is_boolean() && !nav->get<bool>()) {
        NavMesh::Clear();
        return;
    }
    // This step runs outside EachEntry, so it catches its own errors. Objects already built stay
    // in the scene.
    try {
        NavMeshBuildSettings settings = ReadNavigation(nav == map.end() ? json::object() : *nav);
        if (!NavMesh::BuildFromScene(settings))
            Log::Error("Map '" + map.value("name", "?") + "': no nav mesh came out of its geometry");
    } catch (const std::exception& e) {
        NavMesh::Clear();
        Log::Error("Map '" + map.value("name", "?") + "': " + e.what());
    }
}

bool MapLoader::RegisterMap(Application& app, const json& map) {
    // The type tests come before the reads they guard, so a malformed description returns false
    // instead of throwing. A build index of -1 or 1.5 is refused.
    if (!map.is_object() || !map.contains("name") || !map["name"].is_string() ||
        map["name"].get<std::string>().empty() || !map.contains("buildIndex") ||
        !map["buildIndex"].is_number_integer() || map["buildIndex"].get<int>() < 0) {
        Log::Error("Map description needs a \"name\" and a \"buildIndex\" of 0 or more");
        return false;
    }
    RegisterComponentTypes(app.GetResources());
    app.Scenes().Register(map["buildIndex"].get<int>(), map["name"].get<std::string>(),
                          [map](Scene&) { MapLoader::Build(map); });
    return true;
}

bool MapLoader::RegisterMap(Application& app, const std::filesystem::path& file) {
    auto text = ReadWholeFile(file);
    if (!text) {
        Log::Error("Map file '" + file.string() + "' cannot be read");
        return false;
    }
    // With exceptions turned off, a syntax error gives a discarded value, tested next.
    auto j = json::parse(*text, nullptr, false);
    if (j.is_discarded()) {
        Log::Error("Map file '" + file.string() + "' is not valid JSON");
        return false;
    }
    return RegisterMap(app, j);
}

int MapLoader::RegisterMaps(Application& app) {
    namespace fs = std::filesystem;
    fs::path root = app.Settings().assetsFolder / "maps";
    std::error_code ec;
    // The error code overload makes a missing folder count as no maps rather than throw.
    if (!fs::is_directory(root, ec)) return 0;
    std::vector<fs::path> files;
    // Looks at the folder's direct entries and does not go down into subfolders.
    for (auto& entry : fs::directory_iterator(root, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order is unspecified; sorting makes the order of registration the same on each
    // run.
    std::sort(files.begin(), files.end());
    int count = 0;
    for (const auto& f : files)
        if (RegisterMap(app, f)) ++count;
    return count;
}

}  // namespace Quornix::Engine
