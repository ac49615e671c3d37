/*
 * Turns Bullet's contact manifolds into enter, stay and exit events for pairs of colliders, then
 * calls the components that listen for them. PairFilter decides which objects become broad-phase
 * pairs, and NearCallback passes by trigger pairs nobody hears, noting their keys. CollectEvents
 * then gathers the touching pairs into `found`, compares them with the `pairs` kept from the step
 * before and fills an EventList, from which DeliverEvents makes the calls. StartPassing must run
 * before a step's near phase, because CollectEvents searches the list it sorts.
 */
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/physics/PhysicsWorldImpl.h"

namespace Quornix::Engine {

namespace {
// Logs whatever `fn` throws instead of letting it out, so one throwing component does not keep the
// remaining ones from their calls.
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

bool PhysicsWorldImpl::Heard(Collider& c) {
    GameObject* go = c.gameObject();
    if (go->ContactListeners() > 0) return true;
    Rigidbody* rb = c.AttachedRigidbody();
    // The body's object is asked only when it differs from the collider's own, which was already
    // asked above.
    return rb && rb->gameObject() != go && rb->gameObject()->ContactListeners() > 0;
}

std::optional<PairKey> PhysicsWorldImpl::PassesBy(const btCollisionObject& a, const btCollisionObject& b) {
    const auto* wa = static_cast<const PhysicsOwner*>(a.getUserPointer());
    const auto* wb = static_cast<const PhysicsOwner*>(b.getUserPointer());
    // A body's compound makes and drops its children's manifolds as they come near: it is always tested.
    if (!wa || !wb || wa->body || wb->body || !wa->collider || !wb->collider) return std::nullopt;
    Collider& ca = *wa->collider->collider;
    Collider& cb = *wb->collider->collider;
    // Only trigger pairs can be passed by: the contacts of two solid colliders feed the solver,
    // whether or not anything listens.
    if (!(ca.IsTrigger() || cb.IsTrigger()) || Heard(ca) || Heard(cb)) return std::nullopt;
    return KeyOf(&ca, &cb);
}

void PhysicsWorldImpl::StartPassing() {
    // Swapping keeps the room of both lists. The keys were noted in the order the near phase met
    // them, so they need sorting before CollectEvents can use a binary search.
    passedBefore.swap(passedNow);
    std::sort(passedBefore.begin(), passedBefore.end());
    passedNow.clear();
}

void PhysicsWorldImpl::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                    const btDispatcherInfo& info) {
    // The cast holds only because the world is built on a ContactDispatcher, whose `impl` has to
    // be set before a near phase runs.
    PhysicsWorldImpl& impl = *static_cast<ContactDispatcher&>(dispatcher).impl;
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // A new pair is tested once, as Bullet would, so its algorithm makes its manifold in the same order.
    // Most pairs are a body's: they fail the first check, before Bullet asks whether they collide.
    if (const auto key = pair.m_algorithm ? PassesBy(*a, *b) : std::nullopt;
        key && dispatcher.needsCollision(a, b)) {
        // Bullet appends to this array, so it is emptied first; otherwise the manifolds of pairs
        // handled earlier would be cleared again.
        impl.passedManifolds.resize(0);
        pair.m_algorithm->getAllContactManifolds(impl.passedManifolds);
        for (int i = 0; i < impl.passedManifolds.size(); ++i) impl.passedManifolds[i]->clearManifold();
        impl.passedNow.push_back(*key);
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Adds the body's spin at the point to its linear velocity, with `r` measured from the centre of
// mass. Linear (3, 0, 0), angular (0, 2, 0) and r = (1, 0, 0) give (3, 0, -2). A collider without
// a body counts as standing still.
Vector3 PhysicsWorldImpl::PointVelocity(const ColliderEntry* e, const Vector3& point) {
    if (!e->body) return Vector3(0);
    const PhysicsBody& pb = *e->body;
    btVector3 r = ToBt(point) - pb.body->getCenterOfMassPosition();
    return FromBt(pb.stepLinearVelocity + pb.stepAngularVelocity.cross(r));
}

void PhysicsWorldImpl::MakeCollision(const FoundPair& f, bool forA, Collision& c) {
    ColliderEntry* self = forA ? f.a : f.b;
    ColliderEntry* other = forA ? f.b : f.a;
    c.collider = other->collider;
    c.rigidbody = other->body ? other->body->rb : nullptr;
    c.gameObject = other->collider->gameObject();
    c.transform = other->collider->transform();
    // Points and impulse are stored as side a sees them, so side b gets both the impulse and the
    // normals with their signs turned.
    c.impulse = forA ? f.impulse : -f.impulse;
    c.relativeVelocity = Vector3(0);
    c.contacts.clear();
    for (ContactPoint p : f.points) {
        p.thisCollider = self->collider;
        p.otherCollider = other->collider;
        if (!forA) p.normal = -p.normal;
        c.contacts.push_back(p);
    }
    // The relative velocity is self minus other at the first contact point only. If self falls at
    // (0, -3, 0) onto something still, self is told (0, -3, 0) and the other side (0, 3, 0).
    if (!c.contacts.empty()) {
        Vector3 at = c.contacts.front().point;
        c.relativeVelocity = PointVelocity(self, at) - PointVelocity(other, at);
    }
}

// Works in three passes: points are grouped by pair, touching pairs become enter or stay events,
// and recorded pairs that no longer touch become exits. Enters and stays therefore come first in
// key order, then exits in key order.
void PhysicsWorldImpl::CollectEvents(EventList& events) {
    FoundPairs& current = found;
    current.Clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // Bullet also keeps points that are near but apart. A distance of 0.004 or -0.01
            // counts as touching and 0.006 does not; a pair with only such far points is missing
            // from `found` and so exits.
            if (pt.getDistance() > TouchDistance) continue;
            ColliderEntry* e0 = ResolveCollider(m->getBody0(), pt.m_index0);
            ColliderEntry* e1 = ResolveCollider(m->getBody1(), pt.m_index1);
            if (!e0 || !e1 || e0 == e1) continue;
            // PairFilter judges a body by the body's layer, while here each collider's own layer
            // counts.
            if (LayersIgnored(e0->layer, e1->layer) || PairIgnored(e0->collider, e1->collider)) continue;
            PairKey key = KeyOf(e0->collider, e1->collider);
            FoundPair& f = current[key];
            // A null `a` marks an entry just taken for this key. Side a becomes the collider with
            // the lower id, whichever body Bullet put first, so points from several manifolds
            // agree. `heard` is not reset when an entry is reused and must be set here.
            if (!f.a) {
                bool first = e0->collider->InstanceId() == key.first;
                f.a = first ? e0 : e1;
                f.b = first ? e1 : e0;
                f.heard = Heard(*e0->collider) || Heard(*e1->collider);
            }
            if (!f.heard) continue;
            // Bullet's normal points from body 1 towards body 0.
            Vector3 normal = FromBt(pt.m_normalWorldOnB);
            // Makes the normal point towards side a: if a is body 1, Bullet's (0, 1, 0) becomes
            // (0, -1, 0).
            if (f.a != e0) normal = -normal;
            ContactPoint cp;
            cp.point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
            cp.normal = normal;
            cp.separation = pt.getDistance();
            f.points.push_back(cp);
            f.impulse += normal * pt.getAppliedImpulse();
        }
    }
    // Only the count is reset. The events keep their old contents, so whatever fills one must
    // overwrite each field.
    events.count = 0;
    for (const auto& [key, index] : current.order) {
        const FoundPair& f = current.entries[index];
        bool trigger = f.a->collider->IsTrigger() || f.b->collider->IsTrigger();
        Event::Kind kind = Event::Stay;
        if (PairState* state = pairs.Find(key); !state) {
            pairs.Insert(key, PairState{f.a->collider, f.b->collider, trigger});
            // A pair passed by untested left the table because its manifolds were empty. If it
            // gains a listener and touches in the next step, its key is found in `passedBefore`
            // and it is reported as a stay, not a second enter.
            if (!std::binary_search(passedBefore.begin(), passedBefore.end(), key)) kind = Event::Enter;
        } else if (state->trigger != trigger) {
            // Switched between trigger and solid while touching: a new contact of the new kind.
            state->trigger = trigger;
            kind = Event::Enter;
        }
        // Every touching pair is kept (a listener added later hears it stay, not enter), but only the
        // ones something hears make an event.
        if (!f.heard) continue;
        Event& ev = events.Add(kind, trigger, f.a->collider, f.b->collider);
        MakeCollision(f, true, ev.forA);
        MakeCollision(f, false, ev.forB);
    }
    // Pairs no longer touching leave, in key order; the rest close up in place.
    auto kept = pairs.items.begin();
    // `kept` trails `it` as the place to write. With A, B, C recorded and B gone, A stays, C moves
    // into B's slot and the erase below cuts the tail. The test for equal positions avoids moving
    // an item onto itself.
    for (auto it = pairs.items.begin(); it != pairs.items.end(); ++it) {
        if (current.Contains(it->first)) {
            if (kept != it) *kept = std::move(*it);
            ++kept;
            continue;
        }
        Collider* a = it->second.a.Get();
        Collider* b = it->second.b.Get();
        // A pair whose collider was destroyed or left the world drops its record without an exit
        // event.
        if (a && b && a->InWorld() && b->InWorld() && (Heard(*a) || Heard(*b))) {
            Event& ev = events.Add(Event::Exit, it->second.trigger, a, b);
            // Each side's collision describes the other collider: `forA` names b and `forB` names
            // a.
            for (auto [other, out] : {std::pair{b, &ev.forA}, std::pair{a, &ev.forB}}) {
                out->contacts.clear();
                out->relativeVelocity = out->impulse = Vector3(0);
                out->collider = other;
                out->rigidbody = other->AttachedRigidbody();
                out->gameObject = other->gameObject();
                out->transform = other->transform();
            }
        }
    }
    pairs.items.erase(kept, pairs.items.end());
}

void PhysicsWorldImpl::Deliver(Collider* self, Collider* other, const Event& ev, const Collision& collision,
                               std::vector<Ref<Component>>& components) {
    // Held as references that can go null, since a call to the first receiver may destroy the
    // second before its turn.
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
        // The loop runs over a copied list because a call may add or remove components. Each one
        // is checked again just before its call, as an earlier call may have destroyed or disabled
        // it, deactivated the object or destroyed the other collider.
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

void PhysicsWorldImpl::DeliverEvents(const EventList& events, std::vector<Ref<Component>>& components) {
    // Entries beyond `count` are left over from earlier steps and must not be delivered.
    for (std::size_t i = 0; i < events.count; ++i) {
        const Event& ev = events.items[i];
        Collider* a = ev.a.Get();
        Collider* b = ev.b.Get();
        if (!a || !b) continue;
        Deliver(a, b, ev, ev.forA, components);
        // Listeners on the first side may have destroyed either collider, so both are looked up
        // again before the second side is told.
        a = ev.a.Get();
        b = ev.b.Get();
        if (!a || !b) continue;
        Deliver(b, a, ev, ev.forB, components);
    }
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
    auto* w0 = static_cast<PhysicsOwner*>(o0->getUserPointer());
    auto* w1 = static_cast<PhysicsOwner*>(o1->getUserPointer());
    if (!w0 || !w1) return false;
    // Gives a body with its children and a collider with an object of its own the same form, so
    // that the rules below are written once.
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
            // The span points at the pointer inside the owner record, so it is valid only as long
            // as that record is.
            s.colliders = std::span<ColliderEntry* const>(&w->collider, 1);
        }
        return s;
    };
    Side a = side(w0), b = side(w1);
    if (a.colliders.empty() || b.colliders.empty()) return false;
    if (a.body && a.body == b.body) return false;
    // Static and kinematic sides cannot push each other, so without a trigger there is nothing to
    // test. A trigger also needs a body on at least one side: a bodiless trigger meets a kinematic
    // body but not a static collider.
    if (!a.dynamic && !b.dynamic && !a.trigger && !b.trigger) return false;
    if ((a.trigger || b.trigger) && !a.body && !b.body) return false;
    if (impl->LayersIgnored(a.layer, b.layer)) return false;
    for (auto* x : a.colliders)
        for (auto* y : b.colliders)
            if (impl->PairIgnored(x->collider, y->collider)) return false;
    return true;
}

}  // namespace Quornix::Engine
