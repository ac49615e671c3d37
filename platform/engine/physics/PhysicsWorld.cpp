#include "platform/engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <exception>
#include <limits>
#include <span>
#include <utility>

#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/physics/Collision.h"
#include "platform/engine/physics/PhysicsInternal.h"

namespace Quornix::Engine {

namespace {
// Contact points farther apart than this do not count as touching.
constexpr float TouchDistance = 0.005f;
constexpr float MinExtent = 1e-4f;

using PairKey = std::pair<std::uint64_t, std::uint64_t>;

PairKey KeyOf(const Collider* a, const Collider* b) {
    auto x = a->InstanceId(), y = b->InstanceId();
    return x < y ? PairKey{x, y} : PairKey{y, x};
}

// Collider pose in the world: the object's pose with the scaled centre offset.
void ColliderPose(const Collider& c, Vector3& position, Quaternion& rotation) {
    Transform* t = c.transform();
    rotation = t->Rotation();
    Vector3 offset = c.GetKind() == Collider::Kind::Mesh ? Vector3(0) : c.Center() * t->LossyScale();
    position = t->Position() + rotation * offset;
}

bool SameVector(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
bool SameRotation(const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

Rigidbody* NearestRigidbody(const Collider& c) {
    for (Transform* t = c.transform(); t; t = t->Parent())
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody>()) return rb;
    return nullptr;
}

template <class F>
void Guard(const char* what, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(std::string("Physics: exception in ") + what + ": " + e.what());
    } catch (...) {
        Log::Error(std::string("Physics: unknown exception in ") + what);
    }
}
}  // namespace

struct PairFilter final : btOverlapFilterCallback {
    PhysicsWorldImpl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

struct PairState {
    Ref<Collider> a;
    Ref<Collider> b;
    bool trigger = false;
};

struct PhysicsWorldImpl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btSphereShape placeholder{0.001f};
    PairFilter filter;
    // Keyed by instance id so that iteration (and so event order) is the same run after run.
    std::map<std::uint64_t, std::unique_ptr<ColliderEntry>> colliders;
    std::map<std::uint64_t, std::unique_ptr<PhysicsBody>> bodies;
    std::array<std::uint32_t, 32> layerIgnore{};
    std::set<PairKey> ignored;
    std::map<PairKey, PairState> pairs;
    Vector3 gravity{0, -9.81f, 0};

    PhysicsWorldImpl() {
        filter.impl = this;
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        world.setForceUpdateAllAabbs(false);
        world.setGravity(ToBt(gravity));
    }
    ~PhysicsWorldImpl() {
        for (auto& [id, e] : colliders) {
            if (e->object) world.removeCollisionObject(e->object.get());
            e->collider->entry = nullptr;
        }
        for (auto& [id, b] : bodies) {
            world.removeRigidBody(b->body.get());
            b->rb->body = nullptr;
        }
    }

    bool LayersIgnored(int a, int b) const {
        if (a < 0 || a > 31 || b < 0 || b > 31) return false;
        return (layerIgnore[static_cast<std::size_t>(a)] >> b) & 1u;
    }
    bool PairIgnored(const Collider* a, const Collider* b) const {
        return !ignored.empty() && ignored.count(KeyOf(a, b)) > 0;
    }

    // ---- shapes ----

    std::unique_ptr<btCollisionShape> BuildShape(ColliderEntry& e) {
        Collider& c = *e.collider;
        e.syncedScale = c.transform()->LossyScale();
        switch (c.GetKind()) {
            case Collider::Kind::Box: {
                Vector3 h = glm::max(static_cast<BoxCollider&>(c).ScaledHalfExtents(), Vector3(MinExtent));
                return std::make_unique<btBoxShape>(ToBt(h));
            }
            case Collider::Kind::Sphere:
                return std::make_unique<btSphereShape>(
                    std::max(MinExtent, static_cast<SphereCollider&>(c).ScaledRadius()));
            case Collider::Kind::Capsule: {
                auto& cap = static_cast<CapsuleCollider&>(c);
                float r = std::max(MinExtent, cap.ScaledRadius());
                float h = cap.ScaledSegmentLength();
                if (cap.Direction() == 0) return std::make_unique<btCapsuleShapeX>(r, h);
                if (cap.Direction() == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
                return std::make_unique<btCapsuleShape>(r, h);
            }
            case Collider::Kind::Mesh: {
                auto& mc = static_cast<MeshCollider&>(c);
                const auto& mesh = mc.Mesh();
                if (!mesh || mesh->triangles.empty() || !mesh->IsValid()) return nullptr;
                Vector3 s = e.syncedScale;
                e.meshVertices.clear();
                for (const auto& v : mesh->vertices) {
                    e.meshVertices.push_back(v.x * s.x);
                    e.meshVertices.push_back(v.y * s.y);
                    e.meshVertices.push_back(v.z * s.z);
                }
                e.meshIndices = mesh->triangles;
                e.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                    mesh->TriangleCount(), e.meshIndices.data(), static_cast<int>(3 * sizeof(int)),
                    static_cast<int>(mesh->vertices.size()), e.meshVertices.data(),
                    static_cast<int>(3 * sizeof(btScalar)));
                return std::make_unique<btBvhTriangleMeshShape>(e.meshArray.get(), true);
            }
        }
        return nullptr;
    }

