#pragma once
#include <cstdint>

#include "heroes/HeroSeams.h"
#include "platform/engine/core/Component.h"
#include "platform/net/RpcDecl.h"

namespace Quornix::Net {
class NetworkView;
}

namespace Quornix::Effects {

// A hero's armour: scales incoming damage. Both factors are 1 unless effects change them. The reduce
// multiplier belongs to the hero's owner: another client's write is sent there and stored only there.
// Effects thrown by a player's hero run on the owner of the hero they reach, so the call names no
// source: only the master (the room's objects and bots) or the owner writes the value.
class Armor : public Engine::Component, public Heroes::DamageReduction {
public:
    static constexpr Net::RpcDecl SetMultiplierCall{"SetDamageReduceMultiplierRPC", Net::RpcSender::Anyone,
                                                    Net::RpcArg<float>{}.Finite()};

    // Never below 0: a hit never heals.
    float ReduceDamage(float damage) const override;
    float ArmorFactor() const { return _armor; }
    void SetArmorFactor(float value);
    float DamageReduceMultiplier() const { return _damageReduceMultiplier; }
    // Stored on the owning client (or without a network view); sent to the others from any other client.
    void SetDamageReduceMultiplier(float value);
    // Acted on by the owner only, when the sender is the master or the owner.
    void SetDamageReduceMultiplierRPC(float mult, std::int32_t sender);

protected:
    void Awake() override;
    bool WantsFrameCalls() const override { return false; }

private:
    bool OwnedHere() const;

    float _armor = 1;
    float _damageReduceMultiplier = 1;
    Engine::Ref<Net::NetworkView> _networkView;
};

}  // namespace Quornix::Effects
