/*
 * Both properties answer the weapon's damage event: one heals the target of the activation by an
 * amount that DamageToHeal derives from the damage, the other shows a particle on it. The target's
 * handler is looked up once in FirstApply and fetched from its holder at each hit, so a missing
 * one only skips the response.
 */
#include "effects/properties/VampiricProperty.h"

namespace Quornix::Effects {

void VampiricProperty::FirstApply(Heroes::WeaponSystem& weapons, Engine::GameObject*,
                                  Engine::GameObject* target, float activationPower) {
    _activatePower = activationPower;
    _damageHandler.Reset(target ? target->GetComponent<Heroes::DamageHandler>() : nullptr);
    damage.Subscribe(weapons, [this](Heroes::DamageHandler*, float dealt) {
        const float heal = DamageToHeal(dealt);
        // A drain of Power 1 or less heals nothing (and never hurts).
        if (auto* handler = _damageHandler.Get(); handler && heal > 0) handler->Heal(heal);
    });
}

void VampiricParticle::FirstApply(Heroes::WeaponSystem& weapons, Engine::GameObject*,
                                  Engine::GameObject* target, float) {
    _particleHandler.Reset(target ? target->GetComponent<Heroes::PlayerParticleHandler>() : nullptr);
    damage.Subscribe(weapons, [this](Heroes::DamageHandler*, float) {
        if (auto* particles = _particleHandler.Get())
            particles->CreateParticle(Heroes::PlayerParticleHandler::Position::Body,
                                      static_cast<int>(Heroes::PlayerParticleHandler::BodyParticle::Vampiric),
                                      Lifetime);
    });
}

// The listener goes first, since its callback reads the holder that is emptied next.
void VampiricParticle::Deactivate(Heroes::WeaponSystem&) {
    damage.Unsubscribe();
    _particleHandler.Reset();
}

}  // namespace Quornix::Effects
