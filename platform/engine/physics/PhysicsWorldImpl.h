#pragma once
// The physics world's Bullet side: its records, the pairs it has seen and its contact buffers; included
// only by the physics world's own sources.
#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/LayerMask.h"
#include "platform/engine/physics/Collision.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/PhysicsInternal.h"

namespace Quornix::Engine {

// Contact points farther apart than this do not count as touching.
inline constexpr float TouchDistance = 0.005f;
inline constexpr float MinExtent = 1e-4f;

using PairKey = std::pair<std::uint64_t, std::uint64_t>;

inline PairKey KeyOf(const Collider* a, const Collider* b) {
    auto x = a->InstanceId(), y = b->InstanceId();
    return x < y ? PairKey{x, y} : PairKey{y, x};
}

struct PhysicsWorldImpl;

struct PairFilter final : btOverlapFilterCallback {
    PhysicsWorldImpl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// The world's dispatcher, which knows its world: the near phase asks it which pairs need no test.
struct ContactDispatcher final : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    PhysicsWorldImpl* impl = nullptr;
};

struct PairState {
    Ref<Collider> a;
    Ref<Collider> b;
    bool trigger = false;
};

// The pairs touching at the end of the last step, sorted by key so that their exits come in the same
// order run after run; a list that keeps its room, so pairs coming and going allocate nothing.
struct PairTable {
    std::vector<std::pair<PairKey, PairState>> items;

    auto LowerBound(const PairKey& key) {
        return std::lower_bound(items.begin(), items.end(), key,
                                [](const auto& item, const PairKey& k) { return item.first < k; });
    }
    PairState* Find(const PairKey& key) {
        auto at = LowerBound(key);
        return at != items.end() && at->first == key ? &at->second : nullptr;
    }
    void Insert(const PairKey& key, PairState state) {
        items.insert(LowerBound(key), {key, std::move(state)});
    }
    void Erase(const PairKey& key) {
        auto at = LowerBound(key);
        if (at != items.end() && at->first == key) items.erase(at);
    }
};

struct PhysicsWorldImpl {
    btDefaultCollisionConfiguration config;
    ContactDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btSphereShape placeholder{0.001f};
    PairFilter filter;
    // Keyed by instance id so that iteration (and so event order) is the same run after run.
    template <class T>
    using ById = std::map<std::uint64_t, std::unique_ptr<T>, std::less<>,
                          PoolAllocator<std::pair<const std::uint64_t, std::unique_ptr<T>>>>;
    ById<ColliderEntry> colliders;
    ById<PhysicsBody> bodies;
    std::array<std::uint32_t, 32> layerIgnore{};
    std::set<PairKey> ignored;
    PairTable pairs;
    Vector3 gravity{0, -9.81f, 0};

    PhysicsWorldImpl();
    ~PhysicsWorldImpl();

    bool LayersIgnored(int a, int b) const {
        if (a < 0 || a > 31 || b < 0 || b > 31) return false;
        return (layerIgnore[static_cast<std::size_t>(a)] >> b) & 1u;
    }
    bool PairIgnored(const Collider* a, const Collider* b) const {
        return !ignored.empty() && ignored.count(KeyOf(a, b)) > 0;
    }

    // ---- shapes (PhysicsWorldShapes.cpp) ----

    std::unique_ptr<btCollisionShape> BuildShape(ColliderEntry& e);

    // ---- colliders, bodies and transforms (PhysicsWorldBodies.cpp) ----

    void Place(ColliderEntry& e);
    void MakeStandalone(ColliderEntry& e);
    void Detach(ColliderEntry& e);
    void DropPairs(const Collider* c);
    void RebuildCompound(PhysicsBody& pb);
    void UpdateBodySettings(PhysicsBody& pb);
    void Teleport(PhysicsBody& pb, const Vector3& p, const Quaternion& q);
    void Sync(bool forStep);
    static bool ChildChanged(ColliderEntry& child);
    // Sync's own lists, in id order like the maps: every body, and the colliders in the world on their own
    // that can move (statics left out, however many a map has). Made again after colliders or bodies come,
    // go or change place.
    std::vector<PhysicsBody*> syncBodies;
    std::vector<ColliderEntry*> syncColliders;
    bool syncListsStale = true;
    std::uint32_t syncStaticChanges = 0;
    void RefreshSyncLists();
    void WriteBack();
    void ApplyDrag(float dt);

    // ---- contacts (PhysicsWorldContacts.cpp) ----

    struct FoundPair {
        ColliderEntry* a = nullptr;
        ColliderEntry* b = nullptr;
        // Whether anything on either side hears contacts; the points of a pair nobody hears are not kept.
        bool heard = false;
        std::vector<ContactPoint> points;  // as side a sees them
        Vector3 impulse{0};
    };

