#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/core/AppContext.h"
#include "platform/engine/core/Lifetime.h"
#include "platform/engine/core/Log.h"

namespace Quornix::Engine {

class Application;
class Component;
class ComponentIndex;
class GameObject;
class SceneManager;
class RoutineScheduler;
class Resources;
class FileStore;
class AppServices;
class Random;
class TimeState;
class Clock;

// The part of an application that worker threads may hold after the application is gone:
// a main-thread work queue and a guarded way to run as that application.
class AppLink {
public:
    // Queues work for the application's next frame. False once the application is gone.
    bool Post(std::function<void()> work);
    // Writes to the application's log from any thread without making it current. False once it is gone.
    bool WriteLog(LogLevel level, std::string_view text);

    // While the guard lives, the application cannot be destroyed and is current on this thread.
    class Guard {
    public:
        Guard(Guard&&) noexcept;
        ~Guard();
        Application& App() const { return *app; }

    private:
        friend class AppLink;
        Guard(std::shared_lock<std::shared_mutex> lock, Application* app);
        std::shared_lock<std::shared_mutex> lock;
        Application* app;
        Application* previous;
    };
    std::optional<Guard> Enter();
    bool Alive() const;

private:
    friend class Application;
    void RunPosted();
    void Close();

    mutable std::shared_mutex lifeMutex;
    Application* app = nullptr;
    std::mutex queueMutex;
    std::vector<std::function<void()>> queue;
};

// What an engine module or game system adds to an application as it is made: component and asset
// types, hooks, parts.
using ApplicationModule = std::function<void(Application&)>;

struct ApplicationSettings {
    std::string name = "Quornix";
    // Where preferences, the device id and downloaded files live. Empty: a fresh temporary folder.
    std::filesystem::path dataFolder;
    // Root of the data assets (templates, map descriptions, fixture data).
    std::filesystem::path assetsFolder;
    std::string version = "1.0.0";
    std::string deviceLanguage = "English";
    std::uint64_t randomSeed = 12345;
    // Wall clock: a manual clock advanced by each frame (tests) unless a real clock is asked for.
    bool realClock = false;
    std::chrono::system_clock::time_point startUtc = std::chrono::sys_days{std::chrono::year{2026} / 1 / 1};
    int localOffsetMinutes = 0;
    // Longest a host-name lookup may hold the caller.
    std::chrono::milliseconds hostLookupBound{1500};
    // What the modules above the core (rendering and audio types, game systems) add to each application,
    // run in order at the end of its construction while it is current. Whoever composes the
    // application lists them: the composition root, the executables, the test fixtures.
    std::vector<ApplicationModule> modules;
};

// One client's whole world: scenes, time, routines, resources, preferences and every
// per-client singleton (AppStatic). Several may live in one process; only one is current per thread.
class Application {
public:
    explicit Application(ApplicationSettings settings = {});
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* Current();
    // Current(), or an error logged and std::terminate when none: game code relies on one.
    static Application& Require();

    // Makes this application current on this thread while the scope lives.
    class Scope {
    public:
        explicit Scope(Application& app);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Application* previous;
    };

    // One frame of `seconds` of unscaled time.
    void Step(double seconds);
    // Several frames of equal length.
    void Run(int frames, double secondsPerFrame = 1.0 / 60.0);
    bool InFrame() const { return inFrame; }

    const ApplicationSettings& Settings() const { return settings; }
    LogChannel& GetLog() { return *log; }
    std::shared_ptr<AppLink> Link() const { return link; }
    bool Post(std::function<void()> work) { return link->Post(std::move(work)); }

    TimeState& Time() { return *time; }
    Clock& GetClock() { return *clock; }
    Random& GetRandom() { return *random; }
    SceneManager& Scenes() { return *scenes; }
    ComponentIndex& Components() { return *componentIndex; }
    RoutineScheduler& Routines() { return *routines; }
    Resources& GetResources() { return *resources; }
    FileStore& Files();
    AppServices& Services() { return *services; }

    // Per-application singletons, created on first use, destroyed in reverse order with the application.
    template <class T>
    T& Static() {
        return statics.Get<T>();
    }
    template <class T>
    T* FindStatic() {
        return statics.Find<T>();
    }
    template <class T>
    void ResetStatic() {
        statics.Reset<T>();
    }
    // The parts engine modules above the core attach to the application (input, preferences): made on
    // first use like the singletons, and destroyed after every singleton, which may still use them.
    template <class T>
    T& Part() {
        return parts.Get<T>();
    }

    // Hooks for engine services (input, physics, network delivery). Each returns an id for removal.
    // Input runs first in a frame, so every later phase sees the frame's input.
    enum class Phase { Input, FrameStart, FixedStep, AfterFixedStep, BeforeLateUpdate, FrameEnd };
    int AddHook(Phase phase, std::function<void()> hook);
    void RemoveHook(int id);

