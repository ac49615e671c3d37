/*
 * Runs a hero's weapon on each client: it builds the action, aiming system, model and sound, and
 * carries an attack from aiming to shot. On the owner, Update lets aiming look for enemies; a
 * found target is sent to all clients, where OnTargetFoundRpc stores its id and starts the
 * animation. The animation's event then calls StartAttack, which fires for real on the owner and
 * only shows the shot elsewhere. InitWeaponData must run before InitVisual, both at start and on a
 * weapon change, since the second uses the action and data made by the first.
 */
#include "heroes/weapons/WeaponSystem.h"

#include <cmath>

#include "foundation/audio/AudioController.h"
#include "foundation/pools/LocalObjectPool.h"
#include "heroes/AbstractAnimationController.h"
#include "heroes/PlayerInstantData.h"
#include "heroes/SkinController.h"
#include "heroes/aiming/GunAimingSystem.h"
#include "heroes/weapons/ExplosionWeaponAction.h"
#include "heroes/weapons/WeaponBehaviours.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/rendering/Animator.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Heroes {

using Heroes::PlayerInBattle;
using Net::NetworkView;
using Net::RpcTarget;

namespace {
constexpr AudioSystem::ACParams DefaultWeaponAudio{false, 0.5f, 30.0f, 32};
}

// Weapon id, level and bot flag keep their present values when there is no network view or no
// instantiation data. Start reads them, so they have to be settled here.
void WeaponSystem::Awake() {
    networkView = GetComponent<NetworkView>();
    if (networkView) {
        if (const auto data = PlayerInstantData::Of(*networkView)) {
            weaponId = data->WeaponID;
            weaponLevel = data->WeaponLevel;
            isBot = data->IsBot();
        }
    }
    if (auto* identity = GetComponent<HeroGlobalDataComponent>()) _teamData = identity->Data();
    damageHandler.Reset(GetComponent<DamageHandler>());
    gunSight.Reset(GetComponentInChildren<GunSightVisual>(true));
    grenadeSight.Reset(GetComponentInChildren<GrenadeSightVisual>(true));
    RegisterCalls();
}

void WeaponSystem::Start() {
    // The identity is complete once the hero root has read the instantiation data.
    if (auto* identity = GetComponent<HeroGlobalDataComponent>()) _teamData = identity->Data();
    InitWeaponData(weaponId, weaponLevel);
    InitVisual();
    // Death shuts the weapon down for good, while the end of a round only hides it.
    if (auto* handler = damageHandler.Get())
        deathSubscription = handler->OnDeath.Connect([this](HeroGlobalData) { DestroyWeapon(); });
    if (auto* mode = Heroes::BattleRoster::Current())
        endRoundSubscription = mode->OnEndRound.Connect([this] { HideWeapon(); });
}

void WeaponSystem::OnDestroy() {
    if (aiming) {
        // Do-nothing callables rather than empty ones, so aiming can still call them without
        // reaching this component.
        aiming->OnFindTarget = [](const PlayerInBattle&) {};
        aiming->OnTargetChanged = [] {};
    }
    if (action) action->Destroy();
    currentAudioTrack.reset();
}

// Without a network view the answer is false, so such a hero neither aims nor fires as owner.
bool WeaponSystem::IsMine() const {
    return networkView && networkView->IsMine();
}

void WeaponSystem::RegisterCalls() {
    if (!networkView) return;
    networkView->On(this, TargetFoundCall, [this](std::int32_t id) { OnTargetFoundRpc(id); });
    networkView->On(this, TargetChangedCall, [this] { OnTargetChangedRpc(); });
    networkView->On(this, DistanceMultiplierCall, [this](float v) {
        // The check also prevents an echo: on a client that is not the owner, the setter would
        // send the message on again.
        if (IsMine()) SetDistanceMultiplier(v);
    });
    networkView->On(this, AttackSpeedMultiplierCall, [this](float v) {
        // Applied on every client that receives it, because onlookers also time the end of the
        // attack in NotMineShoot.
        if (action) action->AttackSpeedMultiplier = v;
    });
    networkView->On(this, DamageMultiplierCall, [this](float v) {
        if (IsMine()) SetDamageMultiplier(v);
    });
    networkView->On(this, ExplosionRadiusMultiplierCall,
                    [this](float v) { SetExplosionRadiusMultiplier(v); });
    networkView->On(this, ExplosionAimingRadiusMultiplierCall,
                    [this](float v) { SetExplosionAimingRadiusMultiplier(v); });
    networkView->On(this, KillCall, [this](const HeroGlobalData& killed, std::int32_t weapon) {
        if (IsMine()) Killed.Invoke(killed, weapon);
    });
}