    struct Event {
        enum Kind { Enter, Stay, Exit } kind;
        bool trigger;
        Ref<Collider> a, b;
        Collision forA, forB;
    };

    // Whether a component on the collider's object or on its body's object hears contacts.
    static bool Heard(Collider& c);
    static Vector3 PointVelocity(const ColliderEntry* e, const Vector3& point);
    // Fills `c` in place, so a reused collision keeps the room of its contact list.
    static void MakeCollision(const FoundPair& f, bool forA, Collision& c);

    // The pairs touching in this step, in key order. Entries and their point lists are kept from step to
    // step, so a steady scene collects its contacts without allocating.
    // A pair touches in up to four points per manifold: room for two manifolds is taken with an entry.
    static constexpr std::size_t PointsPerPair = 8;

    struct FoundPairs {
        std::vector<FoundPair> entries;
        std::size_t used = 0;
        std::vector<std::pair<PairKey, std::size_t>> order;  // sorted by key

        // Room for `n` pairs, each with room for two manifolds' points.
        void Prepare(std::size_t n) {
            while (entries.size() < n) entries.emplace_back().points.reserve(PointsPerPair);
            order.reserve(n);
        }
        void Clear() {
            used = 0;
            order.clear();
        }
        FoundPair& operator[](const PairKey& key) {
            auto at = std::lower_bound(order.begin(), order.end(), key,
                                       [](const auto& entry, const PairKey& k) { return entry.first < k; });
            if (at != order.end() && at->first == key) return entries[at->second];
            if (used == entries.size()) entries.emplace_back().points.reserve(PointsPerPair);
            FoundPair& f = entries[used];
            f.a = f.b = nullptr;
            f.points.clear();
            f.impulse = Vector3(0);
            order.insert(at, {key, used++});
            return f;
        }
        bool Contains(const PairKey& key) const {
            return std::binary_search(order.begin(), order.end(), std::pair<PairKey, std::size_t>{key, 0},
                                      [](const auto& x, const auto& y) { return x.first < y.first; });
        }
    };

    // One step's contact events; the events keep their collisions' contact lists from step to step.
    struct EventList {
        std::vector<Event> items;
        std::size_t count = 0;

        void Prepare(std::size_t n) {
            while (items.size() < n) Grow();
        }
        Event& Add(Event::Kind kind, bool trigger, Collider* a, Collider* b) {
            if (count == items.size()) Grow();
            Event& ev = items[count++];
            ev.kind = kind;
            ev.trigger = trigger;
            ev.a = a;
            ev.b = b;
            return ev;
        }
        void Grow() {
            Event& ev = items.emplace_back();
            ev.forA.contacts.reserve(PointsPerPair);
            ev.forB.contacts.reserve(PointsPerPair);
        }
    };

    void CollectEvents(EventList& events);
    // `components` is the caller's room for the receivers' component list.
    static void Deliver(Collider* self, Collider* other, const Event& ev, const Collision& collision,
                        std::vector<Ref<Component>>& components);
    void DeliverEvents(const EventList& events, std::vector<Ref<Component>>& components);

    // A trigger pair of two colliders on their own that nothing on either side hears is tested in its
    // first step only: after that, only a listener could tell whether it touches, and Bullet keeps the
    // same manifolds for it either way. Its manifolds are emptied so that it never touches on old points.
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);
    // The key of a pair to pass by, or nothing for a pair to test.
    static std::optional<PairKey> PassesBy(const btCollisionObject& a, const btCollisionObject& b);
    // The pairs passed by untested in the last step and in this one, by key: one that touches once
    // something hears it was passed by touching (as far as anyone could tell), so it stays.
    std::vector<PairKey> passedBefore;
    std::vector<PairKey> passedNow;
    btManifoldArray passedManifolds;
    void StartPassing();

    static constexpr std::size_t ExpectedPairs = 64;
    FoundPairs found;
    // Kept between steps for their room; a step run from inside a contact call takes empty ones.
    EventList spareEvents;
    std::vector<Ref<Component>> spareReceivers;

    // ---- queries (PhysicsWorldQueries.cpp) ----

    // What a ray asking for every hit found, one per collider, and the same as hits nearest first; kept
    // between queries for their room.
    struct RayFound {
        ColliderEntry* entry;
        float fraction;
        Vector3 normal;
        int triangle;
    };
    std::vector<RayFound> rayFound;
    std::vector<RaycastHit> rayHits;

    // What an overlap query found and the same sorted, kept between queries for their room.
    std::vector<ColliderEntry*> overlapFound;
    std::vector<std::pair<float, Collider*>> overlapSorted;

    bool Accept(const ColliderEntry& e, LayerMask mask, bool hitTriggers) const {
        return mask.Contains(e.collider->gameObject()->Layer()) && (hitTriggers || !e.collider->IsTrigger());
    }
};

}  // namespace Quornix::Engine
