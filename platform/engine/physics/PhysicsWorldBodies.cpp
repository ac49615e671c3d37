/*
 * Keeps Bullet's objects in line with the engine's colliders and rigidbodies, in both directions.
 * A solid collider under a registered rigidbody becomes a child of that body's compound shape; a
 * trigger or a collider without a body gets a collision object of its own. Place makes that choice
 * and Detach undoes it, so a change of layer or scale is handled by rebuilding instead of
 * patching. In a step, Sync first hands moved transforms to Bullet, ApplyDrag slows the bodies,
 * and after the simulation WriteBack copies the result to the transforms. Adding, removing or
 * re-placing an entry marks the sync lists stale, because they hold raw pointers.
 */
#include "platform/engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/physics/PhysicsWorldImpl.h"

namespace Quornix::Engine {

namespace {
// Collider pose in the world: the object's pose with the scaled centre offset.
void ColliderPose(const Collider& c, Vector3& position, Quaternion& rotation) {
    // The centre is scaled first and rotated second: centre (0,1,0) at scale 2 gives (0,2,0),
    // which a quarter turn about z swings to (-2,0,0) from the object's position. Meshes take no
    // centre offset.
    Transform* t = c.transform();
    rotation = t->Rotation();
    Vector3 offset = c.GetKind() == Collider::Kind::Mesh ? Vector3(0) : c.Center() * t->LossyScale();
    position = t->Position() + rotation * offset;
}

// Exact comparison with no tolerance, so even the smallest move reaches Bullet.
bool SameVector(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
// q and -q describe the same rotation but count as different here; that costs one redundant update
// and nothing else.
bool SameRotation(const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// The search starts at the collider's own object, so a rigidbody there wins over one on a parent.
// The result may not be registered yet, in which case its body is null.
Rigidbody* NearestRigidbody(const Collider& c) {
    for (Transform* t = c.transform(); t; t = t->Parent())
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody>()) return rb;
    return nullptr;
}
}  // namespace

// Expects an entry that is new or has just been through Detach. With no registered body above it,
// the collider ends up standalone and static.
void PhysicsWorldImpl::Place(ColliderEntry& e) {
    syncListsStale = true;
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
        // The child must be in the list before the rebuild, which makes its shape and its index
        // from that list.
        pb->children.push_back(&e);
        RebuildCompound(*pb);
        return;
    }
    // Reached by triggers of a body and by colliders without one. A trigger keeps the body pointer
    // but has childIndex -1, which is how Detach tells it from a compound child.
    e.body = pb;
    MakeStandalone(e);
}

// If no shape can be built, the entry stays registered without an object, and RefreshSyncLists
// passes it over.
void PhysicsWorldImpl::MakeStandalone(ColliderEntry& e) {
    syncListsStale = true;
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
    // The world does not refresh the bounds of inactive objects in a step (setForceUpdateAllAabbs
    // is off), so sleeping static colliders cost nothing there, while a trigger that follows a
    // body stays active.
    e.object->forceActivationState(e.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    e.object->setUserPointer(&e.owner);
    // The group and mask of -1 let everything through Bullet's own bit test; layers and ignored
    // pairs are left to the world's overlap filter.
    world.addCollisionObject(e.object.get(), -1, -1);
}

// Undoes either form of placement and does no harm to an entry that has neither. The object leaves
// the world before its shape is freed, since Bullet holds plain pointers to both.
void PhysicsWorldImpl::Detach(ColliderEntry& e) {
    syncListsStale = true;
    e.checked = false;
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
        // Freed only now, because until the rebuild above the body's old compound still pointed at
        // this shape.
        e.shape.reset();
    }
    e.body = nullptr;
    e.childIndex = -1;
    e.meshArray.reset();
}

// Forgets a collider that is going away: its touching pairs, pairs in which either side no longer
// exists, and its entries in the ignore list, which are keyed by instance id.
void PhysicsWorldImpl::DropPairs(const Collider* c) {
    std::erase_if(pairs.items, [c](const auto& item) {
        const PairState& s = item.second;
        return s.a.Get() == c || s.b.Get() == c || !s.a || !s.b;
    });
    auto id = c->InstanceId();
    for (auto it = ignored.begin(); it != ignored.end();) {
        if (it->first == id || it->second == id)
            it = ignored.erase(it);
        else
            ++it;
    }
}

// Builds the body's shape anew from its children list. The body is out of the world meanwhile, so
// Bullet finds its pairs afresh under the current shape and layer. On the first call from AddBody
// it has no broadphase handle yet and there is nothing to remove.
void PhysicsWorldImpl::RebuildCompound(PhysicsBody& pb) {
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
        // Must equal the child's position in the compound, because ResolveCollider uses Bullet's
        // child index to look into this list.
        child->childIndex = static_cast<int>(i);
        child->layer = child->collider->gameObject()->Layer();
        Vector3 p;
        Quaternion q;
        ColliderPose(*child->collider, p, q);
        // The child's pose is stored relative to the body. For a body at (5,0,0) turned 90 degrees
        // about y, a collider at (7,0,0) differs by (2,0,0) and lands at local (0,0,2).
        compound->addChildShape(ToBt(inv * (p - bodyPos), inv * q), child->shape.get());
    }
    // A body without colliders still moves but touches nothing (see the pair filter).
    if (pb.children.empty()) compound->addChildShape(btTransform::getIdentity(), &placeholder);
    // The body is pointed at the new compound before the move below frees the old one.
    body->setCollisionShape(compound.get());
    pb.compound = std::move(compound);
    // Comes after the compound is stored, as the inertia is computed from it, and before the body
    // is added, as Bullet reads its flags at that moment.
    UpdateBodySettings(pb);
    world.addRigidBody(body, -1, -1);
}

