#include "heroes/HeroTemplates.h"

#include <array>
#include <string>

#include "data/CharsStaticLib.h"
#include "effects/Armor.h"
#include "effects/BlackBox.h"
#include "effects/UltaController.h"
#include "effects/core/TemporaryEffectHandler.h"
#include "heroes/BodyFixedPoints.h"
#include "heroes/CameraTPS.h"
#include "heroes/CharacterAnimatorController.h"
#include "heroes/DeathController.h"
#include "heroes/HealthRegeneration.h"
#include "heroes/HeroGlobalDataComponent.h"
#include "heroes/PlayerDamageHandler.h"
#include "heroes/PlayerLogicRoot.h"
#include "heroes/PlayerParticleHandler.h"
#include "heroes/RandomMovement.h"
#include "heroes/SkinController.h"
#include "platform/engine/Animator.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Collider.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Rigidbody.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Heroes {

namespace {

// Makes a named empty child and returns its transform. The offset is set after parenting, so it is
// measured from the parent.
Engine::Transform* Child(Engine::GameObject& parent, const char* name,
                         const Engine::Vector3& local = {0, 0, 0}) {
    auto* go = Engine::GameObject::Create(name);
    go->transform()->SetParent(parent.transform(), false);
    go->transform()->SetLocalPosition(local);
    return go->transform();
}

void BuildSkin(Engine::GameObject& g) {
    using H = HeroTemplates;
    // The looks must be created before the body points: HeroPreview treats the first four children
    // as looks and switches off all but the first. A point created earlier would be taken for a
    // look and hidden with what it holds.
    for (const char* look : {"Full", "Middle", "Small", "Skeleton"}) Child(g, look);
    auto* points = g.AddComponent<BodyFixedPoints>();
    // Offsets from the skin's origin: the head sits 1.6 up, the hands 1.0 up and 0.4 to either
    // side, slightly forward.
    points->head.Reset(Child(g, "Head", {0, 1.6f, 0}));
    points->body.Reset(Child(g, "Body", {0, 1.0f, 0}));
    points->leftHandBone.Reset(Child(g, "LeftHand", {-0.4f, 1.0f, 0.2f}));
    points->rightHandBone.Reset(Child(g, "RightHand", {0.4f, 1.0f, 0.2f}));
    auto* animator = g.AddComponent<Engine::Animator>();
    animator->AddState("Idle", Engine::AnimationClip(H::IdleLength, true));
    animator->AddState("Run", Engine::AnimationClip(H::RunLength, true));
    // The clip carries the event that starts the attack itself, so AttackEventTime has to lie
    // within AttackLength. Attack, Victory and Defeat name Idle as their last argument; Death does
    // not.
    animator->AddState(
        "Attack",
        Engine::AnimationClip(H::AttackLength, false, {{H::AttackEventTime, "StartAttackEvent", {}}}),
        "Idle");
    animator->AddState("Death", Engine::AnimationClip(H::DeathLength, false));
    animator->AddState("Victory", Engine::AnimationClip(H::VictoryLength, false), "Idle");
    animator->AddState("Defeat", Engine::AnimationClip(H::VictoryLength, false), "Idle");
    // Swim has no length of its own and borrows Idle's.
    animator->AddState("Swim", Engine::AnimationClip(H::IdleLength, true));
    // Triggers find their states by name, so each second argument must match a state added above.
    // Idle, Run and Death get no trigger here.
    animator->AddTriggerTransition("attackStart", "Attack");
    animator->AddTriggerTransition("victory", "Victory");
    animator->AddTriggerTransition("defeat", "Defeat");
    animator->AddTriggerTransition("swim", "Swim");
    auto* driver = g.AddComponent<CharacterAnimatorController>();
    // The driver is handed its animator here, and HeroPreview later finds the driver on the model.
    driver->animator.Reset(animator);
}

void BuildHero(Engine::GameObject& g) {
    using H = HeroTemplates;
    g.SetTag("Player");
    g.SetLayer(Engine::LayerMask::NameToLayer("Player"));
    // HealthRegeneration asks this view whether the hero belongs to this client and does nothing
    // without one.
    g.AddComponent<Net::NetworkView>();
    auto* body = g.AddComponent<Engine::Rigidbody>();
    // Keeps collisions from tipping the upright capsule over; turning the hero is left to code.
    body->SetFreezeRotation(true);
    auto* collider = g.AddComponent<Engine::CapsuleCollider>();
    collider->SetRadius(H::BodyRadius);
    collider->SetHeight(H::BodyHeight);
    // Half the height puts the capsule's lower end at the object's origin, so the hero stands on
    // its position: a height of 1.8 gives a centre at 0.9 and a span from 0 to 1.8.
    collider->SetCenter({0, H::BodyHeight / 2, 0});
    // Blasts look for heroes on the ragdoll layer, not the body's; a trigger of the body's size stands in
    // for the skin's ragdoll.
    auto* hitbox = Engine::GameObject::Create("Hitbox");
    // An object has a single layer, so the second layer needs a child object. It repeats the
    // Player tag, because a query that hits it sees the child's tag and not the hero's.
    hitbox->SetTag("Player");
    hitbox->SetLayer(Engine::LayerMask::NameToLayer("Ragdoll"));
    hitbox->transform()->SetParent(g.transform(), false);
    auto* box = hitbox->AddComponent<Engine::CapsuleCollider>();
    // Same radius, height and centre as the body; a change to the body's shape has to be made here
    // as well.
    box->SetRadius(H::BodyRadius);
    box->SetHeight(H::BodyHeight);
    box->SetCenter({0, H::BodyHeight / 2, 0});
    // As a trigger it can be found by queries but does not push against the body it overlaps or
    // against other objects.
    box->SetIsTrigger(true);
    // Holds the hero's identity; without it IsAlly answers false for this hero, even towards its
    // own team.
    g.AddComponent<HeroGlobalDataComponent>();
    g.AddComponent<Effects::Armor>();
    g.AddComponent<Effects::BlackBox>();
    g.AddComponent<Effects::UltaController>();
    g.AddComponent<Effects::Core::TemporaryEffectHandler>();
    g.AddComponent<PlayerDamageHandler>();
    g.AddComponent<DeathController>();
    auto* skin = g.AddComponent<SkinController>();
    // The container starts empty at the hero's origin and is the place given to the skin
    // controller for the character model.
    skin->characterContainer.Reset(Child(g, "Character"));
    g.AddComponent<RandomMovement>();
    g.AddComponent<CameraTPS>();
    g.AddComponent<HealthRegeneration>();
    g.AddComponent<PlayerParticleHandler>();
    // Two separate audio sources are made: this one goes to the root's step slot, the other into
    // its list of player sources, so footsteps do not share a source with the other sounds.
    auto* steps = g.AddComponent<Engine::AudioSource>();
    auto* root = g.AddComponent<PlayerLogicRoot>();
    root->StepAudioSource.Reset(steps);
    root->PlayerAudioSource.emplace_back(g.AddComponent<Engine::AudioSource>());
}

// Gives a bare particle system that runs for one second and does not loop. The same builder serves
// each path in the effect list, the gravestones included.
void BuildEffect(Engine::GameObject& g) {
    auto* ps = g.AddComponent<Engine::ParticleSystem>();
    ps->loop = false;
    ps->duration = 1;
}

}  // namespace

