/*
 * Runs five hero ultas and the small components their effects use. Each start transition calls
 * AddTemporary and sets the prepare state, but the ultas act at different moments: Batman, Cop and
 * Dadpul hit or curse the enemies around at the start, Nator strikes repeatedly while in use, and
 * Dator holds its blast for the end. The first group shares one enemy search and, for curses, one
 * action that is cloned per hero. The registration function must run before templates naming these
 * component types are built.
 */
#include "effects/ultas/UltaHeroes.h"
#include "effects/ultas/CreatureLayer.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "effects/actions/BlackBox.h"
#include "effects/actions/TemporaryAction.h"
#include "effects/core/TemporaryBuilder.h"
#include "effects/properties/ZarnPropertiesCreator.h"
#include "effects/ultas/UltaController.h"
#include "effects/ultas/UltaCuboCat.h"
#include "effects/ultas/UltaCuboCthulhu.h"
#include "effects/ultas/UltaCuboKin.h"
#include "effects/ultas/UltaCuboMario.h"
#include "effects/ultas/UltaFinCube.h"
#include "effects/visuals/ShaderEffects.h"
#include "foundation/audio/AudioController.h"
#include "foundation/decals/MapDecals.h"
#include "foundation/pools/LocalObjectPool.h"
#include "foundation/settings/RuntimeValues.h"
#include "heroes/BattleServices.h"
#include "heroes/DamageHandler.h"
#include "heroes/HeroSeams.h"
#include "heroes/PlayerParticleHandler.h"
#include "heroes/SkinController.h"
#include "heroes/WeaponsStaticLib.h"
#include "heroes/weapons/Interim.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/rendering/Camera.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Effects::Ulta {

namespace {

using AudioSystem::AudioClipTypeEnum;
using Heroes::PlayerParticleHandler;

void PlayInPoint(AudioClipTypeEnum kind, const Engine::Vector3& position) {
    if (auto* audio = AudioSystem::AudioController::Instance())
        audio->PlayControllerClipInPoint(kind, position);
}

// The enemy heroes among the first colliders in the radius on the player layer: the hero object of each.
// `unknownIsEnemy`: a hero without an identity counts as an enemy.
template <std::size_t N>
std::vector<Engine::GameObject*> EnemyHeroes(std::array<Engine::Collider*, N>& buffer,
                                             const Engine::Vector3& center, float radius, Heroes::Team own,
                                             bool unknownIsEnemy) {
    // At most N colliders are returned, and tag and team are checked afterwards, so allies and the
    // caster's own hero also take up places in the buffer.
    const int found = Engine::Physics::OverlapSphereNonAlloc(center, radius, buffer,
                                                             Foundation::RuntimeValues::Layers().Player);
    std::vector<Engine::GameObject*> heroes;
    for (int i = 0; i < found; ++i) {
        auto* collider = buffer[static_cast<std::size_t>(i)];
        if (!collider || collider->gameObject()->Tag() != "Player") continue;
        const auto team = UltaMethodsAbstract::TeamOf(*collider);
        // A known team is skipped when it equals the caster's; an unknown one is skipped unless
        // unknownIsEnemy is set. A hero without a team is therefore hit by Batman and Dadpul but
        // left alone by Cop.
        if (team ? *team == own : !unknownIsEnemy) continue;
        heroes.push_back(collider->gameObject());
    }
    // The buffer is a member of the ulta and outlives this search, so it is emptied to keep no
    // pointers to colliders that may be destroyed later.
    buffer.fill(nullptr);
    return heroes;
}

// Every enemy hero gets its own clone of the action.
void ImposeOnEach(const std::vector<Engine::GameObject*>& heroes,
                  const std::shared_ptr<ActionResolver::TemporaryAction>& action) {
    // Heroes without a BlackBox cannot hold temporary actions and are passed over.
    for (auto* hero : heroes)
        if (auto* resolver = hero->GetComponent<BlackBox>()) resolver->Add(action->Clone());
}

}  // namespace

