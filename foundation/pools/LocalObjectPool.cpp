/*
 * Keeps copies of templates asleep for reuse, in one PoolData shared by the whole application.
 * Awake empties it and prewarms the configured templates; GetObjectFromPool makes a copy when none
 * sleeps, and GetItemFromSleepingPool wakes it and, if it has a return time, also queues it as
 * active. An object comes back through PushBackObject or, when due, through ExpireDue and
 * PushActiveItemToSleepItemsQueue. The two ways back do not touch each other's queue entries: the
 * PooledObject mark on the copy, with its sleeping flag and taking number, tells which entry is
 * still good.
 */
#include "foundation/pools/LocalObjectPool.h"

#include <algorithm>

#include "foundation/props/RandomObjectsController.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/core/Time.h"

namespace Quornix::Foundation {

namespace {
struct PoolData {
    // The transparent comparator lets a string_view be looked up without building a string. Map
    // nodes never move, so pointers and references to an entry stay good while other templates are
    // added.
    std::map<std::string, PoolableTemplate, std::less<>> pool;
    // Template names in the order they became known: configured ones first, then those added on demand.
    std::vector<std::string> order;
    Engine::Ref<Engine::Transform> container;
};
PoolData& Data() {
    return Engine::AppStatic<PoolData>::Get();
}

// Pausing or slowing game time does not hold back returns.
double Now() {
    return Engine::Time::Realtime();
}

// For a known name the ttl and prewarm passed in are ignored; the first registration decides them.
PoolableTemplate& AddTemplate(std::string_view name, double ttl, int prewarm) {
    PoolData& d = Data();
    // A name already known makes no new key (every object taken in battle passes here).
    if (auto known = d.pool.find(name); known != d.pool.end()) return known->second;
    PoolableTemplate& entry = d.pool.try_emplace(std::string(name)).first->second;
    entry.TemplateName = std::string(name);
    entry.TimeToLive = ttl;
    entry.PrewarmCount = prewarm;
    d.order.emplace_back(name);
    return entry;
}

PooledObject* MarkOf(Engine::GameObject& object) {
    return object.GetComponent<PooledObject>();
}
}  // namespace

void LocalObjectPool::Awake() {
    PoolData& d = Data();
    // The data outlive a scene, so entries left by an earlier pool are dropped before this one
    // registers its own.
    d = PoolData{};
    d.container.Reset(transform());
    for (const Configured& c : PoolableTemplates) {
        // Must come before the copies are made: AddItemToSleepingPool registers an unknown name
        // with a time to live of 0, which would then stick.
        PoolableTemplate& entry = AddTemplate(c.TemplateName, c.TimeToLive, c.PrewarmCount);
        // Every prewarmed copy may be out with a return time at once.
        entry.ActiveObjects.reserve(static_cast<std::size_t>(std::max(0, c.PrewarmCount)));
        // Stops at the first failure, so a missing template logs one error and not one for each
        // copy.
        for (int i = 0; i < c.PrewarmCount; ++i)
            if (!AddItemToSleepingPool(c.TemplateName)) break;
    }
}

void LocalObjectPool::Start() {
    // A scene without a props controller gives null here and is left alone.
    if (RandomObjectsController* props = RandomObjectsController::Instance()) props->Init();
}

void LocalObjectPool::Update() {
    ExpireDue();
}

PoolableTemplate* LocalObjectPool::FindTemplate(std::string_view templateName) {
    auto* d = Engine::AppStatic<PoolData>::Find();
    if (!d) return nullptr;
    auto it = d->pool.find(templateName);
    return it == d->pool.end() ? nullptr : &it->second;
}

bool LocalObjectPool::AddItemToSleepingPool(std::string_view templateName) {
    PoolData& d = Data();
    Engine::GameObject* copy =
        Engine::Application::Require().GetResources().Instantiate(templateName, d.container.Get());
    if (!copy) {
        Engine::Log::Error("[Pool] No template to pool: " + std::string(templateName));
        return false;
    }
    // The name is the key by which PushBackObject finds the queue again; a copy renamed while it
    // is out would no longer be pooled.
    copy->SetName(std::string(templateName));
    copy->SetActive(false);
    copy->GetOrAddComponent<PooledObject>()->sleeping = true;
    // Finds the existing entry, or makes one for a name first asked for in play. Such an entry has
    // no time to live of its own.
    PoolableTemplate& entry = AddTemplate(templateName, 0, 0);
    entry.SleepingObjects.push_back({0, Engine::Ref<Engine::GameObject>(copy), 0});
    return true;
}

Engine::GameObject* LocalObjectPool::GetItemFromSleepingPool(std::string_view templateName,
                                                             double timeBeforeDestroy) {
    PoolableTemplate* entry = FindTemplate(templateName);
    if (!entry) return nullptr;
    // Sleeping objects that were destroyed with a foreign parent are dropped.
    while (!entry->SleepingObjects.empty() && !entry->SleepingObjects.front().SceneObject)
        entry->SleepingObjects.pop_front();
    // GetObjectFromPool has already looked for a sleeping object, but the queue may have held only
    // destroyed ones and be empty by now.
    if (entry->SleepingObjects.empty() && !AddItemToSleepingPool(templateName)) return nullptr;
    QueueItem item = entry->SleepingObjects.front();
    entry->SleepingObjects.pop_front();
    Engine::GameObject* object = item.SceneObject.Get();
    PooledObject* mark = object->GetOrAddComponent<PooledObject>();
    mark->sleeping = false;
    // Ties the active item to this taking. Taken at 0 s for 5 s (taking 1), handed back at 2 s and
    // taken again at 3 s for 5 s (taking 2), the object is not put to sleep by the first item at 5
    // s, since 1 is not 2, but by the second at 8 s.
    item.taking = ++mark->taking;
    // With a template time of 3, a request for 10 gives 10, and a request for 0 or -1 gives 3.
    const double ttl = timeBeforeDestroy > 0 ? timeBeforeDestroy : entry->TimeToLive;
    if (ttl != 0) {
        item.DestroyTime = Now() + ttl;
        entry->ActiveObjects.push_back(item);
    }
    // Activated only after the mark says taken; a component that hands the object back on
    // activation would otherwise be ignored as already asleep.
    object->SetActive(true);
    return object;
}

Engine::GameObject* LocalObjectPool::GetObjectFromPool(std::string_view templateName,
                                                       const Engine::Vector3& position,
                                                       const Engine::Quaternion& rotation,
                                                       double timeBeforeDestroy) {
    PoolableTemplate* entry = FindTemplate(templateName);
    // An unknown name is registered by this call; GetItemFromSleepingPool alone returns null for
    // one.
    if ((!entry || entry->SleepingObjects.empty()) && !AddItemToSleepingPool(templateName)) return nullptr;
    Engine::GameObject* object = GetItemFromSleepingPool(templateName, timeBeforeDestroy);
    // Only the pose is set: the object stays a child of the pool's container unless the caller
    // moves it.
    if (object) object->transform()->SetPositionAndRotation(position, rotation);
    return object;
}

Engine::GameObject* LocalObjectPool::GetObjectFromPool(std::string_view templateName) {
    return GetObjectFromPool(templateName, Engine::Vec::Zero(), Engine::Quat::Identity(), -1);
}

void LocalObjectPool::PushActiveItemToSleepItemsQueue(PoolableTemplate& entry) {
    if (entry.ActiveObjects.empty()) return;
    // The item leaves the queue before any check, so stale and destroyed ones are used up too and
    // the loop in ExpireDue always advances.
    QueueItem item = entry.ActiveObjects.front();
    entry.ActiveObjects.pop_front();
    Engine::GameObject* object = item.SceneObject.Get();
    if (!object) return;
    PooledObject* mark = MarkOf(*object);
    // Already handed back (and maybe taken again since): this item is stale.
    if (mark && (mark->sleeping || mark->taking != item.taking)) return;
    // Marked before it is deactivated, so that its own deactivation handing it back queues nothing more.
    if (mark) mark->sleeping = true;
    object->SetActive(false);
    // The next taker gets a scale of one, whatever was done to the object while it was out.
    object->transform()->SetLocalScale(Engine::Vec::One());
    object->transform()->SetParent(Data().container.Get());
    // The old values in the item do not matter: taking is overwritten at the next taking, and
    // DestroyTime is read only in the active queue.
    entry.SleepingObjects.push_back(item);
}

void LocalObjectPool::PushBackObject(Engine::GameObject* object) {
    if (!object) return;
    PooledObject* mark = MarkOf(*object);
    if (mark && mark->sleeping) return;
    PoolData& d = Data();
    auto it = d.pool.find(object->Name());
    const bool pooled = it != d.pool.end();
    if (pooled) {
        // An object that merely bears a template's name has no mark yet; it gets one and joins the
        // pool.
        if (!mark) mark = object->AddComponent<PooledObject>();
        mark->sleeping = true;
    }
    object->SetActive(false);
    object->transform()->SetParent(d.container.Get());
    if (pooled)
        it->second.SleepingObjects.push_back({0, Engine::Ref<Engine::GameObject>(object), mark->taking});
}

void LocalObjectPool::ExpireDue() {
    auto* d = Engine::AppStatic<PoolData>::Find();
    if (!d) return;
    // Read once for the whole sweep: an object taken meanwhile for a positive time falls due after
    // this moment, so the sweep ends.
    const double now = Now();
    // By index: an object going back to sleep may take one of a new template, which grows the order.
    for (std::size_t i = 0; i < d->order.size(); ++i) {
        auto it = d->pool.find(d->order[i]);
        if (it == d->pool.end()) continue;
        PoolableTemplate& entry = it->second;
        while (!entry.ActiveObjects.empty() && entry.ActiveObjects.front().DestroyTime <= now)
            PushActiveItemToSleepItemsQueue(entry);
    }
}

}  // namespace Quornix::Foundation
