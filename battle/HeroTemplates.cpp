/*
 * Builds the objects a battle hero is made of and registers their builders with the resources
 * under template paths. Register adds the hero, the skins, the blood and the other effects; the
 * paths it fills directly, the default skin aside, are left alone when they already have a
 * template. A hero is assembled without its looks: it carries an empty container, and skins are
 * templates of their own. The order in which BuildHero adds components matters, because some rely
 * on what an earlier one has set up.
 */
#include "battle/HeroTemplates.h"

#include "battle/RespawnSystem.h"

#include <array>
#include <string>

#include <nlohmann/json.hpp>

#include "battle/net/SyncAnimatorAccessor.h"
#include "battle/net/SyncRigidbody.h"
#include "battle/ui/PlayerNickName.h"
#include "data/CharsStaticLib.h"
#include "effects/Armor.h"
#include "effects/Stun.h"
#include "effects/ZarnTemporaryEffectHandler.h"
#include "effects/actions/BlackBox.h"
#include "effects/catalogue/HeroReach.h"
#include "effects/catalogue/StacksInput.h"
#include "effects/catalogue/TemporaryActivator.h"
#include "effects/throwers/CoverSphere.h"
#include "effects/ultas/CharacterSpell.h"
#include "effects/ultas/UltaController.h"
#include "effects/ultas/UltaHeroes.h"
#include "effects/visuals/HudEffectIconHolder.h"
#include "effects/visuals/ShaderEffects.h"
#include "heroes/BloodVFX.h"
#include "heroes/BodyBreaker.h"
#include "heroes/BodyFixedPoints.h"
#include "heroes/CameraTPS.h"
#include "heroes/CatapultSplineMovement.h"
#include "heroes/CharacterAnimatorController.h"
#include "heroes/CrashCloudsFollow.h"
#include "heroes/DeathController.h"
#include "heroes/FollowPosandRot.h"
#include "heroes/HealthRegeneration.h"
#include "heroes/HeroGlobalDataComponent.h"
#include "heroes/PlayerDamageHandler.h"
#include "heroes/PlayerLogicRoot.h"
#include "heroes/PlayerParticleHandler.h"
#include "heroes/RandomMovement.h"
#include "heroes/SkinController.h"
#include "heroes/aiming/Sights.h"
#include "heroes/bloodSystem.h"
#include "heroes/weapons/WeaponSystem.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/LayerMask.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/rendering/Animator.h"
#include "platform/engine/rendering/Material.h"
#include "platform/engine/rendering/MeshRenderer.h"
#include "platform/engine/rendering/ParticleSystem.h"
#include "platform/net/NetworkView.h"
#include "platform/ui/Sprite.h"