    // ---- colliders ----

    void Place(ColliderEntry& e) {
        Collider& c = *e.collider;
        e.layer = c.gameObject()->Layer();
        Rigidbody* rb = NearestRigidbody(c);
        PhysicsBody* pb = rb ? rb->body : nullptr;
        if (pb && c.GetKind() == Collider::Kind::Mesh) {
            Log::Error("Physics: the mesh collider of '" + c.Name() + "' cannot move with a body; left out");
            return;
        }
        if (pb && !c.IsTrigger()) {
            e.body = pb;
            pb->children.push_back(&e);
            RebuildCompound(*pb);
            return;
        }
        e.body = pb;
        MakeStandalone(e);
    }

    void MakeStandalone(ColliderEntry& e) {
        e.shape = BuildShape(e);
        if (!e.shape) return;
        Collider& c = *e.collider;
        e.object = std::make_unique<btCollisionObject>();
        e.object->setCollisionShape(e.shape.get());
        ColliderPose(c, e.syncedPosition, e.syncedRotation);
        e.object->setWorldTransform(ToBt(e.syncedPosition, e.syncedRotation));
        int flags = e.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (c.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        e.object->setCollisionFlags(flags);
        e.object->forceActivationState(e.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        e.object->setUserPointer(&e.owner);
        world.addCollisionObject(e.object.get(), -1, -1);
    }

    void Detach(ColliderEntry& e) {
        if (e.object) {
            world.removeCollisionObject(e.object.get());
            e.object.reset();
            e.shape.reset();
        } else if (e.body && e.childIndex >= 0) {
            PhysicsBody* pb = e.body;
            std::erase(pb->children, &e);
            e.childIndex = -1;
            e.body = nullptr;
            RebuildCompound(*pb);
            e.shape.reset();
        }
        e.body = nullptr;
        e.childIndex = -1;
        e.meshArray.reset();
    }

    void DropPairs(const Collider* c) {
        for (auto it = pairs.begin(); it != pairs.end();) {
            if (it->second.a.Get() == c || it->second.b.Get() == c || !it->second.a || !it->second.b)
                it = pairs.erase(it);
            else
                ++it;
        }
        auto id = c->InstanceId();
        for (auto it = ignored.begin(); it != ignored.end();) {
            if (it->first == id || it->second == id)
                it = ignored.erase(it);
            else
                ++it;
        }
    }

    // ---- bodies ----

    void RebuildCompound(PhysicsBody& pb) {
        btRigidBody* body = pb.body.get();
        bool inWorld = body->getBroadphaseHandle() != nullptr;
        if (inWorld) world.removeRigidBody(body);
        Transform* bt = pb.rb->transform();
        Vector3 bodyPos = bt->Position();
        Quaternion inv = glm::inverse(bt->Rotation());
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(pb.children.size()));
        for (std::size_t i = 0; i < pb.children.size(); ++i) {
            ColliderEntry* child = pb.children[i];
            child->shape = BuildShape(*child);
            child->childIndex = static_cast<int>(i);
            child->layer = child->collider->gameObject()->Layer();
            Vector3 p;
            Quaternion q;
            ColliderPose(*child->collider, p, q);
            compound->addChildShape(ToBt(inv * (p - bodyPos), inv * q), child->shape.get());
        }
        // A body without colliders still moves but touches nothing (see the pair filter).
        if (pb.children.empty()) compound->addChildShape(btTransform::getIdentity(), &placeholder);
        body->setCollisionShape(compound.get());
        pb.compound = std::move(compound);
        UpdateBodySettings(pb);
        world.addRigidBody(body, -1, -1);
    }

    void UpdateBodySettings(PhysicsBody& pb) {
        Rigidbody& rb = *pb.rb;
        btRigidBody* body = pb.body.get();
        int flags = body->getCollisionFlags() &
                    ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
        if (rb.isKinematic) {
            body->setMassProps(0, btVector3(0, 0, 0));
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            body->setLinearVelocity(btVector3(0, 0, 0));
            body->setAngularVelocity(btVector3(0, 0, 0));
        } else {
            btVector3 inertia(0, 0, 0);
            pb.compound->calculateLocalInertia(rb.mass, inertia);
            body->setMassProps(rb.mass, inertia);
        }
        body->setCollisionFlags(flags);
        body->setAngularFactor(rb.freezeRotation ? 0.0f : 1.0f);
        body->updateInertiaTensor();
        if (rb.useGravity && !rb.isKinematic) {
            body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            body->setGravity(ToBt(gravity));
        } else {
            body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body->setGravity(btVector3(0, 0, 0));
        }
        body->forceActivationState(DISABLE_DEACTIVATION);
        pb.layer = rb.gameObject()->Layer();
    }

    void Teleport(PhysicsBody& pb, const Vector3& p, const Quaternion& q) {
        btTransform t = ToBt(p, q);
        pb.body->setWorldTransform(t);
        pb.body->setInterpolationWorldTransform(t);
        if (pb.body->getBroadphaseHandle()) world.updateSingleAabb(pb.body.get());
    }

    // ---- transforms ----

    void Sync(bool forStep) {
        for (auto& [id, pbHolder] : bodies) {
            PhysicsBody& pb = *pbHolder;
            Rigidbody& rb = *pb.rb;
            if (rb.gameObject()->Layer() != pb.layer) RebuildCompound(pb);
            Transform* t = rb.transform();
            Vector3 p = t->Position();
            Quaternion q = t->Rotation();
            if (rb.isKinematic) {
                if (forStep && rb.movePosition) p = *rb.movePosition;
                if (forStep && rb.moveRotation) q = *rb.moveRotation;
                pb.body->setWorldTransform(ToBt(p, q));
                if (!forStep) world.updateSingleAabb(pb.body.get());
            } else if (forStep && (rb.movePosition || rb.moveRotation)) {
                Teleport(pb, rb.movePosition.value_or(p), rb.moveRotation.value_or(q));
            } else if (!SameVector(p, pb.writtenPosition) || !SameRotation(q, pb.writtenRotation)) {
                Teleport(pb, p, q);
                pb.writtenPosition = p;
                pb.writtenRotation = q;
            }
            bool rescaled = false;
            for (ColliderEntry* child : pb.children)
                rescaled = rescaled ||
                           !SameVector(child->collider->transform()->LossyScale(), child->syncedScale) ||
                           child->collider->gameObject()->Layer() != child->layer;
            if (rescaled) RebuildCompound(pb);
        }
        std::vector<ColliderEntry*> rebuild;
        for (auto& [id, e] : colliders) {
            if (!e->object || (e->collider->IsStatic() && !e->body)) continue;
            Collider& c = *e->collider;
            if (c.gameObject()->Layer() != e->layer ||
                !SameVector(c.transform()->LossyScale(), e->syncedScale)) {
                rebuild.push_back(e.get());
                continue;
            }
            Vector3 p;
            Quaternion q;
            ColliderPose(c, p, q);
            if (SameVector(p, e->syncedPosition) && SameRotation(q, e->syncedRotation)) continue;
            e->syncedPosition = p;
            e->syncedRotation = q;
            e->object->setWorldTransform(ToBt(p, q));
            world.updateSingleAabb(e->object.get());
        }
        for (ColliderEntry* e : rebuild) {
            Detach(*e);
            Place(*e);
        }
    }

    void WriteBack() {
        for (auto& [id, pbHolder] : bodies) {
            PhysicsBody& pb = *pbHolder;
            Rigidbody& rb = *pb.rb;
            Transform* t = rb.transform();
            if (rb.isKinematic) {
                if (rb.movePosition || rb.moveRotation)
                    t->SetPositionAndRotation(rb.movePosition.value_or(t->Position()),
                                              rb.moveRotation.value_or(t->Rotation()));
            } else {
                const btTransform& w = pb.body->getWorldTransform();
                t->SetPositionAndRotation(FromBt(w.getOrigin()), glm::normalize(FromBt(w.getRotation())));
            }
            rb.movePosition.reset();
            rb.moveRotation.reset();
            pb.writtenPosition = t->Position();
            pb.writtenRotation = t->Rotation();
        }
    }

    void ApplyDrag(float dt) {
        for (auto& [id, pb] : bodies) {
            Rigidbody& rb = *pb->rb;
            if (rb.isKinematic) continue;
            if (rb.drag > 0)
                pb->body->setLinearVelocity(pb->body->getLinearVelocity() * (1.0f / (1.0f + rb.drag * dt)));
            if (rb.angularDrag > 0)
                pb->body->setAngularVelocity(pb->body->getAngularVelocity() *
                                             (1.0f / (1.0f + rb.angularDrag * dt)));
        }
    }

    // ---- contacts ----

    struct FoundPair {
        ColliderEntry* a = nullptr;
        ColliderEntry* b = nullptr;
        std::vector<ContactPoint> points;  // as side a sees them
        Vector3 impulse{0};
    };

    struct Event {
        enum Kind { Enter, Stay, Exit } kind;
        bool trigger;
        Ref<Collider> a, b;
        Collision forA, forB;
    };

    static Vector3 PointVelocity(const ColliderEntry* e, const Vector3& point) {
        if (!e->body) return Vector3(0);
        const PhysicsBody& pb = *e->body;
        btVector3 r = ToBt(point) - pb.body->getCenterOfMassPosition();
        return FromBt(pb.stepLinearVelocity + pb.stepAngularVelocity.cross(r));
    }

    // Fills `c` in place, so a reused collision keeps the room of its contact list.
    static void MakeCollision(const FoundPair& f, bool forA, Collision& c) {
        ColliderEntry* self = forA ? f.a : f.b;
        ColliderEntry* other = forA ? f.b : f.a;
        c.collider = other->collider;
        c.rigidbody = other->body ? other->body->rb : nullptr;
        c.gameObject = other->collider->gameObject();
        c.transform = other->collider->transform();
        c.impulse = forA ? f.impulse : -f.impulse;
        c.relativeVelocity = Vector3(0);
        c.contacts.clear();
        for (ContactPoint p : f.points) {
            p.thisCollider = self->collider;
            p.otherCollider = other->collider;
            if (!forA) p.normal = -p.normal;
            c.contacts.push_back(p);
        }
        if (!c.contacts.empty()) {
            Vector3 at = c.contacts.front().point;
            c.relativeVelocity = PointVelocity(self, at) - PointVelocity(other, at);
        }
    }

    // The pairs touching in this step, in key order. Entries and their point lists are kept from step to
    // step, so a steady scene collects its contacts without allocating.
    struct FoundPairs {
        std::vector<FoundPair> entries;
        std::size_t used = 0;
        std::vector<std::pair<PairKey, std::size_t>> order;  // sorted by key

        void Clear() {
            used = 0;
            order.clear();
        }
        FoundPair& operator[](const PairKey& key) {
            auto at = std::lower_bound(order.begin(), order.end(), key,
                                       [](const auto& entry, const PairKey& k) { return entry.first < k; });
            if (at != order.end() && at->first == key) return entries[at->second];
            if (used == entries.size()) entries.emplace_back();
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

        Event& Add(Event::Kind kind, bool trigger, Collider* a, Collider* b) {
            if (count == items.size()) items.emplace_back();
            Event& ev = items[count++];
            ev.kind = kind;
            ev.trigger = trigger;
            ev.a = a;
            ev.b = b;
            return ev;
        }
    };

    void CollectEvents(EventList& events) {
        FoundPairs& current = found;
        current.Clear();
        const int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            for (int j = 0; j < m->getNumContacts(); ++j) {
                const btManifoldPoint& pt = m->getContactPoint(j);
                if (pt.getDistance() > TouchDistance) continue;
                ColliderEntry* e0 = ResolveCollider(m->getBody0(), pt.m_index0);
                ColliderEntry* e1 = ResolveCollider(m->getBody1(), pt.m_index1);
                if (!e0 || !e1 || e0 == e1) continue;
                if (LayersIgnored(e0->layer, e1->layer) || PairIgnored(e0->collider, e1->collider)) continue;
                PairKey key = KeyOf(e0->collider, e1->collider);
                FoundPair& f = current[key];
                if (!f.a) {
                    bool first = e0->collider->InstanceId() == key.first;
                    f.a = first ? e0 : e1;
                    f.b = first ? e1 : e0;
                }
                // Bullet's normal points from body 1 towards body 0.
                Vector3 normal = FromBt(pt.m_normalWorldOnB);
                if (f.a != e0) normal = -normal;
                ContactPoint cp;
                cp.point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
                cp.normal = normal;
                cp.separation = pt.getDistance();
                f.points.push_back(cp);
                f.impulse += normal * pt.getAppliedImpulse();
            }
        }
        events.count = 0;
        for (const auto& [key, index] : current.order) {
            const FoundPair& f = current.entries[index];
            bool trigger = f.a->collider->IsTrigger() || f.b->collider->IsTrigger();
            auto it = pairs.find(key);
            Event::Kind kind = Event::Stay;
            if (it == pairs.end()) {
                pairs[key] = PairState{f.a->collider, f.b->collider, trigger};
                kind = Event::Enter;
            } else if (it->second.trigger != trigger) {
                // Switched between trigger and solid while touching: a new contact of the new kind.
                it->second.trigger = trigger;
                kind = Event::Enter;
            }
            Event& ev = events.Add(kind, trigger, f.a->collider, f.b->collider);
            MakeCollision(f, true, ev.forA);
            MakeCollision(f, false, ev.forB);
        }
        for (auto it = pairs.begin(); it != pairs.end();) {
            if (current.Contains(it->first)) {
                ++it;
                continue;
            }
            Collider* a = it->second.a.Get();
            Collider* b = it->second.b.Get();
            if (a && b && a->InWorld() && b->InWorld()) {
                Event& ev = events.Add(Event::Exit, it->second.trigger, a, b);
                for (auto [self, other, out] : {std::tuple{a, b, &ev.forA}, std::tuple{b, a, &ev.forB}}) {
                    (void)self;
                    out->contacts.clear();
                    out->relativeVelocity = out->impulse = Vector3(0);
                    out->collider = other;
                    out->rigidbody = other->AttachedRigidbody();
                    out->gameObject = other->gameObject();
                    out->transform = other->transform();
                }
            }
            it = pairs.erase(it);
        }
    }

    // `components` is the caller's room for the receivers' component list.
    static void Deliver(Collider* self, Collider* other, const Event& ev, const Collision& collision,
                        std::vector<Ref<Component>>& components) {
        Ref<GameObject> receivers[2] = {self->gameObject(), {}};
        if (Rigidbody* rb = self->AttachedRigidbody(); rb && rb->gameObject() != self->gameObject())
            receivers[1] = rb->gameObject();
        Ref<Collider> otherRef(other);
        for (auto& receiver : receivers) {
            GameObject* go = receiver.Get();
            if (!go || go->ContactListeners() == 0) continue;
            components.clear();
            for (auto& c : go->Components())
                if (GameObject::ComponentHearsContacts(*c)) components.emplace_back(c.get());
            for (auto& ref : components) {
                Component* c = ref.Get();
                if (!c || !otherRef || !c->Enabled() || !go->ActiveInHierarchy()) continue;
                Guard("a contact call", [&] {
                    if (ev.trigger) {
                        if (ev.kind == Event::Enter)
                            c->OnTriggerEnter(other);
                        else if (ev.kind == Event::Stay)
                            c->OnTriggerStay(other);
                        else
                            c->OnTriggerExit(other);
                    } else {
                        if (ev.kind == Event::Enter)
                            c->OnCollisionEnter(collision);
                        else if (ev.kind == Event::Stay)
                            c->OnCollisionStay(collision);
                        else
                            c->OnCollisionExit(collision);
                    }
                });
            }
        }
        components.clear();
    }

    void DeliverEvents(const EventList& events, std::vector<Ref<Component>>& components) {
        for (std::size_t i = 0; i < events.count; ++i) {
            const Event& ev = events.items[i];
            Collider* a = ev.a.Get();
            Collider* b = ev.b.Get();
            if (!a || !b) continue;
            Deliver(a, b, ev, ev.forA, components);
            a = ev.a.Get();
            b = ev.b.Get();
            if (!a || !b) continue;
            Deliver(b, a, ev, ev.forB, components);
        }
    }

    FoundPairs found;
    // Kept between steps for their room; a step run from inside a contact call takes empty ones.
    EventList spareEvents;
    std::vector<Ref<Component>> spareReceivers;

    // ---- queries ----

    bool Accept(const ColliderEntry& e, LayerMask mask, bool hitTriggers) const {
        return mask.Contains(e.collider->gameObject()->Layer()) && (hitTriggers || !e.collider->IsTrigger());
    }
};

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
    auto* w0 = static_cast<PhysicsOwner*>(o0->getUserPointer());
    auto* w1 = static_cast<PhysicsOwner*>(o1->getUserPointer());
    if (!w0 || !w1) return false;
    struct Side {
        PhysicsBody* body = nullptr;
        bool dynamic = false;
        bool trigger = false;
        int layer = 0;
        std::span<ColliderEntry* const> colliders;
    };
    auto side = [](const PhysicsOwner* w) {
        Side s;
        if (w->body) {
            s.body = w->body;
            s.dynamic = !w->body->rb->IsKinematic();
            s.layer = w->body->layer;
            s.colliders = w->body->children;
        } else {
            s.body = w->collider->body;
            s.trigger = w->collider->collider->IsTrigger();
            s.layer = w->collider->layer;
            s.colliders = std::span<ColliderEntry* const>(&w->collider, 1);
        }
        return s;
    };
    Side a = side(w0), b = side(w1);
    if (a.colliders.empty() || b.colliders.empty()) return false;
    if (a.body && a.body == b.body) return false;
    if (!a.dynamic && !b.dynamic && !a.trigger && !b.trigger) return false;
    if ((a.trigger || b.trigger) && !a.body && !b.body) return false;
    if (impl->LayersIgnored(a.layer, b.layer)) return false;
    for (auto* x : a.colliders)
        for (auto* y : b.colliders)
            if (impl->PairIgnored(x->collider, y->collider)) return false;
    return true;
}

// ---- PhysicsWorld ----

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
    impl->pairs.erase(KeyOf(a, b));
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

void PhysicsWorld::AddCollider(Collider* c) {
    if (!c || c->entry) return;
    auto e = std::make_unique<ColliderEntry>();
    e->collider = c;
    e->owner.collider = e.get();
    c->entry = e.get();
    ColliderEntry& ref = *e;
    impl->colliders[c->InstanceId()] = std::move(e);
    impl->Place(ref);
}

void PhysicsWorld::RemoveCollider(Collider* c) {
    if (!c || !c->entry) return;
    impl->Detach(*c->entry);
    impl->DropPairs(c);
    c->entry = nullptr;
    impl->colliders.erase(c->InstanceId());
}

void PhysicsWorld::RebuildCollider(Collider* c) {
    if (!c || !c->entry) return;
    impl->Detach(*c->entry);
    impl->Place(*c->entry);
}

void PhysicsWorld::AddBody(Rigidbody* rb) {
    if (!rb || rb->body) return;
    auto pb = std::make_unique<PhysicsBody>();
    pb->rb = rb;
    pb->owner.body = pb.get();
    btRigidBody::btRigidBodyConstructionInfo info(rb->mass, nullptr, &impl->placeholder);
    info.m_linearDamping = 0;
    info.m_angularDamping = 0;
    pb->body = std::make_unique<btRigidBody>(info);
    pb->body->setUserPointer(&pb->owner);
    Transform* t = rb->transform();
    pb->writtenPosition = t->Position();
    pb->writtenRotation = t->Rotation();
    btTransform pose = ToBt(pb->writtenPosition, pb->writtenRotation);
    pb->body->setWorldTransform(pose);
    pb->body->setInterpolationWorldTransform(pose);
    rb->body = pb.get();
    PhysicsBody& ref = *pb;
    impl->bodies[rb->InstanceId()] = std::move(pb);
    // Colliders at and below this object that now belong to it move over from wherever they were.
    std::vector<ColliderEntry*> moving;
    for (auto& [id, e] : impl->colliders)
        if (NearestRigidbody(*e->collider) == rb) moving.push_back(e.get());
    for (ColliderEntry* e : moving) {
        impl->Detach(*e);
        if (e->collider->IsTrigger() || e->collider->GetKind() == Collider::Kind::Mesh) continue;
        e->body = &ref;
        e->layer = e->collider->gameObject()->Layer();
        ref.children.push_back(e);
    }
    impl->RebuildCompound(ref);
    for (ColliderEntry* e : moving)
        if (e->collider->IsTrigger() || e->collider->GetKind() == Collider::Kind::Mesh) impl->Place(*e);
    ref.body->setLinearVelocity(ToBt(rb->isKinematic ? Vector3(0) : rb->velocity));
    ref.body->setAngularVelocity(ToBt(rb->isKinematic ? Vector3(0) : rb->angularVelocity));
}

void PhysicsWorld::RemoveBody(Rigidbody* rb) {
    if (!rb || !rb->body) return;
    PhysicsBody* pb = rb->body;
    rb->velocity = FromBt(pb->body->getLinearVelocity());
    rb->angularVelocity = FromBt(pb->body->getAngularVelocity());
    impl->world.removeRigidBody(pb->body.get());
    std::vector<ColliderEntry*> members;
    for (auto& [id, e] : impl->colliders)
        if (e->body == pb) members.push_back(e.get());
    for (ColliderEntry* e : members) {
        if (e->object) impl->world.removeCollisionObject(e->object.get());
        e->object.reset();
        e->shape.reset();
        e->body = nullptr;
        e->childIndex = -1;
    }
    pb->children.clear();
    rb->body = nullptr;
    impl->bodies.erase(rb->InstanceId());
    for (ColliderEntry* e : members) impl->Place(*e);
}

void PhysicsWorld::RebuildBody(Rigidbody* rb) {
    if (!rb || !rb->body) return;
    impl->RebuildCompound(*rb->body);
}

// ---- queries ----

namespace {
// The broad-phase filter every query shares: colliders by mask and trigger rule, bodies that hold any.
bool QueryNeeds(const PhysicsWorldImpl& impl, btBroadphaseProxy* proxy, LayerMask mask, bool hitTriggers) {
    auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
    auto* owner = static_cast<PhysicsOwner*>(obj->getUserPointer());
    if (!owner) return false;
    if (owner->collider) return impl.Accept(*owner->collider, mask, hitTriggers);
    return !owner->body->children.empty();
}

struct RayCallback final : btCollisionWorld::RayResultCallback {
    struct Hit {
        ColliderEntry* entry;
        float fraction;
        Vector3 normal;
        int triangle;
    };
    const PhysicsWorldImpl* impl;
    LayerMask mask;
    bool hitTriggers;
    Vector3 origin;
    bool all;
    std::vector<Hit> hits;  // every collider hit, when all are asked for
    // The nearest hit otherwise, kept without a list so a ray cast allocates nothing.
    Hit closest{};
    bool found = false;