void RegisterUltaComponentTypes(Engine::Resources& resources) {
    using json = nlohmann::json;
    // A missing key or a value of another type gives the fallback: an angle written as the string
    // "5" is read as 0. The factories capture this helper by value because they are called after
    // this function has returned.
    auto number = [](const json& j, const char* key, float fallback) {
        const auto it = j.find(key);
        return it != j.end() && it->is_number() ? it->get<float>() : fallback;
    };
    resources.RegisterComponentType("UltaBatmanAutoRotate", [number](Engine::GameObject& g, const json& j) {
        auto* rotate = g.AddComponent<UltaBatmanAutoRotate>();
        rotate->angle = number(j, "angle", 0);
        rotate->SqueakBats.Reset(g.GetOrAddComponent<Engine::AudioSource>());
        return static_cast<Engine::Component*>(rotate);
    });
    resources.RegisterComponentType("CubocopFlasherScale", [number](Engine::GameObject& g, const json& j) {
        auto* flasher = g.AddComponent<CubocopFlasherScale>();
        flasher->_scale = number(j, "scale", 0);
        return static_cast<Engine::Component*>(flasher);
    });
    resources.RegisterComponentType("RotateUltaFlashToCamera", [](Engine::GameObject& g, const json&) {
        return static_cast<Engine::Component*>(g.AddComponent<RotateUltaFlashToCamera>());
    });
    // The other ultas register their own types, so one call here covers them as well.
    CthulhuSharkMover::RegisterComponentTypes(resources);
    UltaMarioAnimationController::RegisterComponentTypes(resources);
    DovakinWhiteScreaMover::RegisterComponentTypes(resources);
    UltaCatAnimationController::RegisterComponentTypes(resources);
    UltaFinCubeMover::RegisterComponentTypes(resources);
}

// ---- Dator

void CubodatorInvisible::Awake() {
    _shaderEffects.Reset(GetComponent<ShaderEffects>());
    _networkView.Reset(GetComponent<Net::NetworkView>());
}

void CubodatorInvisible::SetUltaAction(bool isActive) {
    if (isActive) {
        // A cloak still waiting out its delay is dropped first, so two quick activations do not
        // both set an effect and lose the first one's id.
        StopCoroutine(_ultaRoutine);
        _ultaRoutine = StartCoroutine(MakeInvisible());
    } else {
        StopUlta();
    }
}

void CubodatorInvisible::StopUlta() {
    // The routine is stopped before the effect is removed. If the ulta ends within the 0.6 second
    // delay, the cloak would otherwise appear afterwards with nothing left to take it off.
    StopCoroutine(_ultaRoutine);
    auto* view = _networkView.Get();
    if (view && view->IsMine() && _invisible) {
        if (auto* shaders = _shaderEffects.Get()) shaders->RemoveEffects(*_invisible);
    }
    _invisible.reset();
}

Engine::Routine CubodatorInvisible::MakeInvisible() {
    co_await Engine::WaitForSeconds{INVISIBLE_DELAY};
    // The references are read after the wait, not before, because either component may have gone
    // in the meantime.
    auto* view = _networkView.Get();
    auto* shaders = _shaderEffects.Get();
    // The id is stored on the owning client alone, so HoldsOverlay stays false on the others.
    if (view && view->IsMine() && shaders)
        _invisible = shaders->SetEffect(ShaderEffects::EffectType::Invisible);
}

UltaCubodator::UltaCubodator(UltaController& controller, UltaParameters parameters)
    : UltaMethodsAbstract(controller, std::move(parameters)) {
    specificUltaSettings = {{UltaSettingsType::IsHideWeaponDuringUlta, true}};
}