void WeaponSystem::InitWeaponData(int id, int level) {
    weaponData = WeaponsStaticLib::GetWeapon(id, level);
    // Listeners of the old action are dropped before it is replaced and destroyed.
    if (action) action->DamageApplied.Clear();
    action = WeaponBehaviours::MakeAction(WeaponsStaticLib::GetAction(id));
    // Listeners get the new action before InitByWeaponData has run, so its weapon data, visual and
    // team are not filled in yet.
    WeaponChanged.Invoke(weaponData, action.get());
}

bool WeaponSystem::ShowsSight() const {
    return aiming && aiming->isNeedToShowSight && !isBot && IsMine();
}

// Tries the skin's fixed hand bone, then a child named "RightHand", then the hero's own transform,
// so the model has a parent in every case.
Engine::Transform* WeaponSystem::RightHand() const {
    if (auto* skin = GetComponent<SkinController>())
        if (auto* points = skin->FixedBodyPoints(); points && points->rightHandBone)
            return points->rightHandBone.Get();
    if (auto* hand = transform()->FindDeep("RightHand")) return hand;
    return transform();
}

void WeaponSystem::InitVisual() {
    // The old aiming system is cut off from this component before it is replaced, so it cannot
    // report a target for the new weapon.
    if (weaponWasInitialised && aiming) {
        aiming->OnFindTarget = [](const PlayerInBattle&) {};
        aiming->OnTargetChanged = [] {};
    }
    aiming = WeaponBehaviours::MakeAimingSystem(WeaponsStaticLib::GetAimingSystem(weaponData.WeaponID()));
    const WeaponAttackLogic logic = weaponData.WeaponType();
    BaseSight* sight = nullptr;
    if (WeaponsStaticLib::IsWeaponElectric(logic) || WeaponsStaticLib::IsWeaponShoot(logic))
        sight = gunSight.Get();
    else if (WeaponsStaticLib::IsWeaponExplode(logic))
        sight = grenadeSight.Get();
    // Both sights go off first, since the previous weapon may have used the other one. A melee
    // weapon leaves `sight` null and both stay hidden.
    if (gunSight) gunSight->gameObject()->SetActive(false);
    if (grenadeSight) grenadeSight->gameObject()->SetActive(false);
    if (sight && ShowsSight()) sight->gameObject()->SetActive(true);
    aiming->Init(weaponData, transform(), _teamData, sight);
    aiming->OnFindTarget = [this](const PlayerInBattle& target) { TargetFound(target); };
    aiming->OnTargetChanged = [this] { TargetChanged(); };

    // Cleared first, so that a missing model leaves no visual instead of the previous weapon's.
    visualData.Reset();
    if (Engine::GameObject* model =
            Foundation::LocalObjectPool::GetObjectFromPool(weaponData.WeaponTemplate())) {
        model->transform()->SetParent(RightHand(), false);
        model->transform()->SetLocalPosition(Engine::Vector3(0));
        model->transform()->SetLocalRotation(Engine::Quat::Identity());
        visualData.Reset(model->GetComponent<WeaponVisualData>());
    } else {
        Engine::Log::Error("[Weapons] no model for weapon " + std::to_string(weaponData.WeaponID()));
    }
    // Runs even without a model; the visual is then null and the actions skip what depends on it.
    // This call also opens isCanAttack.
    action->InitByWeaponData(weaponData, visualData.Get(), _teamData);

    // The old track is reset while it still exists, because the switch below replaces it.
    if (weaponWasInitialised && currentAudioTrack) currentAudioTrack->ResetAudio();
    isWeaponAudioLoop = false;
    AudioSystem::AudioClipNames clips =
        visualData ? visualData->WeaponAudioClips() : AudioSystem::AudioClipNames{};
    // With no visual the type is None, which takes the default branch and creates a plain track,
    // so currentAudioTrack is set on each path.
    switch (visualData ? visualData->WeaponAudioType() : AudioSystem::AudioWeaponGunsTypeEnum::None) {
        case AudioSystem::AudioWeaponGunsTypeEnum::LoopByShootAndEnd:
            currentAudioTrack = std::make_unique<AudioSystem::WeaponAudioLoopShoot>(clips, this);
            isWeaponAudioLoop = true;
            break;
        case AudioSystem::AudioWeaponGunsTypeEnum::OneByShoot:
            currentAudioTrack = std::make_unique<AudioSystem::WeaponAudioOneShoot>(clips, this);
            break;
        default:
            currentAudioTrack = std::make_unique<AudioSystem::BasePlayerAudioTracks>(clips);
            break;
    }
    AbstractAnimationController* animation = nullptr;
    if (auto* skin = GetComponent<SkinController>()) animation = skin->AnimationController();
    // Without this, a weapon change could leave the earlier connection in place and one animation
    // event would call StartAttack twice.
    attackEventSubscription.Disconnect();
    animationController.Reset(animation);
    if (animation) attackEventSubscription = animation->OnStartAttackEvent.Connect([this] { StartAttack(); });
    SetWeaponSystemActive(true);
    weaponWasInitialised = true;
}

