#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/Event.h"

namespace Quornix::Engine {

class GameObject;
class AsyncOperation;

// A loaded scene: the objects it owns, in creation order.
class Scene {
public:
    Scene(int buildIndex, std::string name) : buildIndex(buildIndex), name(std::move(name)) {}
    ~Scene();
    int BuildIndex() const { return buildIndex; }
    const std::string& Name() const { return name; }
    std::vector<GameObject*> RootObjects() const;
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects; }
    bool IsLoaded() const { return loaded; }

private:
    friend class GameObject;
    friend class SceneManager;
    friend class Application;
    int buildIndex;
    std::string name;
    bool loaded = true;
    std::vector<std::unique_ptr<GameObject>> objects;
};

enum class LoadSceneMode { Single = 0, Additive = 1 };

// Scenes registered by build index and name; loading one replaces the loaded scenes, except the
// objects kept across loads.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    SceneManager();
    ~SceneManager();

    void Register(int buildIndex, std::string name, Builder build, int loadFrames = 3);
    bool IsRegistered(std::string_view name) const;
    bool IsRegistered(int buildIndex) const;
    int SceneCountInBuildSettings() const { return static_cast<int>(definitions.size()); }

    Scene& ActiveScene() { return *active; }
    Scene& KeptScene() { return *kept; }
    // Synchronous load: takes effect at the end of the current frame, at once outside a frame.
    // False (and an error logged) for an unknown scene.
    bool LoadScene(std::string_view name);
    bool LoadScene(int buildIndex);
    // Asynchronous replace-mode load over a few frames, with progress; none for an unknown scene.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    // Releases unused assets; completes on the next frame.
    std::shared_ptr<AsyncOperation> UnloadUnusedAssets();

    // Raised once a scene has loaded and been built; a handler kept by its Connection goes with it.
    Event<Scene&, LoadSceneMode>& SceneLoaded() { return sceneLoaded; }

    // Every object of the loaded scenes, the kept ones last.
    static void ForEachLoadedObject(const std::function<void(GameObject&)>& fn);

    // Engine internals.
    void FrameEnd();
    void AdvanceAsync();
    void DestroyAll();

private:
    struct Definition {
        int buildIndex;
        std::string name;
        Builder build;
        int loadFrames;
    };
    struct PendingAsync {
        const Definition* def;
        std::shared_ptr<AsyncOperation> op;
        int framesLeft;
        int totalFrames;
    };
    const Definition* FindDefinition(std::string_view name) const;
    const Definition* FindDefinition(int buildIndex) const;
    bool LoadDefinition(const Definition* def, const std::string& what);
    void DoLoad(const Definition& def);
    std::shared_ptr<AsyncOperation> StartAsync(const Definition* def, std::string_view what);

    std::vector<Definition> definitions;
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> kept;
    const Definition* pendingSync = nullptr;
    std::vector<PendingAsync> pendingAsync;
    std::vector<std::shared_ptr<AsyncOperation>> pendingUnload;
    Event<Scene&, LoadSceneMode> sceneLoaded;
};

}  // namespace Quornix::Engine
