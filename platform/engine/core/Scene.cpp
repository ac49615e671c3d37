/*
 * Keeps a registry of buildable scenes and swaps the active one, while a second, kept scene is
 * left alone by loads. Synchronous requests run at once or wait in pendingSync for FrameEnd;
 * asynchronous ones queue until AdvanceAsync has counted down their frames. Both routes end in
 * DoLoad, which tears down the old objects, runs the builder and then raises the loaded event.
 * Deferred work therefore moves only when FrameEnd and AdvanceAsync are called.
 */
#include "platform/engine/core/Scene.h"

#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Routine.h"

namespace Quornix::Engine {

namespace {
// Built by appending: GCC 12 at -O3 reports a false -Wrestrict for "'" + std::string(name).
std::string Quoted(std::string_view name) {
    std::string out = "'";
    out.append(name);
    out += '\'';
    return out;
}
}  // namespace

// Defined here, where GameObject is a complete type, because destroying the unique_ptrs in objects
// needs it.
Scene::~Scene() = default;

// Returns a snapshot, so callers can destroy roots while walking it even though that may change
// objects. The scene keeps ownership of what the pointers refer to.
std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects)
        if (o && !o->transform()->Parent()) out.push_back(o.get());
    return out;
}

SceneManager::SceneManager()
    : active(std::make_unique<Scene>(-1, "Untitled")),
      kept(std::make_unique<Scene>(-1, "DontDestroyOnLoad")) {}

SceneManager::~SceneManager() = default;

void SceneManager::Register(int buildIndex, std::string name, Builder build, int loadFrames) {
    for (auto& d : definitions)
        if (d.buildIndex == buildIndex || d.name == name) {
            // A match on either index or name overwrites the entry in place, so the scene count
            // stays the same. At least one load frame is enforced because AdvanceAsync divides by
            // this number.
            d = {buildIndex, std::move(name), std::move(build), std::max(1, loadFrames)};
            return;
        }
    definitions.push_back({buildIndex, std::move(name), std::move(build), std::max(1, loadFrames)});
}

bool SceneManager::IsRegistered(std::string_view name) const {
    return FindDefinition(name) != nullptr;
}
bool SceneManager::IsRegistered(int buildIndex) const {
    return FindDefinition(buildIndex) != nullptr;
}

const SceneManager::Definition* SceneManager::FindDefinition(std::string_view name) const {
    for (auto& d : definitions)
        if (d.name == name) return &d;
    return nullptr;
}

const SceneManager::Definition* SceneManager::FindDefinition(int buildIndex) const {
    for (auto& d : definitions)
        if (d.buildIndex == buildIndex) return &d;
    return nullptr;
}

bool SceneManager::LoadDefinition(const Definition* def, const std::string& what) {
    if (!def) {
        Log::Error("Scene " + what + " is not registered");
        return false;
    }
    // Inside a frame the swap is put off, so objects still running are not destroyed under their
    // callers. There is one slot: of two requests in the same frame, the later wins.
    if (Application::Require().InFrame())
        pendingSync = def;
    else
        DoLoad(*def);
    return true;
}

bool SceneManager::LoadScene(std::string_view name) {
    return LoadDefinition(FindDefinition(name), Quoted(name));
}

bool SceneManager::LoadScene(int buildIndex) {
    return LoadDefinition(FindDefinition(buildIndex), "with build index " + std::to_string(buildIndex));
}

std::shared_ptr<AsyncOperation> SceneManager::StartAsync(const Definition* def, std::string_view what) {
    if (!def) {
        Log::Error("Scene " + std::string(what) + " is not registered");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    // The caller and the queue share the operation, so it outlives a caller that drops it. An
    // unknown scene gives null, which callers must check.
    pendingAsync.push_back({def, op, def->loadFrames, def->loadFrames});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    return StartAsync(FindDefinition(name), Quoted(name));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    return StartAsync(FindDefinition(buildIndex), "with build index " + std::to_string(buildIndex));
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadUnusedAssets() {
    auto op = std::make_shared<AsyncOperation>();
    pendingUnload.push_back(op);
    return op;
}

void SceneManager::ForEachLoadedObject(const std::function<void(GameObject&)>& fn) {
    auto& self = Application::Require().Scenes();
    for (Scene* scene : {self.active.get(), self.kept.get()}) {
        const std::size_t n = scene->objects.size();
        // Objects that fn adds lie beyond n and are not visited; the second bound covers a list
        // that shrinks. Indexing, unlike iterators, survives a reallocation of the vector.
        for (std::size_t i = 0; i < n && i < scene->objects.size(); ++i)
            if (auto* go = scene->objects[i].get(); go && !go->IsDestroying()) fn(*go);
    }
}

void SceneManager::AdvanceAsync() {
    // Taking the list first means an unload requested while these complete waits for the next
    // call.
    auto unloads = std::move(pendingUnload);
    pendingUnload.clear();
    for (auto& op : unloads) op->Complete();
    if (pendingAsync.empty()) return;
    // One load at a time, in the order asked.
    auto& p = pendingAsync.front();
    // With three load frames, progress reads 0.3, 0.6 and 0.9 over three calls; the fourth
    // activates the scene if allowed. A load held back here also holds up those queued behind it.
    if (p.framesLeft > 0) {
        --p.framesLeft;
        p.op->SetProgress(0.9f * static_cast<float>(p.totalFrames - p.framesLeft) /
                          static_cast<float>(p.totalFrames));
        return;
    }
    if (!p.op->AllowSceneActivation()) return;
    // The entry leaves the queue before the load, since a builder or handler may queue another one
    // and so move the vector's elements.
    auto done = std::move(p);
    pendingAsync.erase(pendingAsync.begin());
    DoLoad(*done.def);
    done.op->Complete();
}

void SceneManager::FrameEnd() {
    if (!pendingSync) return;
    const Definition* def = pendingSync;
    // Cleared before loading, so a request made by the builder or a handler is not wiped and waits
    // for the next call.
    pendingSync = nullptr;
    DoLoad(*def);
}

void SceneManager::DoLoad(const Definition& def) {
    auto& app = Application::Require();
    for (auto* root : active->RootObjects()) app.DestroyNow(root);
    active->objects.clear();
    // The new scene becomes active before its builder runs, so code that asks for ActiveScene
    // during the build gets this one.
    active = std::make_unique<Scene>(def.buildIndex, def.name);
    {
        ConstructionScope scope;
        if (def.build) def.build(*active);
    }
    Log::Info("Scene loaded: " + def.name + " (" + std::to_string(def.buildIndex) + ")");
    sceneLoaded.Invoke(*active, LoadSceneMode::Single);
}

void SceneManager::DestroyAll() {
    auto& app = Application::Require();
    for (Scene* scene : {active.get(), kept.get()})
        for (auto* root : scene->RootObjects()) app.DestroyNow(root);
    active->objects.clear();
    kept->objects.clear();
}

}  // namespace Quornix::Engine
