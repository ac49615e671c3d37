#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "heroes/HeroGlobalData.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"
#include "platform/net/PayloadDecl.h"
#include "platform/net/RpcDecl.h"

namespace Quornix::Engine {
class Rigidbody;
}
namespace Quornix::Net {
class NetworkView;
}
namespace Quornix::Heroes {
class BodyFixedPoints;
}

namespace Quornix::AI {

// A creature's health: the master scales it by the arena's weapon power, applies the hits and decides
// the death; every client hears both through the creature's view and reads the health from its stream.
// The griffin, the boss and the arena's rescued characters derive their health from this.
class MobHealthLogic : public Engine::Component {
public:
    // Hits above this are no weapon of the game: the view refuses them.
    static constexpr float MaxDamage = 100000;
    // The creature's health, from the master.
    static constexpr Net::StreamDecl HealthStream{"mob health", Net::RpcSender::ViewOwnerOrMaster,
                                                  Net::RpcArg<float>{}.Finite()};
    static constexpr Net::RpcDecl ClientInitCall{"ClientInit", Net::RpcSender::Master};
    static constexpr Net::RpcDecl<float, std::int32_t, Engine::Vector3, Heroes::HeroGlobalData> DamageCall{
        "Damage",
        Net::RpcSender::Anyone,
        Net::RpcArg<float>{}.Finite().Range(0, MaxDamage),
        Net::RpcArg<std::int32_t>{},
        Net::RpcArg<Engine::Vector3>{}.Finite(),
        Net::RpcArg<Heroes::HeroGlobalData>{}};
    static constexpr Net::RpcDecl<Heroes::HeroGlobalData> DeathCall{"Death", Net::RpcSender::Master,
                                                                    Net::RpcArg<Heroes::HeroGlobalData>{}};
    static constexpr std::string_view ElectroBlow = "ParticleSystems/Electro_dmg";
    static constexpr std::string_view SmallBlood = "ParticleSystems/Blood_damage_Green";
    static constexpr float BleedChance = 0.25f;
    static constexpr float GrenadeUpwardsModifier = 2;

    Engine::Ref<Net::NetworkView> _networkView;
    Engine::Ref<Engine::Rigidbody> _rigidbody;
    float healthCurrent = 0;
    float healthMaximal = 10;
    bool isDead = false;
    int scoreForDeath = 10;
    Engine::Ref<Heroes::BodyFixedPoints> _bodyFixedPoints;
    // A local-pool effect shown on every hit; empty for none.
    std::string damageEffect;
    Engine::Ref<Engine::GameObject> deathEffect;
    bool _canWaterDeath = true;
    bool _canBleed = true;
    // Every client, once per life, with who killed it.
    Engine::Event<const Heroes::HeroGlobalData&> OnDied;

    MobHealthLogic() {
        OnDeath.Add([] {});
    }

    // Master: maximum and current health = the arena's average weapon power x `health`; false (and the
    // former health kept) outside the arena.
    virtual bool Init(float health);
    // Full health again, alive.
    void Init();
    virtual void RPC_ClientInit();
    virtual void ClientInit();
    void RPC_Damage(float damageWeapon, int weaponID, const Engine::Vector3& applyPosition,
                    const Heroes::HeroGlobalData& sourceDamage);
    virtual void Damage(float damage, int weaponID, const Engine::Vector3& applyPosition,
                        const Heroes::HeroGlobalData& sourceDamage);
    void RPC_Death(const Heroes::HeroGlobalData& sourceDamage);
    virtual void Death(const Heroes::HeroGlobalData& sourceDamage);
    virtual void WaterDeath(const Heroes::HeroGlobalData& sourceDamage);
    virtual void CreateSmallBlood();
    void CreateElectricBlow();
    void PlayAudioDamage() {}
    void UltaByMurder(bool /*loserKilled*/, bool /*winKiller*/) {}

    // Run at this life's death, then dropped: every death callback lasts one life.
    void AddDeathCallback(std::function<void()> callback) { OnDeath.Add(std::move(callback)); }
    [[nodiscard]] Engine::Connection ConnectDeath(std::function<void()> callback) {
        return OnDeath.Connect(std::move(callback));
    }
    // A new life: the death callbacks of the former one (or of a former master's set-up of this one) go.
    void ClearDeathCallbacks();

    Net::NetworkView* View() const { return _networkView.Get(); }
    // The amount a hit of `damage` removes on the master: rounded up, and at least 1.
    static float HitAmount(float damage);

protected:
    void Awake() override;
    bool WantsFrameCalls() const override { return false; }
    bool IsMaster() const;
    Engine::Routine PlayDeathEffect();
    // The kill's score, on the killer's client only.
    void ScoreKill(const Heroes::HeroGlobalData& sourceDamage) const;

    // Raised by this health alone, at death, then emptied. Holds an empty handler from construction, as
    // its users expect.
    Engine::Event<> OnDeath;

private:
    bool _hasDamageEffect = false;
};

}  // namespace Quornix::AI