void UltaCubodator::InternalStartUltaTransition() {
    AddTemporary();
    if (!_cubodatorInvisible) {
        // The cloak component stays on the hero, so a later ulta reuses the one it finds instead
        // of adding a second.
        auto* existing = Hero().GetComponent<CubodatorInvisible>();
        _cubodatorInvisible.Reset(existing ? existing : Hero().AddComponent<CubodatorInvisible>());
    }
    _cubodatorInvisible->SetUltaAction(true);
    CurrentUltaState = UltaState::us1_Prepare;
    // Taken back in DoLogic_us5_StatesComplete, which both the normal and the instant end go
    // through.
    EnableInvulnerable();
    ShowSpecialVFX(ULTA_SPECIAL_VFX, &HeroTransform());
}

void UltaCubodator::DoLogic_us3_UsingEnd() {
    CurrentUltaState = UltaState::us5_StatesComplete;
    const Engine::Vector3 p = HeroTransform().Position();
    // Damage, throws, the explosion and its sound are started by the owning client. The ground
    // mark further down lies outside this branch and is made on every client that runs this step.
    if (IsMine()) {
        const bool master = Net::Network::Client().IsMasterClient();
        const auto colliders = Engine::Physics::OverlapSphere(
            p, currentParameters.radius, WithCreatures(Foundation::RuntimeValues::Layers().BittablePlayer));
        for (auto* collider : colliders) {
            if (!collider) continue;
            const auto& tag = collider->gameObject()->Tag();
            if (tag == "Player" || tag == "Beatable") {
                auto* handler = OnHeroOf<Heroes::DamageHandler>(*collider);
                if (!handler) continue;
                ApplyDamageToTargets(*handler, currentParameters.damage, p);
                // Beatable objects take damage but are not thrown, and neither are team mates or
                // the hero itself.
                if (tag == "Player" && handler->TeamNumber() != OwnTeam() &&
                    handler->gameObject() != &Hero()) {
                    Engine::Ref<Engine::GameObject> target(handler->gameObject());
                    bool listed = false;
                    // A hero can be found through several colliders; listing it once keeps it from
                    // getting the impulse several times over.
                    for (const auto& e : _enemyForPush) listed = listed || e.Get() == handler->gameObject();
                    if (!listed) _enemyForPush.push_back(target);
                }
            } else if (tag == "Mob" && master) {
                if (auto* mob = OnHeroOf<Heroes::AbstractMob>(*collider)) {
                    mob->Damage(currentParameters.damage, currentParameters.weaponID,
                                mob->transform()->Position(), _teamData());
                    _pushMob.emplace_back(mob);
                }
            }
        }
        // Throws wait until the whole search result has been worked through, and both lists are
        // emptied by the calls.
        PushBackEnemies();
        if (auto* effects = Heroes::BattleEffects::Current())
            effects->RPC_CreateParticleSystem(PREDATOR_EXPLOSION, p);
        PlayInPoint(AudioClipTypeEnum::CastleExplosion, p);
    }
    Engine::RaycastHit hit;
    // The mark is drawn at the texture coordinate where a ray straight down meets the ground.
    // Ground without MapDecals, or no ground at all, leaves no mark.
    if (Engine::Physics::Raycast(p, {0, -1, 0}, hit) && hit.collider)
        if (auto* decals = hit.collider->GetComponent<Foundation::MapDecals>())
            decals->SetBoom(hit.textureCoord2);
}

void UltaCubodator::PushBackEnemies() {
    PushBackMobs();
    PushBackBotsAndPlayers();
}

void UltaCubodator::PushBackMobs() {
    // Creatures are all thrown the same way, along the hero's view and up: facing (0, 0, 1) gives
    // (0, 1, 1), a 45 degree rise. Enemy heroes are thrown away from the hero instead.
    const Engine::Vector3 direction = HeroTransform().Forward() + Engine::Vector3(0, 1, 0);
    for (const auto& entry : _pushMob)
        if (auto* mob = entry.Get()) mob->PushBack(direction, PUSH_FORCE, 1);
    _pushMob.clear();
}

