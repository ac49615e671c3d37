#include "platform/engine/physics/PhysicsWorld.h"

#include <utility>
#include <vector>

#include "platform/engine/core/Application.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/physics/PhysicsWorldImpl.h"

namespace Quornix::Engine {

namespace {
// Bullet's memory (bodies, shapes, compound children, broadphase proxies, tree nodes) comes from the block
// pool: a projectile's body made and dropped again reuses it. Bullet gives back only the address, so each
// block carries its size in front, in a header that keeps Bullet's 16-byte alignment.
constexpr std::size_t BulletHeader = 16;
void* BulletAlloc(std::size_t size) {
    auto* block = static_cast<unsigned char*>(BlockPool::Take(size + BulletHeader));
    *reinterpret_cast<std::size_t*>(block) = size + BulletHeader;
    return block + BulletHeader;
}
void BulletFree(void* memory) {
    if (!memory) return;
    auto* block = static_cast<unsigned char*>(memory) - BulletHeader;
    BlockPool::Give(block, *reinterpret_cast<std::size_t*>(block));
}
// Set before main: Bullet must not free through it what it allocated before.
[[maybe_unused]] const bool bulletAllocator = (btAlignedAllocSetCustom(BulletAlloc, BulletFree), true);
}  // namespace

PhysicsWorldImpl::PhysicsWorldImpl() {
    // Room for a battle's usual touching pairs, so its first contacts allocate nothing.
    found.Prepare(ExpectedPairs);
    spareEvents.Prepare(ExpectedPairs / 2);
    pairs.items.reserve(ExpectedPairs);
    spareReceivers.reserve(16);
    // And for a blast's queries: the colliders a sphere or a ray finds.
    rayFound.reserve(16);
    rayHits.reserve(16);
    overlapFound.reserve(32);
    overlapSorted.reserve(32);
    filter.impl = this;
    dispatcher.impl = this;
    dispatcher.setNearCallback(&PhysicsWorldImpl::NearCallback);
    passedBefore.reserve(ExpectedPairs);
    passedNow.reserve(ExpectedPairs);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    world.setForceUpdateAllAabbs(false);
    world.setGravity(ToBt(gravity));
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
    for (auto& [id, e] : colliders) {
        if (e->object) world.removeCollisionObject(e->object.get());
        e->collider->entry = nullptr;
    }
    for (auto& [id, b] : bodies) {
        world.removeRigidBody(b->body.get());
        b->rb->body = nullptr;
    }
}

PhysicsWorld::PhysicsWorld() : impl(std::make_unique<PhysicsWorldImpl>()), app(Application::Current()) {
    if (app)
        hookId = app->AddHook(Application::Phase::FixedStep,
                              [this] { Step(static_cast<float>(TimeState::FixedDeltaTime)); });
}

PhysicsWorld::~PhysicsWorld() {
    if (app && hookId) app->RemoveHook(hookId);
}

PhysicsWorld& PhysicsWorld::Current() {
    return Application::Require().Static<PhysicsWorld>();
}

PhysicsWorld* PhysicsWorld::Find() {
    auto* a = Application::Current();
    return a ? a->FindStatic<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::Step(float seconds) {
    if (!(seconds > 0)) return;
    impl->Sync(true);
    impl->ApplyDrag(seconds);
    for (auto& [id, pb] : impl->bodies) {
        pb->stepLinearVelocity = pb->body->getLinearVelocity();
        pb->stepAngularVelocity = pb->body->getAngularVelocity();
    }
    impl->StartPassing();
    impl->world.stepSimulation(seconds, 0, seconds);
    impl->WriteBack();
    auto events = std::exchange(impl->spareEvents, {});
    auto receivers = std::exchange(impl->spareReceivers, {});
    impl->CollectEvents(events);
    impl->DeliverEvents(events, receivers);
    impl->spareEvents = std::move(events);
    impl->spareReceivers = std::move(receivers);
}

void PhysicsWorld::SyncTransforms() {
    impl->Sync(false);
}

Vector3 PhysicsWorld::gravity() const {
    return impl->gravity;
}

void PhysicsWorld::SetGravity(const Vector3& value) {
    impl->gravity = value;
    impl->world.setGravity(ToBt(value));
    for (auto& [id, pb] : impl->bodies) impl->UpdateBodySettings(*pb);
}

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
        Log::Error("Physics: layer out of range in IgnoreLayerCollision");
        return;
    }
    auto set = [&](int a, int b) {
        auto& row = impl->layerIgnore[static_cast<std::size_t>(a)];
        row = ignore ? (row | (1u << b)) : (row & ~(1u << b));
    };
    set(layer1, layer2);
    set(layer2, layer1);
    // Pairs already found were let through by the old matrix; start them over.
    std::vector<Collider*> all;
    for (auto& [id, e] : impl->colliders) all.push_back(e->collider);
    for (Collider* c : all) RebuildCollider(c);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
    return impl->LayersIgnored(layer1, layer2);
}

void PhysicsWorld::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    if (!a || !b || a == b) return;
    if (ignore)
        impl->ignored.insert(KeyOf(a, b));
    else
        impl->ignored.erase(KeyOf(a, b));
    impl->pairs.Erase(KeyOf(a, b));
    if (a->InWorld()) RebuildCollider(a);
    if (b->InWorld()) RebuildCollider(b);
}

bool PhysicsWorld::GetIgnoreCollision(const Collider* a, const Collider* b) const {
    return a && b && impl->PairIgnored(a, b);
}

int PhysicsWorld::ColliderCount() const {
    return static_cast<int>(impl->colliders.size());
}
int PhysicsWorld::BodyCount() const {
    return static_cast<int>(impl->bodies.size());
}

}  // namespace Quornix::Engine
