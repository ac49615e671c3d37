#pragma once
#include <cstdint>
#include <optional>

#include "heroes/HeroGlobalData.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Math.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Heroes {

class HeroGlobalDataComponent;

// A damage reduction in per cent.
enum class DamageMultiply : std::uint8_t {
    None = 0,
    Invulnerable = 100,
    Eighty = 80,
    Sixty = 60,
    Fifty = 50,
    Thirty = 30,
    Twenty = 20,
    Ten = 10
};

// Health, damage and death of anything networked that can be hurt. Whoever hits sends "DamageRPC" to
// all; every client applies the same pipeline to its own copy; the owner alone decides the death.
class DamageHandler : public Engine::Component {
public:
    static constexpr int WATER_DAMAGE = -100;
    static constexpr int EFFECT_DAMAGE = -1997;

    // Any client may hit or heal; a hit never heals.
    static constexpr Net::RpcDecl DamageCall{"DamageRPC",
                                             Net::RpcSender::Anyone,
                                             Net::RpcArg<float>{}.Finite().NotNegative(),
                                             Net::RpcArg<std::int32_t>{},
                                             Net::RpcArg<HeroGlobalData>{},
                                             Net::RpcArg<std::optional<Engine::Vector3>>{}.Finite()};
    static constexpr Net::RpcDecl HealCall{"HealRpc", Net::RpcSender::Anyone,
                                           Net::RpcArg<float>{}.Finite().NotNegative()};
    static constexpr Net::RpcDecl DeathCall{"DeathRPC", Net::RpcSender::ViewOwnerOrMaster,
                                            Net::RpcArg<std::int32_t>{}, Net::RpcArg<HeroGlobalData>{}};

    // Sends "DamageRPC" (damage, weapon id, source, hit position or nothing) to all clients.
    void Damage(float damage, int weaponId, const HeroGlobalData& source,
                std::optional<Engine::Vector3> hitPosition = std::nullopt);
    // Sends "HealRpc" (value) to all clients.
    void Heal(float value);
    // Owning client only: sends "DeathRPC" (weapon id, source) to all clients.
    void Death(int weaponId, const HeroGlobalData& source);
    // Offers the action resolver a death, when the object has one.
    void SafeDeath(int weaponId, const HeroGlobalData& source);
    void SetHealth(float value) { healthMaximal = currentHealth = value; }

    float HealthMaximal() const { return healthMaximal; }
    void SetHealthMaximal(float value) { healthMaximal = value; }
    float HealthCurrent() const { return currentHealth; }
    bool IsDead() const { return isDead; }
    Team TeamNumber() const { return ownIdentity.team; }
    const HeroGlobalData& OwnIdentity() const { return ownIdentity; }
    bool HealthIsFull() const;
    bool IsInvulnerable() const { return damageReduction == DamageMultiply::Invulnerable; }
    DamageMultiply DamageReduction() const { return damageReduction; }
    void SetDamageReduction(DamageMultiply value) { damageReduction = value; }
    Engine::Vector3 DamageSourcePosition() const { return damageSourcePosition; }

    Engine::Event<> OnDamage;
    Engine::Event<HeroGlobalData> OnDeath;

    // Identity and armour (heroes run it on their first frame).
    virtual void Init();
    // The pipeline; `damage` is passed through the layers, each sees what the one below left.
    virtual void DamageInternal(float& damage, int weaponId, const HeroGlobalData& source,
                                std::optional<Engine::Vector3> hitPosition);
    virtual void HealRpc(float value);
    virtual void DeathInternal(int weaponId, const HeroGlobalData& source);

protected:
    void Awake() override;
    void Start() override { FirstFrame(); }
    virtual void FirstFrame() {}
    bool WantsFrameCalls() const override { return false; }
    Net::NetworkView* View() const { return networkView.Get(); }
    bool IsOwnedHere() const;
    // Raises OnDeath, sets IsDead and, on the owner, reports the kill to the killer's view.
    void DeathBase(int weaponId, const HeroGlobalData& source);

    float currentHealth = 100;
    Engine::Ref<HeroGlobalDataComponent> identityComponent;
    DamageMultiply damageReduction = DamageMultiply::None;
    Engine::Vector3 damageSourcePosition{0};
    HeroGlobalData ownIdentity;
    Engine::Ref<Net::NetworkView> networkView;
    float healthMaximal = 100;
    bool isDead = false;
};

}  // namespace Quornix::Heroes
