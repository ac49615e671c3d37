#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Math.h"
#include "platform/net/PayloadDecl.h"
#include "platform/net/Value.h"

namespace Quornix::Engine {
class Collider;
class Resources;
}  // namespace Quornix::Engine

namespace Quornix::Effects {

// A trigger zone that reports heroes, creatures, the crab and damageable props: each once when first
// seen inside (checked every physics step), and again when it leaves. Acts on the client that added it.
class CoverSphere : public Engine::Component {
public:
    // The networked zone's template.
    static constexpr const char* Template = "CoverSphere";
    static constexpr const char* ObjectName = "CoverSphere";

    // Makes and removes zones.
    class Factory {
    public:
        virtual ~Factory() = default;
        // A plain zone on this client: a trigger sphere of that radius.
        virtual CoverSphere* Instantiate(const Engine::Vector3& position, float radius);
        virtual void Destroy(Engine::GameObject* zone);
    };

    Engine::Event<Engine::GameObject*> FirstEntered;
    Engine::Event<Engine::GameObject*> Exit;

    static bool TargetIsInvalid(const Engine::Collider* collider);
    bool IsFirstEnter(const Engine::Collider* collider) const;
    void OnFirstEnter(Engine::GameObject* object) { FirstEntered.Invoke(object); }
    virtual void OnExit(Engine::GameObject* object) { Exit.Invoke(object); }
    // Objects inside that have been reported.
    std::size_t EnteredCount() const;

    // The networked zone template: a network view, a trigger sphere and the floor effect.
    static void RegisterTemplate(Engine::Resources& resources);

    void OnTriggerStay(Engine::Collider* other) override;
    void OnTriggerExit(Engine::Collider* other) override;

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    std::vector<Engine::Ref<Engine::GameObject>> _enteredObjects;
};

// Zones made on every client with their floor effect (fire, heal, sand storm, disco, fire explosion);
// only the maker's client reports contacts.
class NetworkCoverSphereFactory final : public CoverSphere::Factory {
public:
    // The zone's instantiation data: its floor effect.
    static constexpr auto Payload = Net::PayloadDecl{"cover zone", Net::RpcArg<std::int32_t>{}};

    explicit NetworkCoverSphereFactory(int floorParticle);
    CoverSphere* Instantiate(const Engine::Vector3& position, float radius) override;
    void Destroy(Engine::GameObject* zone) override;
    int FloorParticle() const;

private:
    int floorParticle;
};

// The floor effect of a networked zone, shown on every client where the zone is made.
class InstantiateFloorParticle : public Engine::Component {
public:
    static constexpr float RayLength = 3;
    static constexpr float Lift = 0.25f;
    static constexpr float RayStartLift = 0.1f;

protected:
    void Awake() override;
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Effects
