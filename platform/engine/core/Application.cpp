/*
 * Runs one application: the constructor builds its parts in order of need, Step carries them
 * through a frame, and TearDown ends them. Step moves the clocks first, then runs posted work,
 * hooks, fixed steps, updates, routines, late updates and queued destructions. Components sit in
 * one call list per update phase; entries are nulled during a frame and closed up at its end, so
 * indexes hold while a list is walked. Other threads come in through AppLink, whose locks decide
 * whether the application is still there. A thread-local pointer tells which application a thread
 * works for.
 */
#include "platform/engine/core/Application.h"
#include "platform/engine/core/Guarded.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <system_error>

#include "platform/engine/core/AppServices.h"
#include "platform/engine/core/BlockPool.h"
#include "platform/engine/core/ComponentIndex.h"
#include "platform/engine/core/FileStore.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/core/Routine.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/Time.h"

namespace Quornix::Engine {

namespace {
// Which client this thread works for; the static readers' context is kept beside it.
thread_local Application* currentApp = nullptr;

std::filesystem::path MakeTemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quornix-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so `pattern` has to be a writable
    // string; it returns null when no folder could be made.
    if (char* made = ::mkdtemp(pattern.data())) return made;
    return std::filesystem::temp_directory_path() / "quornix-data";
}
}  // namespace

// ---- AppLink ----

bool AppLink::Post(std::function<void()> work) {
    // Held shared, so many threads can post at once while Close() has to wait; work is either
    // queued before `app` is cleared or refused with false. The second lock orders the pushes
    // among the posters.
    std::shared_lock life(lifeMutex);
    if (!app) return false;
    std::lock_guard lock(queueMutex);
    queue.push_back(std::move(work));
    return true;
}

bool AppLink::WriteLog(LogLevel level, std::string_view text) {
    std::shared_lock life(lifeMutex);
    if (!app) return false;
    app->GetLog().Write(level, text);
    return true;
}

AppLink::Guard::Guard(std::shared_lock<std::shared_mutex> l, Application* a)
    : lock(std::move(l)), app(a), previous(Application::MakeCurrent(a)) {}
// The source is left with a null `app`, so only the guard that received the lock switches the
// thread back.
AppLink::Guard::Guard(Guard&& other) noexcept
    : lock(std::move(other.lock)), app(std::exchange(other.app, nullptr)), previous(other.previous) {}
AppLink::Guard::~Guard() {
    // Runs before the lock member is released, so the thread has left the application before
    // Close() can go on.
    if (app) Application::MakeCurrent(previous);
}

std::optional<AppLink::Guard> AppLink::Enter() {
    std::shared_lock life(lifeMutex);
    if (!app) return std::nullopt;
    return Guard(std::move(life), app);
}

bool AppLink::Alive() const {
    std::shared_lock life(lifeMutex);
    return app != nullptr;
}

void AppLink::RunPosted() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(queueMutex);
        // Takes the whole batch and lets go of the lock before running it, so posted work may post
        // again; what it adds waits for the next call.
        work.swap(queue);
    }
    for (auto& fn : work) {
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in posted work: ") + e.what());
        }
    }
}

void AppLink::Close() {
    // Waits until no Post, WriteLog or Guard holds the lock, so a thread must not call this while
    // it has a Guard itself. The locks are taken in the same order as in Post.
    std::unique_lock life(lifeMutex);
    app = nullptr;
    std::lock_guard lock(queueMutex);
    queue.clear();
}

// ---- Application ----

