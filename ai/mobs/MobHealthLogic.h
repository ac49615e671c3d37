#pragma once
#include <cstdint>

#include "heroes/HeroGlobalData.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/net/RpcDecl.h"

namespace Quornix::Net {
class NetworkView;
}

namespace Quornix::AI {

// A creature's health: the master applies the damage and decides the death; every client hears both
// through the creature's view. Kinds of creature replace the damage and death they show.
class MobHealthLogic : public Engine::Component {
public:
    // Hits above this are no weapon of the game: the view refuses them.
    static constexpr float MaxDamage = 100000;
    static constexpr Net::RpcDecl ClientInitCall{"ClientInit", Net::RpcSender::Master};
    static constexpr Net::RpcDecl<float, std::int32_t, Engine::Vector3, Heroes::HeroGlobalData> DamageCall{
        "Damage", Net::RpcSender::Anyone, Net::RpcArg<float>{}.Finite().Range(0, MaxDamage),
        Net::RpcArg<std::int32_t>{}, Net::RpcArg<Engine::Vector3>{}.Finite(),
        Net::RpcArg<Heroes::HeroGlobalData>{}};
    static constexpr Net::RpcDecl<Heroes::HeroGlobalData> DeathCall{"Death", Net::RpcSender::Master,
                                                                    Net::RpcArg<Heroes::HeroGlobalData>{}};

    float healthCurrent = 0;
    float healthMaximal = 10;
    bool isDead = false;
    // Holds an empty handler from construction, as its users expect.
    Engine::Event<> OnDeath;
    // Every client, once, with who killed it.
    Engine::Event<const Heroes::HeroGlobalData&> OnDied;

    MobHealthLogic() { OnDeath.Add([] {}); }

    // Full health, alive again; then tells the other clients (which register the creature).
    void Init();
    virtual void RPC_ClientInit();
    virtual void ClientInit();
    void RPC_Damage(float damage, int weaponID, const Engine::Vector3& applyPosition,
                    const Heroes::HeroGlobalData& source);
    virtual void Damage(float damage, int weaponID, const Engine::Vector3& applyPosition,
                        const Heroes::HeroGlobalData& source);
    void RPC_Death(const Heroes::HeroGlobalData& source);
    virtual void Death(const Heroes::HeroGlobalData& source);
    void WaterDeath(const Heroes::HeroGlobalData& source);

    Net::NetworkView* View() const { return _networkView.Get(); }

protected:
    void Awake() override;
    bool WantsFrameCalls() const override { return false; }
    bool IsMaster() const;

    Engine::Ref<Net::NetworkView> _networkView;
    bool _canDieInWater = true;
};

}  // namespace Quornix::AI