// Carries the rigidbody's settings over to Bullet. It needs pb.compound to be set, and it runs on
// each compound rebuild and on a gravity change.
void PhysicsWorldImpl::UpdateBodySettings(PhysicsBody& pb) {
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
    // The flags were read before setMassProps, which marks a body of mass 0 as static. Writing
    // them back here removes that mark, so a kinematic body stays purely kinematic.
    body->setCollisionFlags(flags);
    body->setAngularFactor(rb.freezeRotation ? 0.0f : 1.0f);
    body->updateInertiaTensor();
    if (rb.useGravity && !rb.isKinematic) {
        body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        // Bullet stores gravity as a force using the current mass, so this must follow
        // setMassProps: mass 2 with gravity -10 gives -20.
        body->setGravity(ToBt(gravity));
    } else {
        // Without this flag, Bullet would put the world's gravity on a dynamic body again when it
        // is added or when the world's gravity is set.
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, 0, 0));
    }
    body->forceActivationState(DISABLE_DEACTIVATION);
    pb.layer = rb.gameObject()->Layer();
    pb.posed = false;
}

// Moves a body without giving it speed: the interpolation transform jumps along with the world
// transform, and the velocities stay as they were. The bounds can be refreshed only while the body
// has a broadphase proxy.
void PhysicsWorldImpl::Teleport(PhysicsBody& pb, const Vector3& p, const Quaternion& q) {
    pb.posed = false;
    btTransform t = ToBt(p, q);
    pb.body->setWorldTransform(t);
    pb.body->setInterpolationWorldTransform(t);
    if (pb.body->getBroadphaseHandle()) world.updateSingleAabb(pb.body.get());
}

void PhysicsWorldImpl::RefreshSyncLists() {
    syncListsStale = false;
    syncStaticChanges = Collider::StaticChanges();
    syncBodies.clear();
    for (auto& [id, pb] : bodies) syncBodies.push_back(pb.get());
    syncColliders.clear();
    // A static collider without a body is left out, so Sync does not follow its transform. The
    // StaticChanges count recorded above makes Sync refresh the lists when it differs.
    for (auto& [id, e] : colliders)
        if (e->object && !(e->collider->IsStatic() && !e->body)) syncColliders.push_back(e.get());
}

// Whether a compound child's scale or layer moved away from what its body's shape was built with.
bool PhysicsWorldImpl::ChildChanged(ColliderEntry& child) {
    Collider& c = *child.collider;
    // Compared before the version shortcut, because the version stands for the pose and not for
    // the layer.
    if (c.gameObject()->Layer() != child.layer) return true;
    const Transform* t = c.transform();
    if (child.checked && child.checkedVersion == t->PoseVersion()) return false;
    if (!SameVector(t->LossyScale(), child.syncedScale)) return true;
    child.checked = true;
    child.checkedVersion = t->PoseVersion();
    return false;
}

