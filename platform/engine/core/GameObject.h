#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/ComponentIndex.h"
#include "platform/engine/core/LayerMask.h"
#include "platform/engine/core/Math.h"

namespace Quornix::Engine {

class Scene;
class Transform;

// A scene object: name, tag, layer, active flag, a transform and components. Owned by its scene.
class GameObject final : public Object {
public:
    // Kept in the block pool: objects made and dropped all battle long reuse their lists.
    using ComponentList = std::vector<std::unique_ptr<Component>, PoolAllocator<std::unique_ptr<Component>>>;

    // A new empty object at the root of the active scene.
    static GameObject* Create(std::string name = "GameObject");
    // Builds an object with `build` (add components, set fields, add children); Awake and OnEnable of
    // everything built run after `build` returns, in creation order.
    static GameObject* Build(std::string name, const std::function<void(GameObject&)>& build,
                             Transform* parent = nullptr);
    // Finds an active object by name in the loaded scenes.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

    ~GameObject() override;

    const std::string& Name() const override { return name; }
    void SetName(std::string n) { name = std::move(n); }
    const std::string& Tag() const { return tag; }
    void SetTag(std::string t) { tag = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag == t; }
    int Layer() const { return layer; }
    void SetLayer(int l) { layer = l; }
    void SetLayerRecursively(int l);

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool value);

    Transform* transform() const { return transformComponent; }
    Scene* GetScene() const { return scene; }

    // Adds a component; on an active object its Awake and OnEnable run before this returns.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        AttachComponent(std::move(component), ComponentIndex::KeyOf<T>(), HearsContacts<T>());
        return raw;
    }
    template <class T>
    T* GetOrAddComponent() {
        if (T* found = GetComponent<T>()) return found;
        return AddComponent<T>();
    }

    template <class T>
    T* GetComponent() const {
        auto& query = index->QueryOf(ComponentIndex::KeyOf<T>());
        for (auto& c : components)
            if (index->Is<T>(query, c->typeBucket, c.get())) return ComponentIndex::As<T>(c.get());
        return nullptr;
    }
    // Exact type only, not subclasses.
    template <class T>
    T* GetComponentExact() const {
        for (auto& c : components)
            if (c->exactType == ComponentIndex::KeyOf<T>()) return static_cast<T*>(c.get());
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        auto& query = index->QueryOf(ComponentIndex::KeyOf<T>());
        for (auto& c : components)
            if (index->Is<T>(query, c->typeBucket, c.get())) out.push_back(ComponentIndex::As<T>(c.get()));
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Calls `fn` with each of them in the order GetComponentsInChildren lists them, without making the
    // list; `fn` must leave the hierarchy and its components as they are.
    template <class T, class F>
    void ForEachComponentInChildren(F&& fn, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const ComponentList& Components() const { return components; }
    // How many of its components may answer contact calls (none: contacts need not visit it).
    int ContactListeners() const { return contactListeners; }
    static bool ComponentHearsContacts(const Component& c) { return c.hearsContacts; }

    // Calls OnMessage on every component of this object (and, broadcast, of every active descendant).
    bool SendMessage(std::string_view message, const std::any& argument = {});
    void BroadcastMessage(std::string_view message, const std::any& argument = {});

    // Engine internals.
    void DetachComponent(Component* component);
    void ForEachInHierarchy(const std::function<void(GameObject&)>& fn, bool includeInactive = true);

private:
    friend class Scene;
    friend class Transform;
    friend class Application;
    friend class SceneManager;
    friend class Object;
    friend class ConstructionScope;
    friend class Component;
    GameObject(std::string name, Scene* scene);
    void AttachComponent(std::unique_ptr<Component> component, ComponentIndex::TypeKey exactType,
                         bool hearsContacts);
    // Where a search of the loaded scenes meets this object's component `c`; false when it does not.
    struct SearchOrder {
        int scene;
        std::size_t slot;
        std::uint64_t attach;
        bool operator<(const SearchOrder& o) const {
            return scene != o.scene ? scene < o.scene : slot != o.slot ? slot < o.slot : attach < o.attach;
        }
    };
    struct LoadedScenes {
        const Scene* active;
        const Scene* kept;
    };
    static LoadedScenes Loaded();
    static ComponentIndex& Index();
    static bool Searched(const Component& c, const LoadedScenes& loaded, bool includeInactive,
                         SearchOrder& order);
    void RefreshActive(bool parentActive);
    void ActivateComponents();
    void DeactivateComponents();
    void MoveToScene(Scene* target);
    static GameObject* CreateIn(std::string name, Scene* scene);

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool activeSelf = true;
    bool activeInHierarchy = true;
    bool constructing = false;
    Scene* scene = nullptr;
    std::size_t sceneSlot = 0;
    ComponentIndex* index = nullptr;
    int contactListeners = 0;
    Transform* transformComponent = nullptr;
    ComponentList components;
};

// While it lives, objects and components created on this application wait for their Awake and
// OnEnable; they run, in creation order, when the outermost scope ends.
class ConstructionScope {
public:
    ConstructionScope();
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;
    static bool Active();
    static void Defer(GameObject* object);
};

// Read for every collider and body at each physics query: kept inline.
inline Transform* Component::transform() const {
    return owner ? owner->transform() : nullptr;
}

}  // namespace Quornix::Engine

#include "platform/engine/core/Scene.h"
#include "platform/engine/core/Transform.h"