void UltaCubodator::PushBackBotsAndPlayers() {
    const Engine::Vector3 from = HeroTransform().Position();
    for (const auto& entry : _enemyForPush) {
        auto* target = entry.Get();
        // The list holds references, so a target destroyed since it was listed reads as null here.
        if (!target) continue;
        auto* push = target->GetComponent<Heroes::BodyPush>();
        if (!push) continue;
        const Engine::Vector3 away = target->transform()->Position() - from;
        const float length = glm::length(away);
        // A target at exactly the hero's position has no direction away, and the division would
        // give NaN.
        if (length <= 0) continue;
        push->AddForce(away / length * PUSH_FORCE, Engine::ForceMode::Impulse);
    }
    _enemyForPush.clear();
}

// InstantUltaEnd calls this directly, which skips the blast in DoLogic_us3_UsingEnd but still
// removes the cloak and the invulnerability.
void UltaCubodator::DoLogic_us5_StatesComplete() {
    UltaMethodsAbstract::DoLogic_us5_StatesComplete();
    if (auto* cloak = _cubodatorInvisible.Get()) cloak->SetUltaAction(false);
    DisableInvulnerable();
}

// ---- Nator

UltaCubonator::UltaCubonator(UltaController& controller, UltaParameters parameters)
    : UltaMethodsAbstract(controller, std::move(parameters)) {
    specificUltaSettings = {{UltaSettingsType::IsChangeWeapon, currentParameters.weaponID}};
    // Rate, reach and width are copied from the ulta weapon once, at its given level, and hold for
    // the life of this object.
    const auto& weapon =
        Heroes::WeaponsStaticLib::GetWeapon(currentParameters.weaponID, currentParameters.weaponLevel);
    _attackDelay = weapon.RateOfFire();
    weaponDistance = weapon.WeaponDistance();
    targetWidth = weapon.TargetWidth();
    _attackingParams.damagedMask = Foundation::RuntimeValues::Layers().Bittable;
}

void UltaCubonator::InternalStartUltaTransition() {
    AddTemporary();
    // Starts the strike timing afresh, so nothing from an earlier ulta delays or hastens the first
    // strike.
    pause = {};
    CurrentUltaState = UltaState::us1_Prepare;
}

BoxAttackingParams UltaCubonator::StrikeBox() const {
    auto& hero = HeroTransform();
    BoxAttackingParams box = _attackingParams;
    // The centre lies half the reach ahead, so the box begins at the hero and ends at full reach.
    // With distance 10 and width 2 it is centred 5 ahead and 1 up with half extents (1, 0.75, 5),
    // covering heights 0.25 to 1.75 above the hero's position.
    box.center = hero.Position() + hero.Forward() * (weaponDistance / 2) + Engine::Vector3(0, 1, 0);
    box.halfExtents = Engine::Vector3(targetWidth, 1.5f, weaponDistance) / 2.0f;
    return box;
}

void UltaCubonator::DoLogic_us3_Using() {
    // Runs every frame of the using phase, but the box search is made only when the pause lets a
    // strike through.
    if (pause.Waiting(_attackDelay, static_cast<float>(Engine::Time::DeltaTime()))) return;
    // Whether the strike hit anything goes back into the pause, which is consulted again on the
    // next frame.
    pause._isAttackSuccess = ApplyDamage(FindByBox(StrikeBox(), HeroTransform().Rotation()));
}

void UltaCubonator::DoLogic_us3_UsingEnd() {
    auto& hero = HeroTransform();
    PlayInPoint(AudioClipTypeEnum::MinigunEndSound, hero.Position());
    // The hero's own position stands in when the skin, its body points or the right hand bone
    // cannot be found.
    Engine::Vector3 hand = hero.Position();
    if (auto* skin = Controller().SkinController())
        if (auto* points = skin->FixedBodyPoints())
            if (auto* bone = points->rightHandBone.Get()) hand = bone->Position();
    StartRoutine(DropFakeMinigun(hand, hero.Rotation()));
    CurrentUltaState = UltaState::us5_StatesComplete;
}