// An unmoved transform (the same pose version as last seen) is passed by without reading its pose: a
// query made while nothing moved costs a look at each version, and Bullet is told only what changed.
void PhysicsWorldImpl::Sync(bool forStep) {
    if (syncListsStale || syncStaticChanges != Collider::StaticChanges()) RefreshSyncLists();
    for (PhysicsBody* pbItem : syncBodies) {
        PhysicsBody& pb = *pbItem;
        Rigidbody& rb = *pb.rb;
        if (rb.gameObject()->Layer() != pb.layer) RebuildCompound(pb);
        Transform* t = rb.transform();
        // Move requests wait for a step; a sync made for queries uses the transform's present
        // pose.
        const bool moved = forStep && (rb.movePosition || rb.moveRotation);
        if (rb.isKinematic) {
            // Where Bullet already holds this pose and its bounds, setting them again would change nothing.
            if (moved || !pb.posed || pb.posedVersion != t->PoseVersion()) {
                Vector3 p = t->Position();
                Quaternion q = t->Rotation();
                if (forStep && rb.movePosition) p = *rb.movePosition;
                if (forStep && rb.moveRotation) q = *rb.moveRotation;
                // Only the world transform is set. In the step, Bullet derives a kinematic body's
                // velocity from the distance to its previous pose, so 0.1 units in 0.02 seconds
                // acts on contacts as 5 units per second.
                pb.body->setWorldTransform(ToBt(p, q));
                if (!forStep) world.updateSingleAabb(pb.body.get());
                // Before a step the step itself brings the bounds up to date.
                pb.posed = !moved;
                // After a requested move Bullet is ahead of the transform until WriteBack, so
                // posed stays false and the next sync sets the pose again.
                pb.posedVersion = t->PoseVersion();
            }
        } else if (moved) {
            // A request for just one of position and rotation takes the other from the transform.
            Teleport(pb, rb.movePosition.value_or(t->Position()), rb.moveRotation.value_or(t->Rotation()));
        } else if (!pb.writtenKnown || pb.writtenVersion != t->PoseVersion()) {
            // A new version need not mean a new pose. Comparing with the last written pose avoids
            // a needless teleport.
            Vector3 p = t->Position();
            Quaternion q = t->Rotation();
            if (!SameVector(p, pb.writtenPosition) || !SameRotation(q, pb.writtenRotation)) {
                Teleport(pb, p, q);
                pb.writtenPosition = p;
                pb.writtenRotation = q;
            }
            pb.writtenKnown = true;
            pb.writtenVersion = t->PoseVersion();
        }
        bool rescaled = false;
        // One changed child is enough, since the rebuild remakes the shapes of them all.
        for (ColliderEntry* child : pb.children)
            if (ChildChanged(*child)) {
                rescaled = true;
                break;
            }
        if (rescaled) RebuildCompound(pb);
    }
    std::vector<ColliderEntry*, PoolAllocator<ColliderEntry*>> rebuild;
    for (ColliderEntry* e : syncColliders) {
        if (!e->object || (e->collider->IsStatic() && !e->body)) continue;
        Collider& c = *e->collider;
        if (c.gameObject()->Layer() != e->layer) {
            rebuild.push_back(e);
            continue;
        }
        const Transform* t = c.transform();
        if (e->checked && e->checkedVersion == t->PoseVersion()) continue;
        // A new scale needs a new shape, whereas a new pose below only moves the existing object.
        if (!SameVector(t->LossyScale(), e->syncedScale)) {
            rebuild.push_back(e);
            continue;
        }
        Vector3 p;
        Quaternion q;
        ColliderPose(c, p, q);
        if (!SameVector(p, e->syncedPosition) || !SameRotation(q, e->syncedRotation)) {
            e->syncedPosition = p;
            e->syncedRotation = q;
            e->object->setWorldTransform(ToBt(p, q));
            // Done by hand because a step skips the bounds of sleeping objects and a query may
            // come with no step before it.
            world.updateSingleAabb(e->object.get());
        }
        e->checked = true;
        e->checkedVersion = t->PoseVersion();
    }
    for (ColliderEntry* e : rebuild) {
        Detach(*e);
        Place(*e);
    }
}

// Bodies have no Bullet motion state, so their poses are copied here. A kinematic transform
// changes only if a move was requested, and the requests are then cleared.
void PhysicsWorldImpl::WriteBack() {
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
        // Read back from the transform rather than from Bullet, so that Sync's exact comparison
        // sees the very values it will read later and does not take this write for an outside
        // move.
        pb.writtenPosition = t->Position();
        pb.writtenRotation = t->Rotation();
        pb.writtenKnown = true;
        pb.writtenVersion = t->PoseVersion();
    }
}