void WeaponSystem::ChangeWeapon(int newWeaponID, int newWeaponLevel) {
    // Checked before anything is torn down, so an id without a model leaves the present weapon
    // working.
    if (!WeaponsStaticLib::GetWeaponClientPart(newWeaponID)) {
        Engine::Log::Error("[Weapons] weapon " + std::to_string(newWeaponID) +
                           " has no model; the weapon stays");
        return;
    }
    // Has to come before InitVisual, while visualData still points to the old model; otherwise
    // that model would stay visible in the hand.
    SetWeaponSystemActive(false);
    if (weaponWasInitialised && action) action->Destroy();
    // An animation event left over from the old weapon now finds no target, and StartAttack fires
    // nothing.
    currentTargetId = EMPTY_TARGET_ID;
    InitWeaponData(newWeaponID, newWeaponLevel);
    InitVisual();
}

// The flag also stops Update from searching for enemies. Aiming is shown only if ShowsSight
// agrees, so bots and other players' heroes get no sight.
void WeaponSystem::SetWeaponSystemActive(bool active) {
    isWeaponActive = active;
    if (auto* visual = visualData.Get()) visual->Show(active);
    if (aiming) aiming->Show(active && ShowsSight());
}

void WeaponSystem::HideWeapon() {
    StopLoopingShot();
    SetWeaponSystemActive(false);
}

void WeaponSystem::ShowWeapon() {
    // Guards against showing a dead hero's weapon: the handler is asked first, and the flag set by
    // DestroyWeapon still holds if the handler is gone.
    if (damageHandler && damageHandler->IsDead()) return;
    if (dead) return;
    SetWeaponSystemActive(true);
}

void WeaponSystem::DestroyWeapon() {
    dead = true;
    // An attack whose animation is still playing reaches StartAttack with no target and ends
    // there. The action object itself is kept, so later calls still find one.
    currentTargetId = EMPTY_TARGET_ID;
    SetWeaponSystemActive(false);
    if (action) action->Destroy();
}

void WeaponSystem::StopLoopingShot() {
    if (isWeaponAudioLoop && currentAudioTrack) currentAudioTrack->EndAudioShoot();
}