    RayCallback(const PhysicsWorldImpl* i, LayerMask m, bool t, Vector3 o, bool a)
        : impl(i), mask(m), hitTriggers(t), origin(o), all(a) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryNeeds(*impl, proxy, mask, hitTriggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        auto* owner = static_cast<const PhysicsOwner*>(r.m_collisionObject->getUserPointer());
        int child = -1, triangle = -1;
        if (r.m_localShapeInfo)
            (owner && owner->body ? child : triangle) = r.m_localShapeInfo->m_triangleIndex;
        ColliderEntry* e = ResolveCollider(r.m_collisionObject, child);
        if (!e || !impl->Accept(*e, mask, hitTriggers) || e->collider->ContainsPoint(origin))
            return m_closestHitFraction;
        Vector3 n = FromBt(normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal);
        Hit hit{e, r.m_hitFraction, Vec::Normalized(n), triangle};
        if (all) {
            auto it = std::find_if(hits.begin(), hits.end(), [&](const Hit& h) { return h.entry == e; });
            if (it == hits.end())
                hits.push_back(hit);
            else if (hit.fraction < it->fraction)
                *it = hit;
            return m_closestHitFraction;
        }
        if (r.m_hitFraction >= m_closestHitFraction && found) return m_closestHitFraction;
        closest = hit;
        found = true;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        return r.m_hitFraction;
    }
};

struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
    const PhysicsWorldImpl* impl;
    LayerMask mask;
    bool hitTriggers;
    Vector3 origin;
    ColliderEntry* entry = nullptr;
    Vector3 point{0}, normal{0};
    float fraction = 1;