Application::Application(ApplicationSettings s) : settings(std::move(s)) {
    if (settings.dataFolder.empty()) {
        settings.dataFolder = MakeTemporaryFolder();
        // Only a folder made here is deleted again in TearDown; one given in the settings stays.
        ownsDataFolder = true;
    }
    std::error_code ec;
    std::filesystem::create_directories(settings.dataFolder, ec);
    if (settings.assetsFolder.empty())
        settings.assetsFolder = std::filesystem::path(QUORNIX_SOURCE_DIR) / "assets";

    // Room for a battle's destructions in flight (shots, blasts, effects), so the first ones allocate
    // nothing.
    destroyQueue.reserve(64);
    BlockPool::Prefill();
    log = std::make_unique<LogChannel>();
    context.log = log.get();
    link = std::make_shared<AppLink>();
    link->app = this;
    // The log is in place by now, so parts built below can already reach it through the static
    // readers; time and random join the same context as they are made.
    MakeCurrent(this);
    time = std::make_unique<TimeState>();
    context.time = time.get();
    if (settings.realClock)
        clock = std::make_unique<SystemClock>();
    else
        clock = std::make_unique<ManualClock>(settings.startUtc, settings.localOffsetMinutes);
    random = std::make_unique<Random>(settings.randomSeed);
    context.random = random.get();
    routines = std::make_unique<RoutineScheduler>(*time);
    resources = std::make_unique<Resources>(settings.assetsFolder.string());
    services = std::make_unique<AppServices>(settings.version, settings.deviceLanguage, settings.dataFolder,
                                             settings.hostLookupBound, link);
    componentIndex = std::make_unique<ComponentIndex>();
    scenes = std::make_unique<SceneManager>();
    // Modules come last because they receive the application and may use any of the parts above.
    for (const auto& module : settings.modules)
        if (module) module(*this);
}

Application::~Application() {
    // Read before the scope below makes this application current, or the earlier one would be
    // lost. The scope lets destruction callbacks reach this application's log and time.
    Application* previous = currentApp;
    {
        Scope scope(*this);
        TearDown();
    }
    // Whoever was current before stays current, unless it was this one.
    MakeCurrent(previous == this ? nullptr : previous);
}

Application* Application::MakeCurrent(Application* app) {
    Application* previous = currentApp;
    currentApp = app;
    // Switched together with currentApp, so Current() and the static readers agree on the
    // application.
    AppContext::MakeCurrent(app ? &app->context : nullptr);
    return previous;
}

void Application::TearDown() {
    // Closing the link first refuses further posts and drops the queued ones, so no posted work
    // can run against parts that are being taken down.
    link->Close();
    // No answer can be queued any more; the lookup worker ends here, not after the application.
    services->Stop();
    routines->StopAll();
    scenes->DestroyAll();
    destroyQueue.clear();
    // Destruction callbacks in DestroyAll may have started routines again.
    routines->StopAll();
    // Singletons go in reverse order of creation, so later ones may still use earlier ones; the parts
    // (preferences, which save as they go) outlive them all.
    statics.Clear();
    parts.Clear();
    // Kept until here, so singletons and parts can still reach the scenes and routines while they
    // are cleared.
    scenes.reset();
    routines.reset();
    if (ownsDataFolder) {
        std::error_code ec;
        std::filesystem::remove_all(settings.dataFolder, ec);
    }
}

Application* Application::Current() {
    return currentApp;
}

Application& Application::Require() {
    if (!currentApp) {
        WriteStandard(LogLevel::Error, "No current application on this thread");
        std::terminate();
    }
    return *currentApp;
}

Application::Scope::Scope(Application& app) : previous(MakeCurrent(&app)) {}
Application::Scope::~Scope() {
    MakeCurrent(previous);
}

FileStore& Application::Files() {
    if (!files) files = std::make_unique<FileStore>(settings.dataFolder);
    return *files;
}

int Application::AddHook(Phase phase, std::function<void()> hook) {
    // An empty hook still gets an id, but its entry is dropped at the end of the next RunHooks.
    auto fn = hook ? std::make_shared<const std::function<void()>>(std::move(hook)) : nullptr;
    hooks.push_back({nextHookId, phase, std::move(fn)});
    return nextHookId++;
}

void Application::RemoveHook(int id) {
    // Only empties the entry: RunHooks may be walking the list by index, and it erases emptied
    // entries after its walk.
    for (auto& h : hooks)
        if (h.id == id) h.fn.reset();
}

void Application::RunHooks(Phase phase) {
    // Goes by index and reads the size each time, as a hook may grow the list; one added for this
    // same phase runs in this walk.
    for (std::size_t i = 0; i < hooks.size(); ++i) {
        if (hooks[i].phase != phase || !hooks[i].fn) continue;
        const auto fn = hooks[i].fn;  // a hook may add hooks; shared, so keeping it copies no callable
        try {
            (*fn)();
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in engine hook: ") + e.what());
        }
    }
    std::erase_if(hooks, [](const Hook& h) { return !h.fn; });
}