namespace Quornix::Heroes {

namespace {

// Makes an empty named object under the parent; local is the offset from the parent's origin.
Engine::Transform* Child(Engine::GameObject& parent, const char* name,
                         const Engine::Vector3& local = {0, 0, 0}) {
    auto* go = Engine::GameObject::Create(name);
    go->transform()->SetParent(parent.transform(), false);
    go->transform()->SetLocalPosition(local);
    return go->transform();
}

// The loose parts a skin breaks into, head first, each a small box of its own.
void BuildBodyParts(Engine::GameObject& skin) {
    struct Part {
        const char* name;
        Engine::Vector3 position, size;
    };
    constexpr std::array<Part, 6> layout = {{{"HeadPart", {0, 1.6f, 0}, {0.5f, 0.5f, 0.5f}},
                                             {"TorsoPart", {0, 1.0f, 0}, {0.6f, 0.6f, 0.4f}},
                                             {"LeftArmPart", {-0.4f, 1.0f, 0}, {0.2f, 0.5f, 0.2f}},
                                             {"RightArmPart", {0.4f, 1.0f, 0}, {0.2f, 0.5f, 0.2f}},
                                             {"LeftLegPart", {-0.15f, 0.35f, 0}, {0.2f, 0.6f, 0.2f}},
                                             {"RightLegPart", {0.15f, 0.35f, 0}, {0.2f, 0.6f, 0.2f}}}};
    auto* holder = Child(skin, "BodyParts");
    auto* breaker = holder->gameObject()->AddComponent<BodyBreaker>();
    const int ragdoll = Engine::LayerMask::NameToLayer("Ragdoll");
    // The parts reach the breaker in layout order, so anything that picks the head by position
    // relies on HeadPart staying first.
    for (const Part& p : layout) {
        auto* part = Child(*holder->gameObject(), p.name, p.position)->gameObject();
        part->SetLayer(ragdoll);
        part->AddComponent<Engine::BoxCollider>()->SetSize(p.size);
        breaker->parts.emplace_back(part->AddComponent<Engine::Rigidbody>());
        // Left off, so the boxes neither fall nor collide while the skin is whole.
        part->SetActive(false);
    }
}

// A skin's looks, body parts, fixed points and animator, without its animation driver.
Engine::Animator* BuildSkinBody(Engine::GameObject& g) {
    using H = HeroTemplates;
    // Each look has its own material, which the body overlays change.
    for (const char* look : {"Full", "Middle", "Small", "Skeleton"})
        Child(g, look)->gameObject()->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(
            std::make_shared<Engine::Material>());
    BuildBodyParts(g);
    auto* points = g.AddComponent<BodyFixedPoints>();
    // The points match the body parts: the head at 1.6 and the body at 1.0, like HeadPart and
    // TorsoPart. Move them together.
    points->head.Reset(Child(g, "Head", {0, 1.6f, 0}));
    points->body.Reset(Child(g, "Body", {0, 1.0f, 0}));
    points->leftHandBone.Reset(Child(g, "LeftHand", {-0.4f, 1.0f, 0.2f}));
    points->rightHandBone.Reset(Child(g, "RightHand", {0.4f, 1.0f, 0.2f}));
    auto* animator = g.AddComponent<Engine::Animator>();
    animator->AddState("Idle", Engine::AnimationClip(H::IdleLength, true));
    animator->AddState("Run", Engine::AnimationClip(H::RunLength, true));
    // The event falls 0.1 s into a clip of 0.5 s. It must lie inside the clip to be reached, so a
    // shorter AttackLength has to stay above AttackEventTime.
    animator->AddState(
        "Attack",
        Engine::AnimationClip(H::AttackLength, false, {{H::AttackEventTime, "StartAttackEvent", {}}}),
        "Idle");
    // Death is the one non-looping clip that names no state to go on to, so the body does not
    // return to Idle by itself.
    animator->AddState("Death", Engine::AnimationClip(H::DeathLength, false));
    animator->AddState("Victory", Engine::AnimationClip(H::VictoryLength, false), "Idle");
    animator->AddState("Defeat", Engine::AnimationClip(H::VictoryLength, false), "Idle");
    animator->AddState("Swim", Engine::AnimationClip(H::IdleLength, true));
    // Here the event comes at 0.95 s of 1.0 s, just before the return to Idle, so the ulta takes
    // over while this clip still plays.
    animator->AddState(
        "UltaStart",
        Engine::AnimationClip(H::UltaStartLength, false, {{H::UltaStartEventTime, "StartUltaEvent", {}}}),
        "Idle");
    // Triggers exist for these four states; Run, Death and UltaStart have none and must be entered
    // another way.
    animator->AddTriggerTransition("attackStart", "Attack");
    animator->AddTriggerTransition("victory", "Victory");
    animator->AddTriggerTransition("defeat", "Defeat");
    animator->AddTriggerTransition("swim", "Swim");
    return animator;
}

void BuildSkin(Engine::GameObject& g) {
    auto* animator = BuildSkinBody(g);
    auto* driver = g.AddComponent<CharacterAnimatorController>();
    driver->animator.Reset(animator);
}

// Each icon kind shows the atlas sprite of its own name.
Effects::EffectIconPack DefaultIconPack() {
    using Icon = Effects::TemporaryEffectIcon;
    // The 12 has to equal the number of rows: with fewer rows the rest of the array would be
    // filled with null names, and with more it would not compile.
    constexpr std::array<std::pair<Icon, const char*>, 12> sprites = {{{Icon::Electroshock, "Electroshock"},
                                                                       {Icon::Fear, "Fear"},
                                                                       {Icon::Fire, "Fire"},
                                                                       {Icon::Fragility, "Fragility"},
                                                                       {Icon::Poison, "Poison"},
                                                                       {Icon::PowerUp, "PowerUp"},
                                                                       {Icon::Run, "Run"},
                                                                       {Icon::Speed, "Speed"},
                                                                       {Icon::Stun, "Stun"},
                                                                       {Icon::Trauma, "Trauma"},
                                                                       {Icon::Vampire, "Vampire"},
                                                                       {Icon::Bleeding, "Bleeding"}}};
    Effects::EffectIconPack pack;
    for (const auto& [kind, sprite] : sprites) pack.icons.push_back({kind, sprite});
    return pack;
}

// A sight of the own hero: a tinted flat sprite under the hero, hidden until its weapon shows it.
template <class Sight>
Sight* BuildSight(Engine::GameObject& hero, const char* name) {
    auto* g = Child(hero, name, {0, HeroTemplates::SightHeight, 0})->gameObject();
    auto* sprite = g->AddComponent<Engine::MeshRenderer>();
    sprite->size = {1, 0, 1};
    sprite->castShadows = false;
    // A new material for each sight, so tinting one does not change the colour of the other.
    sprite->SetSharedMaterial(std::make_shared<Engine::Material>(HeroTemplates::SightShader));
    auto* sight = g->AddComponent<Sight>();
    sight->_visualSight.Reset(sprite);
    g->SetActive(false);
    return sight;
}

void BuildEffectIcon(Engine::GameObject& g) {
    g.AddComponent<UI::Sprite>();
}

// Assembles the hero from its physics body, hit area, game logic, sights and sound sources. It
// serves both the Hero template and the escort bots' template, so a change here reaches both. Keep
// the order of the AddComponent calls unless the dependence between two parts is known.
void BuildHero(Engine::GameObject& g) {
    using H = HeroTemplates;
    g.SetTag("Player");
    g.SetLayer(Engine::LayerMask::NameToLayer("Player"));
    g.AddComponent<Net::NetworkView>();
    auto* body = g.AddComponent<Engine::Rigidbody>();
    // Physics may push the hero but not tip the capsule over; turning is left to code.
    body->SetFreezeRotation(true);
    auto* collider = g.AddComponent<Engine::CapsuleCollider>();
    collider->SetRadius(H::BodyRadius);
    collider->SetHeight(H::BodyHeight);
    // Half the height, 0.9, lifts the capsule so that it reaches from 0 to 1.8 above the hero's
    // origin.
    collider->SetCenter({0, H::BodyHeight / 2, 0});
    // Blasts look for heroes on the ragdoll layer, not the body's; a trigger of the body's size stands in
    // for the skin's ragdoll.
    auto* hitbox = Engine::GameObject::Create("Hitbox");
    hitbox->SetTag("Player");
    hitbox->SetLayer(Engine::LayerMask::NameToLayer("Ragdoll"));
    hitbox->transform()->SetParent(g.transform(), false);
    auto* box = hitbox->AddComponent<Engine::CapsuleCollider>();
    box->SetRadius(H::BodyRadius);
    box->SetHeight(H::BodyHeight);
    box->SetCenter({0, H::BodyHeight / 2, 0});
    // A trigger reports contact without pushing, so the hitbox does not work against the solid
    // body it covers.
    box->SetIsTrigger(true);
    g.AddComponent<HeroGlobalDataComponent>();
    g.AddComponent<Effects::Armor>();
    g.AddComponent<Effects::BlackBox>();
    g.AddComponent<Effects::Ulta::UltaController>();
    // Before the ulta's first frame: the spell may raise the ulta's priority.
    g.AddComponent<Effects::Ulta::CharacterSpellHandler>();
    // After the view, which reads the instantiation data the plate needs.
    g.AddComponent<Battle::PlayerNickName>();
    g.AddComponent<PlayerDamageHandler>();
    g.AddComponent<Effects::ZarnTemporaryEffectHandler>();
    g.AddComponent<Effects::StacksInput>();
    g.AddComponent<Effects::TemporaryActivator>();
    g.AddComponent<Effects::HeroReach>();
    auto* icons = g.AddComponent<Effects::HudEffectIconHolder>();
    icons->imageTemplate = std::string(H::EffectIcon);
    icons->iconPack = DefaultIconPack();
    g.AddComponent<DeathController>();
    auto* skin = g.AddComponent<SkinController>();
    // Only an empty container is made here; the looks come from the skin templates registered on
    // their own paths.
    skin->characterContainer.Reset(Child(g, "Character"));
    g.AddComponent<Battle::SyncAnimatorAccessor>();
    g.AddComponent<Effects::ShaderEffects>();
    // The weapon is built on its first frame, before the hero root's: the run speed follows later changes.
    auto* weapons = g.AddComponent<WeaponSystem>();
    BuildSight<GunSightVisual>(g, "GunSight");
    BuildSight<GrenadeSightVisual>(g, "GrenadeSight");
    auto* weaponAudio = Child(g, "WeaponAudio", {0, 1.0f, 0})->gameObject();
    for (int i = 0; i < H::WeaponAudioSources; ++i)
        weapons->WeaponAudioSources.emplace_back(weaponAudio->AddComponent<Engine::AudioSource>());
    g.AddComponent<RandomMovement>();
    g.AddComponent<CameraTPS>();
    g.AddComponent<HealthRegeneration>();
    g.AddComponent<PlayerParticleHandler>();
    // Kept in a variable because the hero gets a second AudioSource below: a search by type could
    // not tell the step source from the one in PlayerAudioSource.
    auto* steps = g.AddComponent<Engine::AudioSource>();
    auto* root = g.AddComponent<PlayerLogicRoot>();
    g.AddComponent<Battle::SyncRigidbody>();
    root->StepAudioSource.Reset(steps);
    root->PlayerAudioSource.emplace_back(g.AddComponent<Engine::AudioSource>());
    g.AddComponent<Effects::Stun>();
    g.AddComponent<CatapultSplineMovement>();
}

// A single one-second run of particles; it does not loop, so the effect comes to an end by itself.
void BuildEffect(Engine::GameObject& g) {
    auto* ps = g.AddComponent<Engine::ParticleSystem>();
    ps->loop = false;
    ps->duration = 1;
}

// The follower is on the root and the particles on a child, so the child can be off while the
// follower is still running. The clouds neither play on awake nor start active: they wait until
// they are switched on and played.
void BuildCrashClouds(Engine::GameObject& g) {
    auto* follow = g.AddComponent<CrashCloudsFollow>();
    follow->offset = {0, 0.2f, 0};
    auto* clouds = Child(g, "Clouds")->gameObject();
    auto* ps = clouds->AddComponent<Engine::ParticleSystem>();
    ps->loop = false;
    ps->duration = 1.5;
    ps->playOnAwake = false;
    follow->clouds.Reset(ps);
    clouds->SetActive(false);
}

// Blood drops fly off, fall and mark the ground where they land.
Engine::Resources::TemplateBuilder BloodBuilder(BloodColor color, BloodVFX::BloodEffectType type) {
    // Color and type are captured by copy, as the builder is kept and run after this call has
    // returned.
    return [color, type](Engine::GameObject& g) {
        using T = BloodVFX::BloodEffectType;
        auto* ps = g.AddComponent<Engine::ParticleSystem>();
        ps->loop = false;
        // With the rate below this gives about 60 drops for a fountain (2 s at 30), 15 for an
        // explosion (0.5 s at 30) and 5 for a small splash (0.5 s at 10).
        ps->duration = type == T::Fountain ? 2 : 0.5;
        ps->rateOverTime = type == T::Small ? 10 : 30;
        ps->startSpeed = type == T::Explode ? 6 : 3;
        ps->startLifetime = 2;
        ps->collisionEnabled = true;
        ps->collidesWith = Engine::LayerMask::GetMask({"Terrain", "Bittable", "VecticalObject"});
        ps->gravityModifier = 1;
        auto* blood = g.AddComponent<bloodSystem>();
        // There is no default case, so a colour added to BloodColor keeps the preset drawType
        // until it gets a case here.
        switch (color) {
            case BloodColor::Red:
                blood->drawType = bloodSystem::DrawType::blood_red;
                break;
            case BloodColor::Green:
                blood->drawType = bloodSystem::DrawType::blood_green;
                break;
            case BloodColor::Black:
                blood->drawType = bloodSystem::DrawType::blood_black;
                break;
        }
        if (type == T::Fountain) g.AddComponent<FollowPosandRot>();
    };
}

}  // namespace

// Two lists are walked, the hero catalogue and the replacement skins. Since a taken path is
// skipped, the call can be repeated after the catalogue changes: it adds only new paths, several
// heroes with one skin name register it once, and a skin that has its own template keeps it.
void HeroTemplates::RegisterSkins(Engine::Resources& resources) {
    // Every hero's skin path gets the stand-in skin until the skins have their own templates.
    for (const auto& c : Data::CharsStaticLib::_charsDictionary())
        if (!resources.HasTemplate(c.SkinName)) resources.RegisterTemplate(c.SkinName, BuildSkin);
    for (const auto skin : HeroDataSource::ReplacementSkins)
        if (!resources.HasTemplate(skin)) resources.RegisterTemplate(std::string(skin), BuildSkin);
}

// The hero's template doubles as the mark that registration has been done. When it is present
// nothing else here runs, not even the component types at the end, so no other code should
// register that path first.
void HeroTemplates::Register(Engine::Resources& resources) {
    if (resources.HasTemplate(Hero)) return;
    resources.RegisterTemplate(std::string(Hero), BuildHero);
    resources.RegisterTemplate(std::string(Skin), BuildSkin);
    // The escort respawn system brings bot heroes in under its own template name.
    if (!resources.HasTemplate(Battle::EscortRespawnSystem::BotTemplate))
        resources.RegisterTemplate(Battle::EscortRespawnSystem::BotTemplate, BuildHero);
    if (!resources.HasTemplate(EffectIcon))
        resources.RegisterTemplate(std::string(EffectIcon), BuildEffectIcon);
    RegisterSkins(resources);
    if (!resources.HasTemplate(DeathController::CrashClouds))
        resources.RegisterTemplate(DeathController::CrashClouds, BuildCrashClouds);
    using T = BloodVFX::BloodEffectType;
    // Where two combinations give the same path the first one stays, in the order of these loops:
    // red before black before green, and small before fountain before explode.
    for (const BloodColor color : {BloodColor::Red, BloodColor::Black, BloodColor::Green})
        for (const T type : {T::Small, T::Fountain, T::Explode})
            if (auto path = BloodVFX::GetBloodTemplateByColor(color, type); !resources.HasTemplate(path))
                resources.RegisterTemplate(path, BloodBuilder(color, type));
    // As with the icons, the 9 must equal the number of paths; a shorter list would leave null
    // pointers for the loop below.
    constexpr std::array<const char*, 9> effects = {"ParticleSystems/hit_melee",
                                                    "ParticleSystems/Electro/Electro_dmg",
                                                    "ParticleSystems/Blood/Blood_damage_Empty",
                                                    "DeathWaterExplosion",
                                                    "Gravestones/Coffin",
                                                    "Gravestones/Cross_Stone",
                                                    "Gravestones/Cross_Wood",
                                                    "Gravestones/Gravestone",
                                                    "ParticleSystems/Fear_vfx"};
    for (const char* path : effects)
        if (!resources.HasTemplate(path)) resources.RegisterTemplate(path, BuildEffect);
    PlayerParticleHandler::RegisterEffectTemplates(resources);
    Effects::CoverSphere::RegisterTemplate(resources);
    Effects::Ulta::RegisterUltaComponentTypes(resources);
    // The ulta forms' templates give a skin's body to their own animation drivers.
    resources.RegisterComponentType("HeroSkinBody", [](Engine::GameObject& g, const nlohmann::json&) {
        // The JSON argument goes unused, and the animator stands for the whole body: the caller
        // gets one component although looks, parts and fixed points were added as well.
        return static_cast<Engine::Component*>(BuildSkinBody(g));
    });
}

}  // namespace Quornix::Heroes