void WeaponSystem::SetCurrentTargetId(int value) {
    // The loop stops only on the step from a target to none; moving from one target to another
    // keeps it playing.
    if (value == EMPTY_TARGET_ID && currentTargetId != EMPTY_TARGET_ID) StopLoopingShot();
    currentTargetId = value;
}

Engine::Transform* WeaponSystem::TemporaryStartPoint() const {
    auto* visual = visualData.Get();
    if (!visual) return transform();
    // A model that names no point of its own has the glows at its attack start, not at the hero's feet.
    return visual->temporaryParticleStartAttackPoint ? visual->temporaryParticleStartAttackPoint.Get()
                                                     : visual->AttackStartPoint();
}

// Returns 0 when there is no action. The subscription belongs to the current action, so it ends
// with a weapon change and has to be made again, for example from WeaponChanged.
int WeaponSystem::SubscribeDamageApplied(std::function<void(DamageHandler*, float)> handler) {
    return action ? action->DamageApplied.Add(std::move(handler)) : 0;
}

void WeaponSystem::Update() {
    if (!IsMine() || !isWeaponActive || !aiming) return;
    if (isBot)
        aiming->FindEnemiesByBotLogic();
    else
        aiming->FindEnemies();
}

// Sent to all clients, the sender included, so the owner starts its attack through the same
// handler as the others.
void WeaponSystem::TargetFound(const PlayerInBattle& target) {
    if (networkView) networkView->Send(TargetFoundCall, RpcTarget::All, static_cast<std::int32_t>(target.ID));
}

void WeaponSystem::TargetChanged() {
    if (networkView) networkView->Send(TargetChangedCall, RpcTarget::All);
}

void WeaponSystem::OnTargetFoundRpc(int targetId) {
    if (!action) return;
    // The turn uses the target of the attack already under way, before currentTargetId takes the
    // new id, and happens even while isCanAttack is false.
    if (action->isNeedTurnAtTarget && visualData) {
        PlayerInBattle running = action->GetTarget(currentTargetId);
        if (!running.IsEmpty())
            visualData->RotateToTarget(running.body ? running.body.Get() : running.transform.Get());
    }
    if (action->isCanAttack) {
        // Closed here and not only in DoMineAction, because the shot comes later, with the
        // animation event. Further target messages in between would otherwise start the animation
        // again.
        action->isCanAttack = false;
        currentTargetId = targetId;
        PlayAttackAnimation();
    }
}

void WeaponSystem::OnTargetChangedRpc() {
    SetCurrentTargetId(EMPTY_TARGET_ID);
    // SetCurrentTargetId stops the loop only if there was a target; this call covers the case
    // where the id was already empty.
    StopLoopingShot();
    if (action) action->TargetChanged();
}

void WeaponSystem::PlayAttackAnimation() {
    // The animation reports back through OnStartAttackEvent, which calls StartAttack. Without a
    // controller no event would come, so a timed call takes its place.
    if (auto* animation = animationController.Get()) {
        animation->StartAttack(true);
        return;
    }
    Invoke([this] { StartAttack(); }, HEADLESS_ATTACK_EVENT_DELAY);
}

// A second way for the attack event to arrive; returning false tells the caller that the message
// was not handled.
bool WeaponSystem::OnMessage(std::string_view name, const std::any&) {
    if (name != ATTACK_EVENT) return false;
    StartAttack();
    return true;
}

void WeaponSystem::StartAttack() {
    if (!action) return;
    // The target may have been lost between the start of the animation and its event. OnEndAttack
    // is still raised, but isCanAttack is not changed here.
    if (currentTargetId == EMPTY_TARGET_ID) {
        action->ForceEndAttack();
        return;
    }
    if (IsMine())
        action->DoMineAction(currentTargetId);
    else
        action->NotMineShoot(currentTargetId);
    if (currentAudioTrack) currentAudioTrack->PlayAudioShoot();
}

