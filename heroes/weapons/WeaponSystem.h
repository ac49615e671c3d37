#pragma once
#include <memory>
#include <vector>

#include "foundation/audio/WeaponAudioTracks.h"
#include "heroes/aiming/AimingSystem.h"
#include "heroes/weapons/WeaponAbstractAction.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/net/RpcDecl.h"

namespace Quornix::Net {
class NetworkView;
struct MessageInfo;
}  // namespace Quornix::Net

namespace Quornix::Heroes {

class AbstractAnimationController;

// Every hero's weapon: builds it from the catalogue and runs the attack cycle. Only the owning client aims
// and deals damage; every client plays the attack, driven by "TargetFoundRPC" and "TargetChangedRPC".
class WeaponSystem : public Engine::Component, public AudioSystem::WeaponAudioOwner {
public:
    static constexpr int EMPTY_TARGET_ID = -1000;
    static constexpr const char* ATTACK_TRIGGER = "attackStart";
    static constexpr const char* ATTACK_EVENT = "StartAttackEvent";
    // Without an animator on the hero the attack event follows the trigger after this long.
    static constexpr double HEADLESS_ATTACK_EVENT_DELAY = 0.1;
    // Bounds of the stat multipliers accepted from other clients.
    static constexpr float MAX_REMOTE_MULTIPLIER = 100;

    // The owner (the master for room objects) drives the attack.
    static constexpr Net::RpcDecl TargetFoundCall{"TargetFoundRPC", Net::RpcSender::ViewOwnerOrMaster,
                                                  Net::RpcArg<std::int32_t>{}};
    static constexpr Net::RpcDecl TargetChangedCall{"TargetChangedRPC", Net::RpcSender::ViewOwnerOrMaster};
    // Effects of any client change a hero's stats; the calls go to the hero's owner.
    static constexpr auto Multiplier = Net::RpcArg<float>{}.Finite().Range(0, MAX_REMOTE_MULTIPLIER);
    static constexpr Net::RpcDecl DistanceMultiplierCall{"SetMultiplierDistanceRPC", Net::RpcSender::Anyone,
                                                         Multiplier};
    static constexpr Net::RpcDecl AttackSpeedMultiplierCall{"SetAttackSpeedMultiplierRPC",
                                                            Net::RpcSender::Anyone, Multiplier};
    static constexpr Net::RpcDecl DamageMultiplierCall{"SetDamageMultiplier", Net::RpcSender::Anyone,
                                                       Multiplier};
    static constexpr Net::RpcDecl ExplosionRadiusMultiplierCall{"SetExplosionRadiusMultiplier",
                                                                Net::RpcSender::Anyone, Multiplier};
    static constexpr Net::RpcDecl ExplosionAimingRadiusMultiplierCall{"SetExplosionAimingRadiusMultiplier",
                                                                      Net::RpcSender::Anyone, Multiplier};
    // The victim's owner reports the kill on the killer's view, so neither that view's owner nor the
    // master is its sender; only the killer's owner acts on it.
    static constexpr Net::RpcDecl KillCall{"OnKillRpc", Net::RpcSender::Anyone, Net::RpcArg<HeroGlobalData>{},
                                           Net::RpcArg<std::int32_t>{}};

    // The sources the shots play on, set on the hero template.
    std::vector<Engine::Ref<Engine::AudioSource>> WeaponAudioSources;

    Engine::Event<HeroGlobalData, int> Killed;
    Engine::Event<const Weapon&, WeaponAbstractAction*> WeaponChanged;

    void ChangeWeapon(int newWeaponID, int newWeaponLevel);
    void ReturnDefaultWeapon() { ChangeWeapon(weaponId, weaponLevel); }
    void HideWeapon();
    void ShowWeapon();
    void ForceEndAttack() {
        if (action) action->ForceEndAttack();
    }

    float DistanceMultiplier() const;
    void SetDistanceMultiplier(float value);
    float AttackSpeedMultiplier() const { return action ? action->AttackSpeedMultiplier : 1; }
    void SetAttackSpeedMultiplier(float value);
    float DamageMultiplier() const { return action ? action->DamageMultiplier : 1; }
    void SetDamageMultiplier(float value);
    float ExplosionRadiusMultiplier() const { return action ? action->ExplosionRadiusMultiplier() : 1; }
    void SetExplosionRadiusMultiplier(float value);
    float ExplosionAimingRadiusMultiplier() const;
    void SetExplosionAimingRadiusMultiplier(float value);
    float AimTimeMultiplier() const;
    void SetAimTimeMultiplier(float value);
    void SetAutoAim(bool value);

    WeaponVisualData* VisualData() const { return visualData.Get(); }
    Engine::Transform* TemporaryStartPoint() const;
    int CurrentTargetId() const { return currentTargetId; }
    void SetCurrentTargetId(int value);
    WeaponAbstractAction* Action() const { return action.get(); }
    AimingSystem* Aiming() const { return aiming.get(); }
    const Weapon& WeaponData() const { return weaponData; }
    bool IsWeaponActive() const { return isWeaponActive; }
    bool IsBot() const { return isBot; }
    // Subscribes to the current action's damage events (a weapon change drops the subscription).
    int SubscribeDamageApplied(std::function<void(DamageHandler*, float)> handler);

    bool PlayAudioClipNamesInRandom(bool isPlayOneShoot, AudioSystem::AudioClipTypeEnum kind,
                                    const AudioSystem::AudioClipNames& clipNames,
                                    Engine::AudioSource*& source) override;
    bool OnMessage(std::string_view name, const std::any& argument) override;
    // The attack event of the animation.
    void StartAttack();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool IsMine() const;
    void RegisterCalls();
    void InitWeaponData(int id, int level);
    void InitVisual();
    void SetWeaponSystemActive(bool active);
    void DestroyWeapon();
    void TargetFound(const Heroes::PlayerInBattle& target);
    void TargetChanged();
    void OnTargetFoundRpc(int targetId);
    void OnTargetChangedRpc();
    void StopLoopingShot();
    void PlayAttackAnimation();
    bool ShowsSight() const;
    Engine::Transform* RightHand() const;
    static bool Sane(float value) {
        return std::isfinite(value) && value >= 0 && value <= MAX_REMOTE_MULTIPLIER;
    }

    std::unique_ptr<AimingSystem> aiming;
    std::unique_ptr<AudioSystem::BasePlayerAudioTracks> currentAudioTrack;
    int currentTargetId = EMPTY_TARGET_ID;
    Engine::Ref<DamageHandler> damageHandler;
    Engine::Ref<GrenadeSightVisual> grenadeSight;
    Engine::Ref<GunSightVisual> gunSight;
    bool isBot = false;
    bool isWeaponActive = false;
    bool isWeaponAudioLoop = false;
    Net::NetworkView* networkView = nullptr;
    HeroGlobalData _teamData;
    std::unique_ptr<WeaponAbstractAction> action;
    Weapon weaponData;
    int weaponId = 0;
    int weaponLevel = 0;
    bool weaponWasInitialised = false;
    Engine::Ref<WeaponVisualData> visualData;
    Engine::Ref<AbstractAnimationController> animationController;
    int attackEventSubscription = 0;
    int deathSubscription = 0;
    int endRoundSubscription = 0;
    bool dead = false;
};

}  // namespace Quornix::Heroes