// Position and rotation are taken by value because the routine goes on after the caller has
// returned, when references to its locals would dangle.
Engine::Routine UltaCubonator::DropFakeMinigun(Engine::Vector3 position, Engine::Quaternion rotation) {
    auto* dropped = Foundation::LocalObjectPool::GetObjectFromPool(_bigMinigunFake, position, rotation, 0);
    Engine::Ref<Engine::GameObject> minigun(dropped);
    co_await Engine::WaitForSeconds{2.0};
    // The minigun may have moved during the two seconds, so the puff appears where it is now, or
    // at the drop point if the object no longer exists.
    const Engine::Vector3 at = minigun ? minigun->transform()->Position() : position;
    Foundation::LocalObjectPool::GetObjectFromPool(_vfxPuff, at, Engine::Quaternion(1, 0, 0, 0), 0);
    PlayInPoint(AudioClipTypeEnum::GraveDestroy, at);
}

// ---- Batman

UltaCuboBatman::UltaCuboBatman(UltaController& controller, UltaParameters parameters)
    : UltaMethodsAbstract(controller, std::move(parameters)) {
    specificUltaSettings = {{UltaSettingsType::IsDefaultWeapon, true}};
}

void UltaCuboBatman::InternalStartUltaTransition() {
    AddTemporary();
    ShowSpecialVFX(ULTA_SPECIAL_VFX, nullptr);
    // The search runs on each client, while damage, particles and healing below are left to the
    // owner.
    const auto enemies =
        EnemyHeroes(_colliders, HeroTransform().Position(), currentParameters.radius, OwnTeam(), true);
    float sum = 0;
    if (IsMine()) {
        for (auto* enemy : enemies) {
            if (auto* handler = enemy->GetComponent<Heroes::DamageHandler>()) {
                handler->Damage(currentParameters.damage, -1, _teamData());
                // The sum counts the damage dealt out, not what each handler really took. Three
                // enemies at 100 each make 300, and the hero heals by 300 * 0.15 = 45.
                sum += currentParameters.damage;
            }
            if (auto* particles = enemy->GetComponent<PlayerParticleHandler>())
                particles->CreateParticle(PlayerParticleHandler::Position::Body,
                                          static_cast<int>(PlayerParticleHandler::BodyParticle::Batman),
                                          currentParameters.duration);
        }
        if (auto* own = Hero().GetComponent<Heroes::DamageHandler>()) own->Heal(sum * HealShare);
    }
    CurrentUltaState = UltaState::us1_Prepare;
}

void UltaBatmanAutoRotate::OnEnable() {
    if (auto* squeak = SqueakBats.Get()) squeak->Play();
}

void UltaBatmanAutoRotate::OnDisable() {
    if (auto* squeak = SqueakBats.Get()) squeak->Stop();
}

void UltaBatmanAutoRotate::LateUpdate() {
    // The turn is multiplied on the left, so the swarm spins about the world's vertical axis even
    // when the object itself is tilted. LateUpdate applies it after the frame's Update calls.
    transform()->SetRotation(Engine::Quat::AngleAxis(angle, {0, 1, 0}) * transform()->Rotation());
}

// ---- Cop

UltaCuboCop::UltaCuboCop(UltaController& controller, UltaParameters parameters)
    : UltaMethodsAbstract(controller, std::move(parameters)) {
    specificUltaSettings = {{UltaSettingsType::IsDefaultWeapon, true}};
}