void HeroTemplates::Register(Engine::Resources& resources) {
    // The hero template doubles as the mark that registration is done, so a second call returns
    // here and skips everything below, the particle handler's templates too.
    if (resources.HasTemplate(Hero)) return;
    resources.RegisterTemplate(std::string(Hero), BuildHero);
    // Comes before the catalogue loop, which skips paths that are already taken, so characters
    // sharing a skin path cause no second registration.
    resources.RegisterTemplate(std::string(Skin), BuildSkin);
    // Every hero's skin path gets the stand-in skin until the skins have their own templates.
    for (const auto& c : Data::CharsStaticLib::_charsDictionary())
        if (!resources.HasTemplate(c.SkinName)) resources.RegisterTemplate(c.SkinName, BuildSkin);
    // The size must follow the list: a count above the number of entries would leave null paths at
    // the end, and one below it does not compile. The Red, Black and Green endings match the names
    // BloodColorName returns.
    constexpr std::array<const char*, 19> effects = {"ParticleSystems/CrashClouds",
                                                     "ParticleSystems/hit_melee",
                                                     "ParticleSystems/Electro/Electro_dmg",
                                                     "ParticleSystems/Blood/Blood_damage_Red",
                                                     "ParticleSystems/Blood/Blood_damage_Black",
                                                     "ParticleSystems/Blood/Blood_damage_Green",
                                                     "ParticleSystems/Blood/Blood_damage_Empty",
                                                     "ParticleSystems/Blood/BloodFountain_Red",
                                                     "ParticleSystems/Blood/BloodFountain_Black",
                                                     "ParticleSystems/Blood/BloodFountain_Green",
                                                     "ParticleSystems/Blood/DeathExplosion_Red",
                                                     "ParticleSystems/Blood/DeathExplosion_Black",
                                                     "ParticleSystems/Blood/DeathExplosion_Green",
                                                     "DeathWaterExplosion",
                                                     "Gravestones/Coffin",
                                                     "Gravestones/Cross_Stone",
                                                     "Gravestones/Cross_Wood",
                                                     "Gravestones/Gravestone",
                                                     "ParticleSystems/Fear_vfx"};
    for (const char* path : effects)
        if (!resources.HasTemplate(path)) resources.RegisterTemplate(path, BuildEffect);
    PlayerParticleHandler::RegisterEffectTemplates(resources);
}

}  // namespace Quornix::Heroes