void Application::Run(int frames, double secondsPerFrame) {
    for (int i = 0; i < frames; ++i) Step(secondsPerFrame);
}

// The order of calls is the contract game code sees: starts before updates, fixed steps before the
// frame's update, late updates after routines, destructions after them all.
void Application::Step(double seconds) {
    Scope scope(*this);
    inFrame = true;
    // A negative or non-finite frame is an empty one: an infinite one would overflow the wall clock.
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    TimeState& t = *time;
    t.frameCount++;
    clock->Advance(seconds);
    t.unscaledDeltaTime = seconds;
    t.unscaledTime += seconds;
    t.realtimeSinceStartup += seconds;
    // Capped before scaling, so one long stall does not bring a flood of fixed steps; the unscaled
    // times above keep the full length.
    t.deltaTime = std::min(seconds, TimeState::MaximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;
    // The first frame sets the average, later ones move it by a fifth: from 0.02, a frame of 0.07
    // gives 0.016 + 0.014 = 0.03.
    t.smoothDeltaTime = t.frameCount == 1 ? t.deltaTime : t.smoothDeltaTime * 0.8 + t.deltaTime * 0.2;

    link->RunPosted();
    RunHooks(Phase::Input);
    RunHooks(Phase::FrameStart);
    scenes->AdvanceAsync();

    // A frame can hold no fixed step or several, depending on the scaled time.
    const int steps = t.fixedSteps.Advance(t.deltaTime);
    for (int step = 0; step < steps; ++step) {
        t.fixedTime += TimeState::FixedDeltaTime;
        t.inFixedStep = true;
        // CallUpdates skips components that have not started, so those queued since the last step
        // are started first.
        RunStarts();
        CallUpdates(0);
        RunHooks(Phase::FixedStep);
        RunHooks(Phase::AfterFixedStep);
        routines->ResumeFixed();
        t.inFixedStep = false;
    }

    // Starts what the fixed steps queued, and covers frames that had no fixed step.
    RunStarts();
    CallUpdates(1);
    routines->ResumeFrame();
    RunHooks(Phase::BeforeLateUpdate);
    CallUpdates(2);
    FlushDestroyed();
    scenes->FrameEnd();
    // Takes out what was queued during the scenes' end of frame, so it does not wait a frame
    // longer.
    FlushDestroyed();
    RunHooks(Phase::FrameEnd);
    // Done when no walk of this frame's updates is under way, since it moves entries to new slots.
    CompactBehaviours();
    inFrame = false;
}

void Application::CallUpdates(int which) {
    std::vector<Component*>& calls = phaseCalls[which];
    const std::vector<std::uint8_t>& asleep = phaseAsleep[which];
    // One bit per phase: 1 for fixed updates, 2 for updates, 4 for late updates.
    const auto empty = static_cast<std::uint8_t>(1u << which);
    // Components registered during the walk wait for the next one.
    const std::size_t n = calls.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (asleep[i]) continue;
        Component* c = calls[i];
        if (!c) continue;
        // The component has nothing to run in this phase, so it gives up its slot in this list for
        // good and keeps those in the others.
        if (c->emptyPhases & empty) {
            calls[i] = nullptr;
            behavioursDirty = true;
            continue;
        }
        // A component that fails here keeps its slot and is asked again at the next walk.
        if (!c->started || !c->enabled || !c->owner->activeInHierarchy) continue;
        switch (which) {
            case 0:
                Guarded(*c, "FixedUpdate", [c] { c->FixedUpdate(); });
                break;
            case 1:
                Guarded(*c, "Update", [c] { c->Update(); });
                break;
            default:
                Guarded(*c, "LateUpdate", [c] { c->LateUpdate(); });
                break;
        }
    }
}

// Adds the component at the end of all three lists, so updates run in order of registration. The
// slot numbers let it be found again without a search; a second registration does nothing.
void Application::RegisterBehaviour(Component* c) {
    if (c->registered) return;
    c->registered = true;
    const bool asleep = !c->owner->activeInHierarchy;
    for (int k = 0; k < 3; ++k) {
        c->phaseSlot[k] = static_cast<std::uint32_t>(phaseCalls[k].size());
        phaseCalls[k].push_back(c);
        phaseAsleep[k].push_back(asleep);
    }
}

