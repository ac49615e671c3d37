#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/engine/core/Math.h"

namespace Quornix::Engine {

class GameObject;
class Transform;
class Component;

// An asset loaded by path: audio clips, textures, text.
class Asset {
public:
    virtual ~Asset() = default;
    std::string name;
};

class TextAsset final : public Asset {
public:
    std::string text;
};

class AudioClip final : public Asset {
public:
    double length = 1.0;
};

// Builds components of a data template from their JSON description.
using ComponentFactory = std::function<Component*(GameObject&, const nlohmann::json&)>;
// Builds an asset from its entry in the assets folder's manifest "resources.json".
using AssetLoader = std::function<std::shared_ptr<Asset>(std::string_view path, const nlohmann::json& entry)>;

// Templates and assets of one application, by resource path.
class Resources {
public:
    using TemplateBuilder = std::function<void(GameObject&)>;

    explicit Resources(std::string assetsFolder);
    ~Resources();

    void RegisterTemplate(std::string path, TemplateBuilder build);
    bool HasTemplate(std::string_view path) const;
    // The template's object, named after the last segment of its path; none (and a warning) when missing.
    // The template's own pose is kept.
    GameObject* Instantiate(std::string_view path, Transform* parent = nullptr);
    GameObject* Instantiate(std::string_view path, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);

    // Data templates: {"name":..., "tag":..., "layer":..., "active":..., "position":[x,y,z],
    // "rotation":[x,y,z] (Euler degrees), "scale":[x,y,z], "components":[{"type":..., ...}],
    // "children":[...]}.
    void RegisterComponentType(std::string typeName, ComponentFactory factory);
    bool RegisterTemplateFromJson(std::string path, const nlohmann::json& description);
    // Registers every "*.json" under the assets folder's "templates" folder, by its relative path without
    // the extension. Returns how many were registered; bad files are logged and skipped.
    int LoadTemplateFolder();
    // Builds one object (and its children) from a description, inside the current construction scope.
    bool BuildFromJson(GameObject& object, const nlohmann::json& description);

    // Assets of type T listed in "resources.json" under `manifestKey` ({"AudioClip": {"Audio/UI/Click":
    // {"length": 0.3}}}) are built by `loader` on their first Load.
    template <class T>
    void RegisterAssetType(std::string manifestKey, AssetLoader loader) {
        assetLoaders[std::type_index(typeid(T))] = {std::move(manifestKey), std::move(loader)};
    }

    template <class T>
    void RegisterAsset(std::string path, std::shared_ptr<T> asset) {
        assets[{std::type_index(typeid(T)), std::move(path)}] = std::move(asset);
    }
    // An asset by path: registered, a text file under the assets folder, or an entry of the manifest.
    // None and a warning when missing.
    template <class T>
    std::shared_ptr<T> Load(std::string_view path) {
        auto it = assets.find({std::type_index(typeid(T)), std::string(path)});
        if (it != assets.end()) return std::static_pointer_cast<T>(it->second);
        if (auto loaded = LoadFromDisk(std::type_index(typeid(T)), path))
            return std::static_pointer_cast<T>(loaded);
        WarnMissing(path);
        return nullptr;
    }
    const std::string& AssetsFolder() const { return assetsFolder; }
    // The instances created from templates so far, for the client's event trace.
    int InstantiatedCount() const { return instantiated; }

private:
    GameObject* DoInstantiate(std::string_view path, const Vector3* position, const Quaternion* rotation,
                              Transform* parent);
    std::shared_ptr<Asset> LoadFromDisk(std::type_index type, std::string_view path);
    std::shared_ptr<Asset> LoadFromManifest(std::type_index type, std::string_view path);
    const nlohmann::json& Manifest();
    void WarnMissing(std::string_view path) const;

    std::string assetsFolder;
    std::map<std::string, TemplateBuilder, std::less<>> templates;
    std::map<std::string, ComponentFactory, std::less<>> componentTypes;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> assets;
    std::map<std::type_index, std::pair<std::string, AssetLoader>> assetLoaders;
    // Read once, on the first manifest lookup; null when missing or unreadable.
    std::unique_ptr<nlohmann::json> manifest;
    int instantiated = 0;
};

}  // namespace Quornix::Engine