    SweepCallback(const PhysicsWorldImpl* i, LayerMask m, bool t, Vector3 o)
        : impl(i), mask(m), hitTriggers(t), origin(o) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryNeeds(*impl, proxy, mask, hitTriggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        auto* owner = static_cast<const PhysicsOwner*>(r.m_hitCollisionObject->getUserPointer());
        int child = -1;
        if (r.m_localShapeInfo && owner && owner->body) child = r.m_localShapeInfo->m_triangleIndex;
        ColliderEntry* e = ResolveCollider(r.m_hitCollisionObject, child);
        // A sweep that starts touching a collider does not report it.
        if (!e || !impl->Accept(*e, mask, hitTriggers) || r.m_hitFraction <= 1e-6f ||
            e->collider->ContainsPoint(origin))
            return m_closestHitFraction;
        if (entry && r.m_hitFraction >= fraction) return m_closestHitFraction;
        entry = e;
        fraction = r.m_hitFraction;
        point = FromBt(r.m_hitPointLocal);
        normal = Vec::Normalized(
            FromBt(normalInWorldSpace
                       ? r.m_hitNormalLocal
                       : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal));
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
};

struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    const PhysicsWorldImpl* impl;
    LayerMask mask;
    bool hitTriggers;
    const btCollisionObject* probe;
    std::vector<ColliderEntry*> found;
    // Only whether anything is found: nothing is listed.
    bool anyOnly = false;
    bool any = false;

