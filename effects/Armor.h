#pragma once
#include "heroes/HeroSeams.h"
#include "platform/engine/core/Component.h"
#include "platform/net/RpcDecl.h"

namespace Quornix::Net {
class NetworkView;
}

namespace Quornix::Effects {

// A hero's armour: scales incoming damage. Both factors are 1 unless effects change them. The reduce
// multiplier belongs to the hero's owner: another client's write is sent there and stored only there.
class Armor : public Engine::Component, public Heroes::DamageReduction {
public:
    // What another client may set the multiplier to: a peer can neither make the hero immune (2) nor
    // multiply its damage without bound.
    static constexpr float MIN_REMOTE_MULTIPLIER = 0.1f;
    static constexpr float MAX_REMOTE_MULTIPLIER = 1.8f;
    // Any client's effect may change a hero's armour; only the owner acts on it.
    static constexpr Net::RpcDecl SetMultiplierCall{"SetDamageReduceMultiplierRPC", Net::RpcSender::Anyone,
                                                    Net::RpcArg<float>{}.Finite()};

    // Never below 0: a hit never heals.
    float ReduceDamage(float damage) const override;
    float ArmorFactor() const { return _armor; }
    void SetArmorFactor(float value);
    float DamageReduceMultiplier() const { return _damageReduceMultiplier; }
    // Stored on the owning client (or without a network view); sent to the others from any other client.
    void SetDamageReduceMultiplier(float value);
    // Acted on by the owner only, with the value clamped to the peer bounds.
    void SetDamageReduceMultiplierRPC(float mult);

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
