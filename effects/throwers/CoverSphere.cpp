/*
 * Turns repeated trigger contacts into a first-entry report and an exit report, and builds the
 * zones that carry the trigger. OnTriggerStay and OnTriggerExit share the list of entered objects,
 * which decides whether a contact is new. The plain factory builds a zone on this client only; the
 * networked one instantiates a registered template, so RegisterTemplate has to run before it. The
 * floor effect number travels in the instantiation data and is read back in Awake on each copy.
 */
#include "effects/throwers/CoverSphere.h"

#include <algorithm>

#include "foundation/pools/LocalObjectPool.h"
#include "foundation/settings/RuntimeValues.h"
#include "heroes/PlayerParticleHandler.h"
#include "platform/engine/core/LayerMask.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Effects {

namespace {

// Zones are found by contact only, never by a ray or an overlap query.
constexpr int ZoneLayer = Engine::LayerMask::NameToLayer("Ignore Raycast");

}  // namespace

bool CoverSphere::TargetIsInvalid(const Engine::Collider* collider) {
    if (!collider) return true;
    return !(collider->CompareTag("Mob") || collider->CompareTag("Player") || collider->CompareTag("Krab") ||
             collider->CompareTag("Beatable"));
}

// Compares game objects, not colliders, so a second collider of an object already inside is not a
// new entry.
bool CoverSphere::IsFirstEnter(const Engine::Collider* collider) const {
    Engine::GameObject* object = collider ? collider->gameObject() : nullptr;
    return std::none_of(_enteredObjects.begin(), _enteredObjects.end(),
                        [object](const auto& entered) { return entered.Get() == object; });
}

// Destroyed objects can stay in the list until the next entry or exit, so only live references are
// counted.
std::size_t CoverSphere::EnteredCount() const {
    return static_cast<std::size_t>(
        std::count_if(_enteredObjects.begin(), _enteredObjects.end(), [](const auto& e) { return bool(e); }));
}

void CoverSphere::OnTriggerStay(Engine::Collider* other) {
    if (TargetIsInvalid(other) || !IsFirstEnter(other)) return;
    // Objects destroyed inside leave no exit call; their places are reused.
    std::erase_if(_enteredObjects, [](const auto& e) { return !e; });
    // Recorded before the event fires, so a listener that asks for EnteredCount already finds the
    // object counted.
    _enteredObjects.emplace_back(other->gameObject());
    OnFirstEnter(other->gameObject());
}

void CoverSphere::OnTriggerExit(Engine::Collider* other) {
    if (TargetIsInvalid(other)) return;
    Engine::GameObject* object = other->gameObject();
    // With its entry gone, an object that comes back is reported as a first entry again.
    std::erase_if(_enteredObjects, [object](const auto& e) { return !e || e.Get() == object; });
    OnExit(object);
}

CoverSphere* CoverSphere::Factory::Instantiate(const Engine::Vector3& position, float radius) {
    auto* zone = Engine::GameObject::Create(ObjectName);
    zone->SetLayer(ZoneLayer);
    zone->transform()->SetPosition(position);
    auto* sphere = zone->AddComponent<CoverSphere>();
    auto* collider = zone->AddComponent<Engine::SphereCollider>();
    collider->SetRadius(radius);
    // As a trigger the sphere reports overlaps and does not block movement.
    collider->SetIsTrigger(true);
    return sphere;
}

void CoverSphere::Factory::Destroy(Engine::GameObject* zone) {
    if (zone) Engine::Object::Destroy(zone);
}

void CoverSphere::RegisterTemplate(Engine::Resources& resources) {
    if (resources.HasTemplate(Template)) return;
    resources.RegisterTemplate(Template, [](Engine::GameObject& g) {
        g.SetLayer(ZoneLayer);
        g.AddComponent<Net::NetworkView>();
        g.AddComponent<Engine::SphereCollider>()->SetIsTrigger(true);
        // No CoverSphere is added here: only the maker's copy gets one, so the other clients show
        // the floor effect without reporting contacts.
        g.AddComponent<InstantiateFloorParticle>();
    });
}

NetworkCoverSphereFactory::NetworkCoverSphereFactory(int floorParticle) : floorParticle(floorParticle) {}

int NetworkCoverSphereFactory::FloorParticle() const {
    return floorParticle;
}

CoverSphere* NetworkCoverSphereFactory::Instantiate(const Engine::Vector3& position, float radius) {
    Engine::GameObject* zone = Net::Network::Get().Instantiate(
        CoverSphere::Template, position, Engine::Quat::Identity(), 0, Payload.Write(floorParticle));
    if (!zone) return nullptr;
    // The radius is set on this copy alone, as the payload carries only the floor effect; contacts
    // are reported only here.
    if (auto* collider = zone->GetComponent<Engine::SphereCollider>()) collider->SetRadius(radius);
    return zone->AddComponent<CoverSphere>();
}

void NetworkCoverSphereFactory::Destroy(Engine::GameObject* zone) {
    if (zone) Net::Network::Get().Destroy(zone);
}

void InstantiateFloorParticle::Awake() {
    auto* view = GetComponent<Net::NetworkView>();
    if (!view) return;
    // Without its data (the view says why) the zone has no floor effect.
    const auto data = view->Payload(NetworkCoverSphereFactory::Payload);
    if (!data) return;
    const std::int32_t floor = std::get<0>(*data);
    auto path = Heroes::PlayerParticleHandler::GetPathToParticle(
        static_cast<Heroes::PlayerParticleHandler::FloorParticle>(floor));
    // An unknown number costs the zone its floor effect only; its trigger keeps working.
    if (!path) {
        Engine::Log::Error("[Effects] Зона без напольного эффекта: " + std::to_string(floor));
        return;
    }
    // A zone made at a hero's feet stands on the ground itself, within the collision margin, where a ray
    // misses it; the ray starts a little higher and reaches as far below the zone.
    Engine::RaycastHit hit;
    // For a zone at height 5 the ray runs from 5.1 down to 2; ground hit at 4 puts the effect at
    // 4.25, and no ground in reach means no effect.
    if (!Engine::Physics::Raycast(transform()->Position() + Engine::Vec::Up() * RayStartLift,
                                  Engine::Vec::Down(), hit, RayLength + RayStartLift,
                                  Foundation::RuntimeValues::Layers().TerrainBittable))
        return;
    Foundation::LocalObjectPool::GetObjectFromPool(*path, hit.point + Engine::Vec::Up() * Lift,
                                                   Engine::Quat::Identity(), 0);
}

}  // namespace Quornix::Effects