// The flag is kept beside the list, so a walk passes over inactive components without touching
// them. The slot is compared with `c` first, because a component that left one list still carries
// its old number there, which may now belong to another.
void Application::SetBehaviourAsleep(Component* c, bool asleep) {
    if (!c->registered) return;
    for (int k = 0; k < 3; ++k)
        if (c->phaseSlot[k] < phaseCalls[k].size() && phaseCalls[k][c->phaseSlot[k]] == c)
            phaseAsleep[k][c->phaseSlot[k]] = asleep;
}

void Application::UnregisterBehaviour(Component* c) {
    if (!c->registered) return;
    c->registered = false;
    for (int k = 0; k < 3; ++k) {
        auto& calls = phaseCalls[k];
        if (c->phaseSlot[k] < calls.size() && calls[c->phaseSlot[k]] == c) {
            // Nulled instead of erased, because CallUpdates may be walking this list.
            calls[c->phaseSlot[k]] = nullptr;
            behavioursDirty = true;
        }
    }
}

void Application::CompactBehaviours() {
    if (!behavioursDirty) return;
    for (int k = 0; k < 3; ++k) {
        auto& calls = phaseCalls[k];
        auto& asleep = phaseAsleep[k];
        std::size_t w = 0;
        // Closes the gaps while keeping the order: [A, null, B] becomes [A, B], and B's slot goes
        // from 2 to 1. The asleep flag has to move with its component.
        for (std::size_t r = 0; r < calls.size(); ++r) {
            if (!calls[r]) continue;
            calls[r]->phaseSlot[k] = static_cast<std::uint32_t>(w);
            asleep[w] = asleep[r];
            calls[w++] = calls[r];
        }
        calls.resize(w);
        asleep.resize(w);
    }
    behavioursDirty = false;
}

void Application::QueueStart(Component* c) {
    c->startQueued = true;
    startQueue.push_back(c);
    // Kept at the same index as the pointer; the component may be destroyed before its turn.
    startQueueTokens.push_back(c->Life().Watch());
}

void Application::RunStarts() {
    // Starting a component may queue others, which the growing size brings into this same pass.
    // The token is checked before the pointer is used.
    for (std::size_t i = 0; i < startQueue.size(); ++i) {
        if (!startQueueTokens[i].Alive()) continue;
        Component* c = startQueue[i];
        c->startQueued = false;
        if (c->started) continue;
        // Not enabled now: it is queued again when it is next enabled.
        if (!c->IsActiveAndEnabled()) continue;
        c->DoStart();
    }
    startQueue.clear();
    startQueueTokens.clear();
}

void Application::QueueDestroy(GameObject* object, double delay) {
    // The due time is in scaled game time, so a delay does not run down at time scale 0; a
    // negative delay means the next flush.
    destroyQueue.push_back({object, nullptr, time->time + std::max(0.0, delay), object->Life().Watch()});
}

void Application::QueueDestroy(Component* component, double delay) {
    destroyQueue.push_back(
        {nullptr, component, time->time + std::max(0.0, delay), component->Life().Watch()});
}

void Application::FlushDestroyed() {
    // Destruction callbacks may destroy more; keep going until nothing due is left.
    const auto isDue = [this](const PendingDestroy& d) { return d.atTime <= time->time + 1e-9; };
    // The limit keeps callbacks that destroy something new each time from holding the frame
    // forever; what is left waits for the next flush.
    for (int round = 0; round < 64; ++round) {
        // Destructions due later stay where they are: a frame with none due allocates nothing.
        if (std::none_of(destroyQueue.begin(), destroyQueue.end(), isDue)) break;
        // The queue keeps its room; what is due is taken out in order, and the rest keeps its order.
        std::vector<PendingDestroy, PoolAllocator<PendingDestroy>> due;
        std::size_t kept = 0;
        // With entries 0 and 2 of four due, entries 1 and 3 move to 0 and 1 and `kept` ends at 2.
        // The index test avoids moving an entry onto itself.
        for (std::size_t i = 0; i < destroyQueue.size(); ++i) {
            if (isDue(destroyQueue[i]))
                due.push_back(std::move(destroyQueue[i]));
            else if (kept++ != i)
                destroyQueue[kept - 1] = std::move(destroyQueue[i]);
        }
        destroyQueue.erase(destroyQueue.begin() + static_cast<std::ptrdiff_t>(kept), destroyQueue.end());
        for (auto& d : due) {
            // An earlier entry in the batch may have destroyed it already, as when an object is
            // queued twice or along with its parent.
            if (!d.token.Alive()) continue;
            if (d.object)
                DestroyNow(d.object);
            else
                DestroyNow(d.component);
        }
    }
    // DestroyNow leaves empty slots in a scene's list so that the numbers of other objects stay
    // right; here the gaps are closed and each object learns its new slot.
    for (Scene* scene : {&scenes->ActiveScene(), &scenes->KeptScene()}) {
        auto& objs = scene->objects;
        if (std::find(objs.begin(), objs.end(), nullptr) == objs.end()) continue;
        std::size_t w = 0;
        for (std::size_t r = 0; r < objs.size(); ++r) {
            if (!objs[r]) continue;
            objs[r]->sceneSlot = w;
            objs[w++] = std::move(objs[r]);
        }
        objs.resize(w);
    }
}

