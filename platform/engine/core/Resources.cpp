/*
 * Builds game objects from templates registered under a path and loads assets from the assets
 * folder. A JSON template is wrapped in a builder that runs at each instantiation, so its
 * component types need to be registered by then, not when the template is. Text assets are read
 * straight from files, while other types go through a manifest and the loader registered for their
 * type. Assets that load are stored under type and path.
 */
#include "platform/engine/core/Resources.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/engine/core/Application.h"
#include "platform/engine/core/FileStore.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/JsonFields.h"

namespace Quornix::Engine {

namespace {
std::string LastSegment(std::string_view path) {
    auto slash = path.find_last_of('/');
    // "units/tank" gives "tank", and a path without a slash is used whole.
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}
}  // namespace

Resources::Resources(std::string folder) : assetsFolder(std::move(folder)) {}
Resources::~Resources() = default;

void Resources::RegisterTemplate(std::string path, TemplateBuilder build) {
    // Registering a path again replaces its earlier builder.
    templates[std::move(path)] = std::move(build);
}

bool Resources::HasTemplate(std::string_view path) const {
    return templates.find(path) != templates.end();
}

GameObject* Resources::Instantiate(std::string_view path, Transform* parent) {
    return DoInstantiate(path, nullptr, nullptr, parent);
}

GameObject* Resources::Instantiate(std::string_view path, const Vector3& position, const Quaternion& rotation,
                                   Transform* parent) {
    return DoInstantiate(path, &position, &rotation, parent);
}

// A null position or rotation means the caller gave none, and what the builder set is then left
// alone.
GameObject* Resources::DoInstantiate(std::string_view path, const Vector3* position,
                                     const Quaternion* rotation, Transform* parent) {
    auto it = templates.find(path);
    if (it == templates.end()) {
        WarnMissing(path);
        return nullptr;
    }
    GameObject* object = nullptr;
    {
        // The scope lasts through building, parenting and placement, and ends before the object is
        // counted and returned.
        ConstructionScope scope;
        object = GameObject::Create(LastSegment(path));
        // A builder that throws is logged, and the object is still placed and returned with
        // whatever was built up to then.
        try {
            it->second(*object);
        } catch (const std::exception& e) {
            Log::Error("Template '" + std::string(path) + "' failed to build: " + e.what());
        }
        if (parent) object->transform()->SetParent(parent, position == nullptr);
        // Placement follows the builder and SetParent, so the caller's position replaces one set
        // by the template.
        if (position) object->transform()->SetPosition(*position);
        if (rotation) object->transform()->SetRotation(*rotation);
    }
    ++instantiated;
    return object;
}

void Resources::RegisterComponentType(std::string typeName, ComponentFactory factory) {
    componentTypes[std::move(typeName)] = std::move(factory);
}

// Applies the description field by field and stops at the first error. What was applied before it
// stays on the object, so false means partly built and not untouched.
bool Resources::BuildFromJson(GameObject& object, const nlohmann::json& d) {
    try {
        if (!d.is_object()) throw std::runtime_error("a template is a JSON object");
        if (auto it = d.find("name"); it != d.end()) object.SetName(it->get<std::string>());
        if (auto it = d.find("tag"); it != d.end()) object.SetTag(it->get<std::string>());
        if (auto it = d.find("layer"); it != d.end()) {
            // A layer may be given by name or number, and both go through the same check for 0 to
            // 31.
            int layer = it->is_string() ? LayerMask::NameToLayer(it->get<std::string>()) : it->get<int>();
            if (layer < 0 || layer > 31) throw std::runtime_error("unknown layer " + it->dump());
            object.SetLayer(layer);
        }
        if (auto p = JsonFields::ReadVector3(d, "position")) object.transform()->SetLocalPosition(*p);
        if (auto r = JsonFields::ReadVector3(d, "rotation")) object.transform()->SetLocalEulerAngles(*r);
        if (auto s = JsonFields::ReadVector3(d, "scale")) object.transform()->SetLocalScale(*s);
        if (auto it = d.find("components"); it != d.end()) {
            for (const auto& c : *it) {
                // A missing "type" throws here and is reported by the catch below like other
                // malformed fields.
                std::string type = c.at("type").get<std::string>();
                auto f = componentTypes.find(type);
                if (f == componentTypes.end())
                    throw std::runtime_error("unknown component type '" + type + "'");
                // The factory gets the component's whole JSON entry and reads its own fields from
                // it.
                if (!f->second(object, c))
                    throw std::runtime_error("component '" + type + "' rejected its fields");
            }
        }
        if (auto it = d.find("children"); it != d.end()) {
            for (const auto& c : *it) {
                GameObject* child = GameObject::Create("GameObject");
                // The child is attached before its fields are read, so its position, rotation and
                // scale are applied as local values under this parent.
                child->transform()->SetParent(object.transform(), false);
                // The failing child has already logged the error, so the parents return false
                // without logging it again.
                if (!BuildFromJson(*child, c)) return false;
            }
        }
        // Applied last, so the components and children are already in place when the object is
        // switched off.
        if (auto it = d.find("active"); it != d.end()) object.SetActive(it->get<bool>());
        return true;
    } catch (const std::exception& e) {
        Log::Error("Template of '" + object.Name() + "' is malformed: " + e.what());
        return false;
    }
}

bool Resources::RegisterTemplateFromJson(std::string path, const nlohmann::json& description) {
    // Only the outer shape is checked here; mistakes inside the description are logged when the
    // template is instantiated.
    if (!description.is_object()) {
        Log::Error("Template '" + path + "' is not a JSON object");
        return false;
    }
    // The description is copied into the builder, so the caller's JSON need not outlive this call.
    RegisterTemplate(path, [this, description](GameObject& object) { BuildFromJson(object, description); });
    return true;
}

int Resources::LoadTemplateFolder() {
    namespace fs = std::filesystem;
    fs::path root = fs::path(assetsFolder) / "templates";
    std::error_code ec;
    // Having no templates folder is not an error and simply counts as 0.
    if (!fs::is_directory(root, ec)) return 0;
    int count = 0;
    for (auto& entry : fs::recursive_directory_iterator(root, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        // The file's path below the folder, without its extension, becomes the key:
        // templates/units/tank.json is registered as "units/tank".
        std::string rel = fs::relative(entry.path(), root).replace_extension().generic_string();
        auto text = ReadWholeFile(entry.path());
        if (!text) {
            Log::Error("Template file '" + entry.path().string() + "' cannot be read");
            continue;
        }
        // With exceptions turned off, a syntax error comes back as a discarded value, so one bad
        // file is skipped and the rest still load.
        auto j = nlohmann::json::parse(*text, nullptr, false);
        if (j.is_discarded()) {
            Log::Error("Template file '" + entry.path().string() + "' is not valid JSON");
            continue;
        }
        if (RegisterTemplateFromJson(rel, j)) ++count;
    }
    return count;
}

const nlohmann::json& Resources::Manifest() {
    if (manifest) return *manifest;
    // An empty value is stored before reading, so a missing or broken manifest is tried and logged
    // once only. Lookups in it then find nothing.
    manifest = std::make_unique<nlohmann::json>();
    auto file = std::filesystem::path(assetsFolder) / "resources.json";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return *manifest;
    auto text = ReadWholeFile(file);
    if (!text) {
        Log::Error("Resource manifest '" + file.string() + "' cannot be read; its assets are unavailable");
        return *manifest;
    }
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("Resource manifest '" + file.string() +
                   "' is not a JSON object; its assets are unavailable");
        return *manifest;
    }
    *manifest = std::move(j);
    return *manifest;
}

// The type selects a loader and its manifest section, and the path selects the entry in that
// section. Failures return null and are not stored, so a later call tries again.
std::shared_ptr<Asset> Resources::LoadFromManifest(std::type_index type, std::string_view path) {
    auto loader = assetLoaders.find(type);
    if (loader == assetLoaders.end()) return nullptr;
    const auto& m = Manifest();
    auto section = m.find(loader->second.first);
    if (section == m.end() || !section->is_object()) return nullptr;
    auto entry = section->find(std::string(path));
    if (entry == section->end()) return nullptr;
    std::shared_ptr<Asset> asset;
    try {
        asset = loader->second.second(path, *entry);
    } catch (const std::exception& e) {
        Log::Error("Resource '" + std::string(path) + "' (" + loader->second.first +
                   ") is malformed: " + e.what());
        return nullptr;
    }
    if (!asset) return nullptr;
    // A name chosen by the loader is kept.
    if (asset->name.empty()) asset->name = LastSegment(path);
    // The type is part of the key, so assets of different types can share one path.
    assets[{type, std::string(path)}] = asset;
    return asset;
}

std::shared_ptr<Asset> Resources::LoadFromDisk(std::type_index type, std::string_view path) {
    if (type != std::type_index(typeid(TextAsset))) return LoadFromManifest(type, path);
    namespace fs = std::filesystem;
    fs::path rel(path);
    // The path is normalised before the test, so "a/../../b" is seen as "../b" and refused.
    if (rel.is_absolute() || rel.lexically_normal().string().starts_with("..")) return nullptr;
    // The path is tried as written first, then with each extension in turn, so "data" finds
    // data.txt ahead of data.json.
    for (const char* ext : {"", ".txt", ".json", ".csv"}) {
        fs::path p = fs::path(assetsFolder) / (std::string(path) + ext);
        std::error_code ec;
        if (!fs::is_regular_file(p, ec)) continue;
        auto text = ReadWholeFile(p);
        // A file that cannot be read is passed over and the next extension is tried.
        if (!text) continue;
        auto asset = std::make_shared<TextAsset>();
        asset->name = LastSegment(path);
        asset->text = std::move(*text);
        assets[{type, std::string(path)}] = asset;
        return asset;
    }
    return nullptr;
}

void Resources::WarnMissing(std::string_view path) const {
    Log::Warning("Resource not found: '" + std::string(path) + "'");
}

}  // namespace Quornix::Engine