    void RequestQuit() { quitRequested = true; }
    bool QuitRequested() const { return quitRequested; }
    std::uint64_t NextInstanceId() { return nextInstanceId++; }

    // Engine internals: component registration for the per-frame calls.
    void RegisterBehaviour(Component* component);
    void UnregisterBehaviour(Component* component);
    // The component's object went in or out of the hierarchy's active part.
    void SetBehaviourAsleep(Component* component, bool asleep);
    void QueueStart(Component* component);
    void QueueDestroy(GameObject* object, double delay);
    void QueueDestroy(Component* component, double delay);
    void FlushDestroyed();
    void DestroyNow(GameObject* object);
    void DestroyNow(Component* component);

private:
    // A type's slot is found by an address that only that type has: hashed as it is, where a type's name
    // would be hashed and compared byte by byte on every singleton access.
    template <class T>
    static constexpr const void* StaticKey() {
        return &StaticTag<T>;
    }
    template <class T>
    static constexpr char StaticTag = 0;
    struct HolderBase {
        virtual ~HolderBase() = default;
    };
    template <class T>
    struct Holder : HolderBase {
        T value{};
    };
    // Values by type, destroyed in reverse order of creation.
    class Singletons {
    public:
        template <class T>
        T& Get() {
            if (T* found = Find<T>()) return *found;
            auto holder = std::make_unique<Holder<T>>();
            T* value = &holder->value;
            index[Key<T>()] = values.size();
            values.push_back(std::move(holder));
            return *value;
        }
        template <class T>
        T* Find() {
            auto it = index.find(Key<T>());
            if (it == index.end() || !values[it->second]) return nullptr;
            return &static_cast<Holder<T>*>(values[it->second].get())->value;
        }
        template <class T>
        void Reset() {
            auto it = index.find(Key<T>());
            if (it == index.end()) return;
            values[it->second].reset();
            index.erase(it);
        }
        void Clear() {
            while (!values.empty()) values.pop_back();
            index.clear();
        }

    private:
        std::vector<std::unique_ptr<HolderBase>> values;
        // A type's slot is found by an address that only that type has: hashed as it is, where a type's
        // name would be hashed and compared byte by byte on every singleton access.
        template <class T>
        static constexpr char Tag = 0;
        template <class T>
        static constexpr const void* Key() {
            return &Tag<T>;
        }
        std::unordered_map<const void*, std::size_t> index;
    };
    struct Hook {
        int id;
        Phase phase;
        std::shared_ptr<const std::function<void()>> fn;
    };
    struct PendingDestroy {
        GameObject* object = nullptr;
        Component* component = nullptr;
        double atTime = 0;
        LifeWatch token;
    };

    friend class AppLink;
    // Makes `app` (or none) current on this thread, for the application and the static readers.
    static Application* MakeCurrent(Application* app);
    void TearDown();
    void RunHooks(Phase phase);
    void RunStarts();
    void CallUpdates(int which);
    void CompactBehaviours();

    ApplicationSettings settings;
    AppContext context;
    std::unique_ptr<LogChannel> log;
    // Outlives the scenes, whose components leave it as they go.
    std::unique_ptr<ComponentIndex> componentIndex;
    std::shared_ptr<AppLink> link;
    std::unique_ptr<TimeState> time;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<Random> random;
    std::unique_ptr<RoutineScheduler> routines;
    std::unique_ptr<Resources> resources;
    std::unique_ptr<AppServices> services;
    std::unique_ptr<FileStore> files;
    std::unique_ptr<SceneManager> scenes;
    Singletons parts;
    Singletons statics;
    std::vector<Hook> hooks;
    int nextHookId = 1;
    // Per-frame calls in registration order, one list per call (fixed step, frame, late frame). A
    // component leaves a list when it turns out to have no such call of its own.
    std::vector<Component*> phaseCalls[3];
    // Beside each list: whether the component's object is inactive in the hierarchy, so the walk passes
    // parked objects (pooled effects and creatures) without reading them.
    std::vector<std::uint8_t> phaseAsleep[3];
    bool behavioursDirty = false;
    std::vector<LifeWatch> startQueueTokens;
    std::vector<Component*> startQueue;
    std::vector<PendingDestroy> destroyQueue;
    friend class ConstructionScope;
    int constructionDepth = 0;
    std::vector<std::pair<GameObject*, LifeWatch>> deferredObjects;
    bool inFrame = false;
    bool quitRequested = false;
    bool ownsDataFolder = false;
    std::uint64_t nextInstanceId = 1;
};

// Static-looking access to a per-application singleton: AppStatic<ServerData>::Get().
template <class T>
struct AppStatic {
    static T& Get() { return Application::Require().Static<T>(); }
    static T* Find() {
        auto* app = Application::Current();
        return app ? app->FindStatic<T>() : nullptr;
    }
};

}  // namespace Quornix::Engine