bool WeaponSystem::PlayAudioClipNamesInRandom(bool isPlayOneShoot, AudioSystem::AudioClipTypeEnum kind,
                                              const AudioSystem::AudioClipNames& clipNames,
                                              Engine::AudioSource*& source) {
    // Cleared first, so the caller does not keep an old source when there is no controller.
    source = nullptr;
    auto* controller = AudioSystem::AudioController::Instance();
    if (!controller) return false;
    return controller->PlayAudioClipNamesInRandom(isPlayOneShoot, kind, clipNames, WeaponAudioSources,
                                                  DefaultWeaponAudio, source);
}

float WeaponSystem::DistanceMultiplier() const {
    const float value = action ? action->DistanceMultiplier : 1;
    // The action's value decides the reach and is the one returned; a different value in aiming
    // only logs a warning, since the sight would then show the wrong distance.
    if (aiming && !Engine::Mathf::Approximately(aiming->DistanceMultiplier(), value))
        Engine::Log::Warning("Рассихрон дистанции стрельбы и ее визуального представления");
    return value;
}

void WeaponSystem::SetDistanceMultiplier(float value) {
    if (aiming) aiming->SetDistanceMultiplier(value);
    if (action) action->DistanceMultiplier = value;
    // Another client's call also reaches clients that do not own the hero, but the handler in
    // RegisterCalls applies it on the owner alone.
    if (!IsMine() && networkView) networkView->Send(DistanceMultiplierCall, RpcTarget::Others, value);
}

void WeaponSystem::SetAttackSpeedMultiplier(float value) {
    // Stored on the action, so the one built by a weapon change starts again from 1.
    if (action) action->AttackSpeedMultiplier = value;
    if (!IsMine() && networkView) networkView->Send(AttackSpeedMultiplierCall, RpcTarget::Others, value);
}

void WeaponSystem::SetDamageMultiplier(float value) {
    // Only the owner's action deals the damage, so other clients pass the value on without storing
    // it.
    if (IsMine()) {
        if (action) action->DamageMultiplier = value;
    } else if (networkView) {
        networkView->Send(DamageMultiplierCall, RpcTarget::Others, value);
    }
}

void WeaponSystem::SetExplosionRadiusMultiplier(float value) {
    if (IsMine()) {
        if (action) action->SetExplosionRadiusMultiplier(value);
    } else if (networkView) {
        // Addressed to the owner alone, whose handler calls this same setter and takes the first
        // branch.
        networkView->Send(ExplosionRadiusMultiplierCall, networkView->Owner(), value);
    }
}

float WeaponSystem::ExplosionAimingRadiusMultiplier() const {
    // The cast gives null both for another kind of aiming and for no aiming at all, and the
    // neutral multiplier 1 is returned.
    auto* grenade = dynamic_cast<GrenadeAimingSystem*>(aiming.get());
    return grenade ? grenade->ExplosionAimingRadiusMultiplier() : 1;
}

void WeaponSystem::SetExplosionAimingRadiusMultiplier(float value) {
    if (IsMine()) {
        if (auto* grenade = dynamic_cast<GrenadeAimingSystem*>(aiming.get()))
            grenade->SetExplosionAimingRadiusMultiplier(value);
    } else if (networkView) {
        networkView->Send(ExplosionAimingRadiusMultiplierCall, networkView->Owner(), value);
    }
}

float WeaponSystem::AimTimeMultiplier() const {
    auto* hold = dynamic_cast<AccumulationAimingSystem*>(aiming.get());
    return hold ? hold->AccumulationTimeMultiplier() : 1;
}

// Local only: nothing is sent, and the value is dropped when the current aiming does not
// accumulate.
void WeaponSystem::SetAimTimeMultiplier(float value) {
    if (auto* hold = dynamic_cast<AccumulationAimingSystem*>(aiming.get()))
        hold->SetAccumulationTimeMultiplier(value);
}

void WeaponSystem::SetAutoAim(bool value) {
    // Applies to the current action only, so a weapon change needs a new call; other kinds of
    // action ignore it.
    if (auto* thrown = dynamic_cast<ExplosionWeaponAction*>(action.get())) thrown->AutoAim = value;
}

}  // namespace Quornix::Heroes