    OverlapCallback(const PhysicsWorldImpl* i, LayerMask m, bool t, const btCollisionObject* p)
        : impl(i), mask(m), hitTriggers(t), probe(p) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryNeeds(*impl, proxy, mask, hitTriggers);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 0) return 0;
        bool probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        int index = probeFirst ? index1 : index0;
        auto* owner = static_cast<const PhysicsOwner*>(other->getUserPointer());
        ColliderEntry* e = ResolveCollider(other, owner && owner->body ? index : -1);
        if (!e || !impl->Accept(*e, mask, hitTriggers)) return 0;
        any = true;
        if (!anyOnly && std::find(found.begin(), found.end(), e) == found.end()) found.push_back(e);
        return 0;
    }
};

// Texture coordinates and barycentric weights of a ray hit on a mesh triangle.
void FillMeshHit(RaycastHit& hit, const ColliderEntry& e, int triangle) {
    if (e.collider->GetKind() != Collider::Kind::Mesh || triangle < 0) return;
    const auto& mesh = static_cast<MeshCollider*>(e.collider)->Mesh();
    if (!mesh || triangle >= mesh->TriangleCount()) return;
    Transform* t = e.collider->transform();
    std::array<int, 3> idx{};
    std::array<Vector3, 3> v{};
    for (int k = 0; k < 3; ++k) {
        idx[static_cast<std::size_t>(k)] = mesh->triangles[static_cast<std::size_t>(triangle * 3 + k)];
        v[static_cast<std::size_t>(k)] =
            t->Position() +
            t->Rotation() * (mesh->vertices[static_cast<std::size_t>(idx[static_cast<std::size_t>(k)])] *
                             t->LossyScale());
    }
    Vector3 e0 = v[1] - v[0], e1 = v[2] - v[0], ep = hit.point - v[0];
    float d00 = glm::dot(e0, e0), d01 = glm::dot(e0, e1), d11 = glm::dot(e1, e1);
    float d20 = glm::dot(ep, e0), d21 = glm::dot(ep, e1);
    float denom = d00 * d11 - d01 * d01;
    if (std::fabs(denom) < 1e-12f) return;
    float b1 = (d11 * d20 - d01 * d21) / denom;
    float b2 = (d00 * d21 - d01 * d20) / denom;
    Vector3 bary(1 - b1 - b2, b1, b2);
    hit.barycentricCoordinate = bary;
    hit.triangleIndex = triangle;
    auto interpolate = [&](const std::vector<Vector2>& uv) {
        if (uv.size() != mesh->vertices.size()) return Vector2(0);
        return uv[static_cast<std::size_t>(idx[0])] * bary.x + uv[static_cast<std::size_t>(idx[1])] * bary.y +
               uv[static_cast<std::size_t>(idx[2])] * bary.z;
    };
    hit.textureCoord = interpolate(mesh->uv);
    hit.textureCoord2 = interpolate(mesh->uv2);
}

