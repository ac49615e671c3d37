/*
 * Changes how the bearer's skin looks while an effect lasts: DemonSword recolours weapon particles
 * and AnimationStarterProperty switches an animator flag. Each looks its objects up again at every
 * call, and what is absent is skipped.
 */
#include "effects/properties/SkinProperties.h"

#include "heroes/AbstractAnimationController.h"
#include "heroes/BodyFixedPoints.h"
#include "platform/engine/rendering/Animator.h"
#include "platform/engine/rendering/ParticleSystem.h"

namespace Quornix::Effects {

namespace {

Engine::Transform* FirstChild(Engine::Transform* t) {
    return t && t->ChildCount() > 0 ? t->GetChild(0) : nullptr;
}

Engine::ParticleSystem* ParticlesOfChild(Engine::Transform* node, int index) {
    if (!node || node->ChildCount() <= index) return nullptr;
    return node->GetChild(index)->gameObject()->GetComponent<Engine::ParticleSystem>();
}

}  // namespace

Engine::Color DemonSword::SetColorToWeaponParticles(Heroes::SkinController& skin,
                                                    const Engine::Color& colour) {
    Heroes::BodyFixedPoints* points = skin.FixedBodyPoints();
    // Goes two levels down from the hand bone, first child each time; a null at either step passes
    // through, so both lookups below then yield null.
    Engine::Transform* node = points ? FirstChild(FirstChild(points->rightHandBone.Get())) : nullptr;
    auto* first = ParticlesOfChild(node, 0);
    auto* second = ParticlesOfChild(node, 1);
    // Read before the write below, which would otherwise destroy the colour to be returned.
    const Engine::Color before = first ? first->startColor : Engine::Color::Black();
    if (first) first->startColor = colour;
    if (second) second->startColor = colour;
    return before;
}

void DemonSword::Enable(Heroes::SkinController& skin) {
    // Enabled again while glowing, it keeps the colour from before the glow.
    const Engine::Color before = SetColorToWeaponParticles(skin, Engine::Color::Red());
    if (!glowing) defaultColor = before;
    glowing = true;
}

void DemonSword::Disable(Heroes::SkinController& skin) {
    // Without an Enable before it, defaultColor is still the initial black, which must not be
    // written to the particles. The same test makes a second Disable harmless.
    if (!glowing) return;
    glowing = false;
    SetColorToWeaponParticles(skin, defaultColor);
}

void AnimationStarterProperty::Set(Heroes::SkinController& skin, bool value) const {
    if (auto* controller = skin.AnimationController())
        if (auto* animator = controller->animator.Get()) animator->SetBool(_stateId, value);
}

}  // namespace Quornix::Effects