void PhysicsWorldImpl::ApplyDrag(float dt) {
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

// Does nothing for a collider that is already registered. The entry lives on the heap, so the
// pointers kept in the collider and in the owner record hold when the map changes.
void PhysicsWorld::AddCollider(Collider* c) {
    if (!c || c->entry) return;
    auto e = std::make_unique<ColliderEntry>();
    e->collider = c;
    e->owner.collider = e.get();
    c->entry = e.get();
    ColliderEntry& ref = *e;
    impl->colliders[c->InstanceId()] = std::move(e);
    impl->syncListsStale = true;
    impl->Place(ref);
}

void PhysicsWorld::RemoveCollider(Collider* c) {
    if (!c || !c->entry) return;
    // Bullet and the body's children list must let go of the entry before the erase below destroys
    // it.
    impl->Detach(*c->entry);
    impl->DropPairs(c);
    c->entry = nullptr;
    impl->colliders.erase(c->InstanceId());
    impl->syncListsStale = true;
}

// Unlike removal, this keeps the entry, its pairs and its ignore list, so IgnoreCollision can use
// it right after recording a pair.
void PhysicsWorld::RebuildCollider(Collider* c) {
    if (!c || !c->entry) return;
    impl->Detach(*c->entry);
    impl->Place(*c->entry);
}

// Registers the body and takes over the colliders whose nearest rigidbody it is; those under a
// deeper rigidbody stay where they are. It starts on the placeholder shape until the compound is
// built.
void PhysicsWorld::AddBody(Rigidbody* rb) {
    if (!rb || rb->body) return;
    auto pb = std::make_unique<PhysicsBody>();
    pb->rb = rb;
    pb->owner.body = pb.get();
    btRigidBody::btRigidBodyConstructionInfo info(rb->mass, nullptr, &impl->placeholder);
    // Bullet's damping is off because ApplyDrag does this work; both together would slow the body
    // twice.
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
    impl->syncListsStale = true;
    // Colliders at and below this object that now belong to it move over from wherever they were.
    std::vector<ColliderEntry*, PoolAllocator<ColliderEntry*>> moving;
    for (auto& [id, e] : impl->colliders)
        if (NearestRigidbody(*e->collider) == rb) moving.push_back(e.get());
    for (ColliderEntry* e : moving) {
        impl->Detach(*e);
        // Solid colliders are added to the list directly, so one rebuild serves them all instead
        // of one per Place. Triggers and meshes go through Place afterwards.
        if (e->collider->IsTrigger() || e->collider->GetKind() == Collider::Kind::Mesh) continue;
        e->body = &ref;
        e->layer = e->collider->gameObject()->Layer();
        ref.children.push_back(e);
    }
    impl->RebuildCompound(ref);
    for (ColliderEntry* e : moving)
        if (e->collider->IsTrigger() || e->collider->GetKind() == Collider::Kind::Mesh) impl->Place(*e);
    // Set after the rebuild, which zeroes a kinematic body's velocities. The values include what
    // RemoveBody saved, so a body that is removed and added again keeps its motion.
    ref.body->setLinearVelocity(ToBt(rb->isKinematic ? Vector3(0) : rb->velocity));
    ref.body->setAngularVelocity(ToBt(rb->isKinematic ? Vector3(0) : rb->angularVelocity));
}

// Saves the velocities, then frees the body and places its colliders again. Members are cleared by
// hand because Detach would rebuild the dying compound for each child.
void PhysicsWorld::RemoveBody(Rigidbody* rb) {
    if (!rb || !rb->body) return;
    PhysicsBody* pb = rb->body;
    rb->velocity = FromBt(pb->body->getLinearVelocity());
    rb->angularVelocity = FromBt(pb->body->getAngularVelocity());
    impl->world.removeRigidBody(pb->body.get());
    std::vector<ColliderEntry*, PoolAllocator<ColliderEntry*>> members;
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
    // Must be null before the Place calls below, or they would attach the colliders to the body
    // that is being destroyed.
    rb->body = nullptr;
    impl->bodies.erase(rb->InstanceId());
    impl->syncListsStale = true;
    for (ColliderEntry* e : members) impl->Place(*e);
}

// The compound rebuild also reapplies the settings, so changes to mass, gravity use or the
// kinematic flag take effect through here.
void PhysicsWorld::RebuildBody(Rigidbody* rb) {
    if (!rb || !rb->body) return;
    impl->RebuildCompound(*rb->body);
}

}  // namespace Quornix::Engine