float ClampDistance(float d) {
    return std::clamp(std::isnan(d) ? 0.0f : d, 0.0f, Physics::MaxQueryDistance);
}

bool HitTriggers(const PhysicsWorld& w, QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::UseGlobal ? w.queriesHitTriggers
                                                   : q == QueryTriggerInteraction::Collide;
}

std::vector<Collider*> SortByDistance(std::vector<ColliderEntry*>& found, const Vector3& centre,
                                      std::size_t limit) {
    std::vector<std::pair<float, Collider*>> sorted;
    sorted.reserve(found.size());
    for (auto* e : found)
        sorted.emplace_back(Vec::SqrMagnitude(e->collider->WorldCenter() - centre), e->collider);
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second->InstanceId() < b.second->InstanceId();
    });
    std::vector<Collider*> out;
    out.reserve(std::min(limit, sorted.size()));
    for (auto& [d, c] : sorted) {
        if (out.size() >= limit) break;
        out.push_back(c);
    }
    return out;
}
}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit,
                           float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
    Vector3 dir = Vec::Normalized(direction);
    float length = ClampDistance(maxDistance);
    if (dir == Vector3(0) || length <= 0) return false;
    if (autoSyncTransforms) SyncTransforms();
    Vector3 to = origin + dir * length;
    RayCallback cb(impl.get(), mask, HitTriggers(*this, triggers), origin, false);
    impl->world.rayTest(ToBt(origin), ToBt(to), cb);
    if (!cb.found) return false;
    if (hit) {
        const auto& h = cb.closest;
        *hit = RaycastHit{};
        hit->collider = h.entry->collider;
        hit->distance = h.fraction * length;
        hit->point = origin + dir * hit->distance;
        hit->normal = h.normal;
        FillMeshHit(*hit, *h.entry, h.triangle);
    }
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                 float maxDistance, LayerMask mask,
                                                 QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    Vector3 dir = Vec::Normalized(direction);
    float length = ClampDistance(maxDistance);
    if (dir == Vector3(0) || length <= 0) return out;
    if (autoSyncTransforms) SyncTransforms();
    RayCallback cb(impl.get(), mask, HitTriggers(*this, triggers), origin, true);
    impl->world.rayTest(ToBt(origin), ToBt(origin + dir * length), cb);
    for (const auto& h : cb.hits) {
        RaycastHit hit;
        hit.collider = h.entry->collider;
        hit.distance = h.fraction * length;
        hit.point = origin + dir * hit.distance;
        hit.normal = h.normal;
        FillMeshHit(hit, *h.entry, h.triangle);
        out.push_back(hit);
    }
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance != b.distance ? a.distance < b.distance
                                        : a.collider->InstanceId() < b.collider->InstanceId();
    });
    return out;
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit,
                              float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
    Vector3 dir = Vec::Normalized(direction);
    float length = ClampDistance(maxDistance);
    if (dir == Vector3(0) || length <= 0 || !(radius > 0)) return false;
    if (autoSyncTransforms) SyncTransforms();
    btSphereShape sphere(radius);
    SweepCallback cb(impl.get(), mask, HitTriggers(*this, triggers), origin);
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
    impl->world.convexSweepTest(&sphere, from, to, cb, 0);
    if (!cb.entry) return false;
    if (hit) {
        *hit = RaycastHit{};
        hit->collider = cb.entry->collider;
        hit->distance = cb.fraction * length;
        hit->point = cb.point;
        hit->normal = cb.normal;
    }
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& position, float radius, LayerMask mask,
                                                   QueryTriggerInteraction triggers, std::size_t limit) {
    if (!(radius >= 0) || limit == 0) return {};
    if (autoSyncTransforms) SyncTransforms();
    btSphereShape sphere(std::max(radius, MinExtent));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
    OverlapCallback cb(impl.get(), mask, HitTriggers(*this, triggers), &probe);
    impl->world.contactTest(&probe, cb);
    return SortByDistance(cb.found, position, limit);
}

bool PhysicsWorld::CheckSphere(const Vector3& position, float radius, LayerMask mask,
                               QueryTriggerInteraction triggers) {
    if (!(radius >= 0)) return false;
    if (autoSyncTransforms) SyncTransforms();
    btSphereShape sphere(std::max(radius, MinExtent));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
    OverlapCallback cb(impl.get(), mask, HitTriggers(*this, triggers), &probe);
    cb.anyOnly = true;
    impl->world.contactTest(&probe, cb);
    return cb.any;
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                                const Quaternion& orientation, LayerMask mask,
                                                QueryTriggerInteraction triggers, std::size_t limit) {
    if (limit == 0) return {};
    if (autoSyncTransforms) SyncTransforms();
    btBoxShape box(ToBt(glm::max(glm::abs(halfExtents), Vector3(MinExtent))));
    btCollisionObject probe;
    probe.setCollisionShape(&box);
    probe.setWorldTransform(ToBt(center, glm::normalize(orientation)));
    OverlapCallback cb(impl.get(), mask, HitTriggers(*this, triggers), &probe);
    impl->world.contactTest(&probe, cb);
    return SortByDistance(cb.found, center, limit);
}

}  // namespace Quornix::Engine