void Application::DestroyNow(Component* c) {
    if (!c || !c->owner) return;
    if (dynamic_cast<Transform*>(c)) {
        Log::Error("A transform cannot be destroyed on its own ('" + c->Name() + "')");
        return;
    }
    // Disabling comes before the destruction callbacks, and routines stop before them too.
    // Detaching is last, as nothing may use `c` once its owner has let it go.
    c->destroying = true;
    if (c->owner->activeInHierarchy) c->DoDisable();
    routines->StopAllOf(c);
    c->DoDestroyCallbacks();
    UnregisterBehaviour(c);
    c->owner->DetachComponent(c);
}

void Application::DestroyNow(GameObject* root) {
    if (!root) return;
    std::vector<GameObject*, PoolAllocator<GameObject*>> all;
    // A snapshot, because callbacks may move objects about while the destruction goes on.
    root->ForEachInHierarchy([&](GameObject& go) { all.push_back(&go); });
    std::vector<LifeWatch, PoolAllocator<LifeWatch>> tokens;
    tokens.reserve(all.size());
    for (auto* go : all) {
        // The whole tree is marked before the first callback runs; the mark also tells the
        // reparenting check further down which parents are going away.
        go->destroying = true;
        tokens.push_back(go->Life().Watch());
    }
    // Every active object is deactivated before any destruction callback, so no callback meets a
    // half-disabled tree.
    if (root->activeInHierarchy)
        for (auto* go : all)
            if (go->activeInHierarchy) go->DeactivateComponents();
    for (auto* go : all) {
        // Reads the size each time, so a component that a callback adds to this object is handled
        // too.
        for (std::size_t i = 0; i < go->components.size(); ++i) {
            Component* c = go->components[i].get();
            c->destroying = true;
            routines->StopAllOf(c);
            c->DoDestroyCallbacks();
            UnregisterBehaviour(c);
        }
    }
    // The root leaves a parent that stays, which would otherwise list a freed child.
    if (Transform* parent = root->transform()->Parent()) {
        auto& siblings = parent->children;
        std::erase(siblings, root->transform());
        root->transform()->parent = nullptr;
        root->transform()->Changed();
    }
    // A destruction callback may have moved one of these objects under an object that stays (a pool taking
    // its item back): it leaves that parent, which would otherwise keep a freed child.
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (!tokens[i].Alive()) continue;
        Transform* t = all[i]->transform();
        Transform* parent = t->Parent();
        // A parent that is being destroyed as well goes away with the child, so that link can
        // stay.
        if (!parent || parent->gameObject()->destroying) continue;
        std::erase(parent->children, t);
        t->parent = nullptr;
        t->Changed();
    }
    // Children first, so no object outlives its parent.
    for (std::size_t i = all.size(); i-- > 0;) {
        GameObject* go = all[i];
        Scene* scene = go->scene;
        // The slot has to hold this very object before it is emptied, or another one would be
        // freed.
        if (!scene || go->sceneSlot >= scene->objects.size() || scene->objects[go->sceneSlot].get() != go)
            continue;
        // Frees the object and leaves the slot empty until FlushDestroyed closes it.
        scene->objects[go->sceneSlot].reset();
    }
}

}  // namespace Quornix::Engine