void UltaCuboCop::InternalStartUltaTransition() {
    AddTemporary();
    ShowSpecialVFX(ULTA_VFX, &HeroTransform());
    CurrentUltaState = UltaState::us1_Prepare;
    const float duration = currentParameters.duration;
    Core::TemporaryBuilder<> builder;
    // The action, the fear and the icon are all given the ulta's duration, so they run out
    // together.
    builder.InitByLifetime("ulta cop", duration)
        .SetPropertyOnActivate(ZarnPropertiesCreator::NotSafeFear(duration))
        .SetPropertyOnActivate(ZarnPropertiesCreator::Particle::FearParticle())
        .SetPropertyOnActivate(ZarnPropertiesCreator::Icon(TemporaryEffectIcon::Fear, duration));
    // This action serves only as the pattern for the clones and is not added to a hero itself.
    auto action = std::make_shared<ActionResolver::TemporaryAction>(builder.Build(), FearPriority, true);
    ImposeOnEach(
        EnemyHeroes(_colliders, HeroTransform().Position(), currentParameters.radius, OwnTeam(), false),
        action);
}

void CubocopFlasherScale::Start() {
    _grow = true;
    ApplyScale();
}

void CubocopFlasherScale::ApplyScale() {
    // _scale swings between about 0 and 1 and the object gets double that, so 0.5 shows it at size
    // 1.
    transform()->SetLocalScale(Engine::Vector3(1, 1, 1) * _scale * 2.0f);
}

void CubocopFlasherScale::Update() {
    const float step = static_cast<float>(Engine::Time::DeltaTime()) * 5;
    if (_grow) {
        // The bound is tested before the step is added, so _scale may pass 1 by part of a step. At
        // 0.02 seconds a frame the step is 0.1 and a swing takes about ten frames; the frame that
        // finds the bound reached only turns the direction round.
        if (_scale < 1) {
            _scale += step;
            ApplyScale();
        } else {
            _grow = false;
        }
    } else {
        if (_scale > 0) {
            _scale -= step;
            ApplyScale();
        } else {
            _grow = true;
        }
    }
    // The turn is repeated every frame to follow the camera; with no main camera the last rotation
    // stays.
    if (auto* camera = Engine::Camera::Main())
        transform()->SetRotation(Engine::Quat::LookRotation(-camera->transform()->Forward()));
}

// ---- Dadpul

UltaCuboDeadpool::UltaCuboDeadpool(UltaController& controller, UltaParameters parameters)
    : UltaMethodsAbstract(controller, std::move(parameters)) {
    specificUltaSettings = {{UltaSettingsType::IsChangeWeapon, currentParameters.weaponID}};
}

void UltaCuboDeadpool::InternalStartUltaTransition() {
    AddTemporary();
    CurrentUltaState = UltaState::us1_Prepare;
    const float duration = currentParameters.duration;
    Core::TemporaryBuilder<> builder;
    // The skin change is given whole seconds while the action and the fear keep the exact time: a
    // duration of 4.7 passes 4 to the skin and 4.7 to the others.
    builder.InitByLifetime("ulta deadpool", duration)
        .SetPropertyOnActivate(ZarnPropertiesCreator::MakeSkinChange(CurseSkin, std::trunc(duration)))
        .SetPropertyOnActivate(ZarnPropertiesCreator::NotSafeFear(duration));
    auto action = std::make_shared<ActionResolver::TemporaryAction>(builder.Build(), CursePriority, true);
    ImposeOnEach(
        EnemyHeroes(_colliders, HeroTransform().Position(), currentParameters.radius, OwnTeam(), true),
        action);
    ShowSpecialVFX(ULTA_SPECIAL_VFX, nullptr);
}

// ---- Flash billboard

void RotateUltaFlashToCamera::Start() {
    // The lookup by tag is made once, so an object tagged later is not picked up.
    cam.Reset(Engine::GameObject::FindWithTag("UI"));
}

// The flash looks against the up axis of the tagged object, not against its forward axis as
// CubocopFlasherScale does with the main camera.
void RotateUltaFlashToCamera::Update() {
    // Without an interface camera the flash keeps its pose.
    if (auto* ui = cam.Get()) transform()->SetRotation(Engine::Quat::LookRotation(-ui->transform()->Up()));
}

}  // namespace Quornix::Effects::Ulta
