/*
 * Registers the readers that build rendering components and assets from JSON. Component readers
 * fill in a component they are handed, while asset readers return a new asset; both share the
 * parse helpers, so a material or mesh can be written inline or named by path. Bad data and
 * missing assets end in an exception, not in a half-read result returned as good. Readers that
 * load other assets hold the Resources by reference, so it must outlive them.
 */
#include "platform/engine/rendering/RenderingTypes.h"

#include <nlohmann/json.hpp>

#include "platform/engine/core/Application.h"
#include "platform/engine/core/ComponentType.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/JsonFields.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/rendering/Animator.h"
#include "platform/engine/rendering/Camera.h"
#include "platform/engine/rendering/Light.h"
#include "platform/engine/rendering/LineRenderer.h"
#include "platform/engine/rendering/MeshFilter.h"
#include "platform/engine/rendering/MeshRenderer.h"
#include "platform/engine/rendering/ParticleSystem.h"
#include "platform/engine/rendering/SkinnedMeshRenderer.h"
#include "platform/engine/rendering/Sprite.h"
#include "platform/engine/rendering/TrailRenderer.h"

namespace Quornix::Engine {

namespace {
using nlohmann::json;
using namespace JsonFields;

// Serves both the AnimationClip asset and states that carry their clip inline. A length of 0 is
// accepted, a negative one throws. Events keep the order they have in the file.
AnimationClip ParseClip(const json& j) {
    AnimationClip clip;
    Read(j, "length", clip.length);
    Read(j, "loop", clip.loop);
    if (clip.length < 0) throw std::runtime_error("a clip's length is negative");
    for (const json& e : j.value("events", json::array())) {
        AnimationEvent event;
        // `at` throws on a missing key, so an event without a time or a name fails the whole clip.
        event.time = e.at("time").get<double>();
        event.name = e.at("name").get<std::string>();
        // The three keys are tried in turn and a later one overwrites an earlier: with both "int":
        // 2 and "string": "a", the argument ends up as "a".
        if (auto it = e.find("int"); it != e.end()) event.argument = it->get<int>();
        if (auto it = e.find("float"); it != e.end()) event.argument = it->get<float>();
        if (auto it = e.find("string"); it != e.end()) event.argument = it->get<std::string>();
        clip.events.push_back(std::move(event));
    }
    return clip;
}

// Turns a null result into an exception carrying the path, so a wrong path shows up while loading
// and not when the material is used. A `path` that is not a string throws too.
std::shared_ptr<Texture> LoadTexture(Resources& resources, const json& path) {
    auto texture = resources.Load<Texture2D>(path.get<std::string>());
    if (!texture) throw std::runtime_error("missing texture '" + path.get<std::string>() + "'");
    return texture;
}

// A string names a material asset to load; anything else is read as the fields of a new material,
// whose shader is "Standard" unless given.
std::shared_ptr<Material> ParseMaterial(Resources& resources, const json& j) {
    if (j.is_string()) {
        auto material = resources.Load<Material>(j.get<std::string>());
        if (!material) throw std::runtime_error("missing material '" + j.get<std::string>() + "'");
        return material;
    }
    auto m = std::make_shared<Material>(j.value("shader", std::string("Standard")));
    Read(j, "name", m->name);
    Read(j, "renderQueue", m->renderQueue);
    // The two shortcuts are applied before the named maps below, so if an entry there addresses
    // the same property, the named entry is the one set last.
    if (auto it = j.find("color"); it != j.end()) m->SetMainColor(JsonFields::ToColor(*it));
    if (auto it = j.find("mainTexture"); it != j.end()) m->SetMainTexture(LoadTexture(resources, *it));
    for (const auto& [k, v] : ObjectField(j, "floats").items()) m->SetFloat(k, v.get<float>());
    for (const auto& [k, v] : ObjectField(j, "ints").items()) m->SetInt(k, v.get<int>());
    for (const auto& [k, v] : ObjectField(j, "colors").items()) m->SetColor(k, JsonFields::ToColor(v));
    for (const auto& [k, v] : ObjectField(j, "vectors").items()) {
        // Exactly four entries are needed: [1, 2, 3] throws rather than getting a made-up w.
        if (!v.is_array() || v.size() != 4)
            throw std::runtime_error("vector '" + k + "' is not [x, y, z, w]");
        m->SetVector(k, {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()});
    }
    for (const auto& [k, v] : ObjectField(j, "textures").items()) m->SetTexture(k, LoadTexture(resources, v));
    for (const auto& k : j.value("keywords", json::array())) m->EnableKeyword(k.get<std::string>());
    return m;
}

// "Cube" and "Quad" are taken as built-in shapes before any lookup, so an asset with exactly one
// of these paths cannot be reached from here. Other strings are loaded as assets, and an object is
// built into a new mesh.
std::shared_ptr<Mesh> ParseMesh(Resources& resources, const json& j) {
    if (j.is_string()) {
        auto text = j.get<std::string>();
        if (text == "Cube") return Mesh::CreateCube();
        if (text == "Quad") return Mesh::CreateQuad();
        auto mesh = resources.Load<Mesh>(text);
        if (!mesh) throw std::runtime_error("missing mesh '" + text + "'");
        return mesh;
    }
    auto mesh = std::make_shared<Mesh>();
    std::vector<Vector3> vertices;
    for (const auto& v : j.value("vertices", json::array())) vertices.push_back(ToVector3(v));
    // Vertices go in first because the mesh judges the triangles and uvs against them; setting
    // those earlier would test them against an empty mesh.
    mesh->SetVertices(std::move(vertices));
    if (!mesh->SetTriangles(j.value("triangles", std::vector<int>{})))
        throw std::runtime_error("mesh triangles do not fit its vertices");
    std::vector<Vector2> uv;
    // Each uv needs at least two numbers, as `at` throws on a shorter array; further entries are
    // ignored.
    for (const auto& v : j.value("uv", json::array()))
        uv.push_back({v.at(0).get<float>(), v.at(1).get<float>()});
    if (!mesh->SetUv(std::move(uv))) throw std::runtime_error("mesh uvs do not fit its vertices");
    return mesh;
}

// An integer is the raw mask, so -1 converts to all 32 bits set. Otherwise layer names are joined
// with OR; a single name without an array also works, since nlohmann iterates over a scalar as one
// element.
LayerMask ParseMask(const json& j) {
    if (j.is_number_integer()) return LayerMask(j.get<std::uint32_t>());
    LayerMask mask;
    for (const auto& n : j) {
        int layer = LayerMask::NameToLayer(n.get<std::string>());
        // An unknown name gives a negative layer, which must be caught before OfLayer turns it
        // into a mask.
        if (layer < 0) throw std::runtime_error("unknown layer '" + n.get<std::string>() + "'");
        mask = mask | LayerMask::OfLayer(layer);
    }
    return mask;
}

// Reads the fields that the mesh, skinned mesh, line and trail renderers have in common; their own
// readers call it first and then add the rest.
void ReadRenderer(Resources& resources, Renderer& r, const json& j) {
    Read(j, "size", r.size);
    Read(j, "sortingOrder", r.sortingOrder);
    Read(j, "sortingLayerName", r.sortingLayerName);
    Read(j, "receiveShadows", r.receiveShadows);
    Read(j, "castShadows", r.castShadows);
    if (auto it = j.find("material"); it != j.end()) r.SetSharedMaterial(ParseMaterial(resources, *it));
    // Read after "material" and replaces the whole list: "material": "a" with "materials": ["b",
    // "c"] leaves b and c, and an empty array leaves no material at all. Both keys set shared
    // materials, so a copy is made only when GetMaterial or GetMaterials asks for one.
    if (auto it = j.find("materials"); it != j.end()) {
        std::vector<std::shared_ptr<Material>> list;
        for (const auto& m : *it) list.push_back(ParseMaterial(resources, m));
        r.SetSharedMaterials(std::move(list));
    }
}

// Ties each component's type name to the function that reads its JSON. Only readers that load
// assets capture `res`; a new reader that needs a mesh, clip or material has to do the same.
void RegisterComponents(Resources& res) {
    RegisterComponentType<Animator>(res, "Animator", [&res](Animator& a, const json& j) {
        Read(j, "speed", a.speed);
        Read(j, "applyRootMotion", a.applyRootMotion);
        ReadEnum(
            j, "updateMode", a.updateMode,
            {{"Normal", AnimatorUpdateMode::Normal}, {"UnscaledTime", AnimatorUpdateMode::UnscaledTime}});
        // States are added before the default state and the trigger transitions, which refer to
        // them by name.
        for (const json& s : j.value("states", json::array())) {
            AnimationClip clip;
            // With "clip" the state uses a clip asset; without it the state object itself holds
            // the length, loop and events. The asset is copied, so the state's clip is separate
            // from the loaded one.
            if (auto it = s.find("clip"); it != s.end()) {
                auto shared = res.Load<AnimationClip>(it->get<std::string>());
                if (!shared) throw std::runtime_error("missing clip '" + it->get<std::string>() + "'");
                clip = *shared;
            } else {
                clip = ParseClip(s);
            }
            a.AddState(s.at("name").get<std::string>(), std::move(clip), s.value("next", std::string()));
        }
        if (auto it = j.find("defaultState"); it != j.end()) a.SetDefaultState(it->get<std::string>());
        for (const json& t : j.value("triggers", json::array()))
            a.AddTriggerTransition(t.at("trigger").get<std::string>(), t.at("to").get<std::string>(),
                                   t.value("from", std::string()));
        for (const auto& [name, v] : ObjectField(j, "parameters").items()) {
            // The way a value is written picks the parameter's kind: true sets a bool, 3 an
            // integer and 3.0 a float. A float parameter with a whole value therefore needs its
            // decimal point, and a string throws in the last branch.
            if (v.is_boolean())
                a.SetBool(name, v.get<bool>());
            else if (v.is_number_integer())
                a.SetInteger(name, v.get<int>());
            else
                a.SetFloat(name, v.get<float>());
        }
    });
    RegisterComponentType<ParticleSystem>(res, "ParticleSystem", [](ParticleSystem& p, const json& j) {
        Read(j, "duration", p.duration);
        Read(j, "loop", p.loop);
        Read(j, "playOnAwake", p.playOnAwake);
        Read(j, "startDelay", p.startDelay);
        Read(j, "simulationSpeed", p.simulationSpeed);
        Read(j, "useUnscaledTime", p.useUnscaledTime);
        Read(j, "emissionEnabled", p.emissionEnabled);
        Read(j, "rateOverTime", p.rateOverTime);
        Read(j, "maxParticles", p.maxParticles);
        Read(j, "startLifetime", p.startLifetime);
        Read(j, "startSpeed", p.startSpeed);
        Read(j, "startSize", p.startSize);
        Read(j, "startColor", p.startColor);
        Read(j, "collisionEnabled", p.collisionEnabled);
        // Parsed only when the key is there; otherwise the mask keeps its default of every layer.
        if (auto it = j.find("collidesWith"); it != j.end()) p.collidesWith = ParseMask(*it);
        Read(j, "gravityModifier", p.gravityModifier);
        Read(j, "collisionRadius", p.collisionRadius);
    });
    // The mesh may be a built-in name, an asset path or an inline object, as ParseMesh decides.
    RegisterComponentType<MeshFilter>(res, "MeshFilter", [&res](MeshFilter& f, const json& j) {
        if (auto it = j.find("mesh"); it != j.end()) f.SetSharedMesh(ParseMesh(res, *it));
    });
    RegisterComponentType<MeshRenderer>(res, "MeshRenderer",
                                        [&res](MeshRenderer& r, const json& j) { ReadRenderer(res, r, j); });
    RegisterComponentType<SkinnedMeshRenderer>(res, "SkinnedMeshRenderer",
                                               [&res](SkinnedMeshRenderer& r, const json& j) {
                                                   ReadRenderer(res, r, j);
                                                   if (auto it = j.find("mesh"); it != j.end())
                                                       r.sharedMesh = ParseMesh(res, *it);
                                                   Read(j, "updateWhenOffscreen", r.updateWhenOffscreen);
                                               });
    RegisterComponentType<LineRenderer>(res, "LineRenderer", [&res](LineRenderer& r, const json& j) {
        ReadRenderer(res, r, j);
        std::vector<Vector3> points;
        // The list is set even without "positions", in which case the line gets no points.
        for (const auto& p : j.value("positions", json::array())) points.push_back(ToVector3(p));
        r.SetPositions(std::move(points));
        Read(j, "startWidth", r.startWidth);
        Read(j, "endWidth", r.endWidth);
        Read(j, "widthMultiplier", r.widthMultiplier);
        Read(j, "startColor", r.startColor);
        Read(j, "endColor", r.endColor);
        Read(j, "useWorldSpace", r.useWorldSpace);
        Read(j, "loop", r.loop);
    });
    RegisterComponentType<TrailRenderer>(res, "TrailRenderer", [&res](TrailRenderer& r, const json& j) {
        ReadRenderer(res, r, j);
        Read(j, "time", r.time);
        Read(j, "minVertexDistance", r.minVertexDistance);
        Read(j, "startWidth", r.startWidth);
        Read(j, "endWidth", r.endWidth);
        Read(j, "startColor", r.startColor);
        Read(j, "endColor", r.endColor);
        Read(j, "emitting", r.emitting);
        Read(j, "autodestruct", r.autodestruct);
    });
    RegisterComponentType<Camera>(res, "Camera", [](Camera& c, const json& j) {
        Read(j, "fieldOfView", c.fieldOfView);
        Read(j, "nearClipPlane", c.nearClipPlane);
        Read(j, "farClipPlane", c.farClipPlane);
        Read(j, "orthographic", c.orthographic);
        Read(j, "orthographicSize", c.orthographicSize);
        Read(j, "depth", c.depth);
        Read(j, "pixelWidth", c.pixelWidth);
        Read(j, "pixelHeight", c.pixelHeight);
        Read(j, "backgroundColor", c.backgroundColor);
        // Set through a call and only when given, so a file without "aspect" leaves the camera's
        // own handling of it untouched.
        if (auto it = j.find("aspect"); it != j.end()) c.SetAspect(it->get<float>());
        if (auto it = j.find("cullingMask"); it != j.end()) c.cullingMask = ParseMask(*it);
        if (auto it = j.find("eventMask"); it != j.end()) c.eventMask = ParseMask(*it);
        ReadEnum(j, "clearFlags", c.clearFlags,
                 {{"Skybox", CameraClearFlags::Skybox},
                  {"SolidColor", CameraClearFlags::SolidColor},
                  {"Depth", CameraClearFlags::Depth},
                  {"Nothing", CameraClearFlags::Nothing}});
        // Tested after the reads, so it judges the final sizes, whether they came from the file or
        // were already in the camera. Both must be at least 1.
        if (c.pixelWidth < 1 || c.pixelHeight < 1)
            throw std::runtime_error("a camera's pixel size is not positive");
    });
    RegisterComponentType<Light>(res, "Light", [](Light& l, const json& j) {
        // The JSON key is "lightType" although the field is called `type`.
        ReadEnum(j, "lightType", l.type,
                 {{"Spot", LightType::Spot},
                  {"Directional", LightType::Directional},
                  {"Point", LightType::Point}});
        Read(j, "color", l.color);
        Read(j, "intensity", l.intensity);
        Read(j, "range", l.range);
        Read(j, "spotAngle", l.spotAngle);
        ReadEnum(j, "shadows", l.shadows,
                 {{"None", LightShadows::None}, {"Hard", LightShadows::Hard}, {"Soft", LightShadows::Soft}});
        if (auto it = j.find("cullingMask"); it != j.end()) l.cullingMask = ParseMask(*it);
    });
}

// Ties each asset type's name to the function that builds it. These readers work from the JSON
// alone and leave their first argument unused.
void RegisterAssets(Resources& res) {
    res.RegisterAssetType<AnimationClip>("AnimationClip", [](std::string_view, const json& j) {
        return std::make_shared<AnimationClip>(ParseClip(j));
    });
    res.RegisterAssetType<Texture2D>(
        "Texture2D", [](std::string_view, const json& j) -> std::shared_ptr<Asset> {
            // RGBA32 is the starting value that ReadEnum may replace.
            TextureFormat format = TextureFormat::RGBA32;
            ReadEnum(j, "format", format,
                     {{"Alpha8", TextureFormat::Alpha8},
                      {"RGB24", TextureFormat::RGB24},
                      {"RGBA32", TextureFormat::RGBA32},
                      {"ARGB32", TextureFormat::ARGB32},
                      {"RGBAHalf", TextureFormat::RGBAHalf},
                      {"RGBAFloat", TextureFormat::RGBAFloat}});
            // A missing side counts as 1. The range check comes before the texture is made, so an
            // oversized request such as MaxSize + 1 throws without any pixels being allocated.
            int width = j.value("width", 1), height = j.value("height", 1);
            if (width < 1 || height < 1 || width > Texture2D::MaxSize || height > Texture2D::MaxSize)
                throw std::runtime_error("size " + std::to_string(width) + " x " + std::to_string(height) +
                                         " is not valid");
            auto texture = std::make_shared<Texture2D>(width, height, format, j.value("mipChain", true));
            if (auto it = j.find("color"); it != j.end()) texture->Fill(JsonFields::ToColor(*it));
            ReadEnum(j, "wrapMode", texture->wrapMode,
                     {{"Repeat", TextureWrapMode::Repeat},
                      {"Clamp", TextureWrapMode::Clamp},
                      {"Mirror", TextureWrapMode::Mirror},
                      {"MirrorOnce", TextureWrapMode::MirrorOnce}});
            ReadEnum(j, "filterMode", texture->filterMode,
                     {{"Point", FilterMode::Point},
                      {"Bilinear", FilterMode::Bilinear},
                      {"Trilinear", FilterMode::Trilinear}});
            // Has to stay after the fill, so that the colour is already in the pixels being
            // applied.
            texture->Apply();
            return texture;
        });
    res.RegisterAssetType<Sprite>(
        "Sprite", [&res](std::string_view, const json& j) -> std::shared_ptr<Asset> {
            auto texture = res.Load<Texture2D>(j.at("texture").get<std::string>());
            if (!texture)
                throw std::runtime_error("missing texture '" + j.at("texture").get<std::string>() + "'");
            // Without "rect" the sprite covers its whole texture: 64 x 32 pixels give {0, 0, 64,
            // 32}. A given rect needs four numbers, the last two being width and height.
            Rect rect{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
            if (auto it = j.find("rect"); it != j.end())
                rect = {it->at(0).get<float>(), it->at(1).get<float>(), it->at(2).get<float>(),
                        it->at(3).get<float>()};
            Vector2 pivot{0.5f, 0.5f};
            Read(j, "pivot", pivot);
            auto sprite = Sprite::Create(texture, rect, pivot, j.value("pixelsPerUnit", 100.0f));
            // Sprite::Create answers a rect it cannot use with null, which becomes an exception
            // here so that no null sprite is returned as loaded.
            if (!sprite) throw std::runtime_error("the sprite does not fit its texture");
            return sprite;
        });
    res.RegisterAssetType<Material>("Material",
                                    [&res](std::string_view, const json& j) -> std::shared_ptr<Asset> {
                                        // ParseMaterial would take a string as the path of another
                                        // material, so it is refused here; a material asset must
                                        // hold its own fields and cannot merely point to another,
                                        // or to itself.
                                        if (!j.is_object())
                                            throw std::runtime_error("a material is a JSON object");
                                        return ParseMaterial(res, j);
                                    });
    res.RegisterAssetType<Mesh>("Mesh", [&res](std::string_view, const json& j) -> std::shared_ptr<Asset> {
        // Same rule as for materials: this also keeps an asset from being just "Cube" or another
        // mesh's path.
        if (!j.is_object()) throw std::runtime_error("a mesh is a JSON object");
        return ParseMesh(res, j);
    });
}
}  // namespace

// The order of the two calls does not matter to the readers, which look up other assets only when
// they run.
void RegisterRenderingTypes(Resources& resources) {
    RegisterComponents(resources);
    RegisterAssets(resources);
}

// Registers with the application's own Resources. Call it before loading anything that uses these
// type names, since they are unknown there until then.
void AddRenderingTypes(Application& app) {
    RegisterRenderingTypes(app.GetResources());
}

}  // namespace Quornix::Engine
