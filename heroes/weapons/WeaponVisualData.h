#pragma once
#include <string>

#include "foundation/audio/AudioClipNames.h"
#include "foundation/audio/WeaponAudioTracks.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/rendering/ParticleSystem.h"
#include "platform/engine/rendering/Renderer.h"

namespace Quornix::Heroes {

// The visual asset record of a weapon model: its effects, projectile and explosion templates, shot sounds.
struct WeaponClientSO {
    std::string traceVFX, muzzleVFX;
    std::string projectileName;
    std::string explosionTemplate;
    std::string specialTraceVFX, specialMuzzleVFX, specialExplosion;
    std::string burnigGun;
    AudioSystem::AudioWeaponGunsTypeEnum weaponAudioType = AudioSystem::AudioWeaponGunsTypeEnum::None;
    AudioSystem::AudioClipNames weaponAudioClips;
};

// The component on every weapon model: attack points, muzzle and trace effects, the turn toward a target.
class WeaponVisualData : public Engine::Component {
public:
    struct SubVisual {
        std::string Explosion, Trace, Muzzle;
        Engine::Ref<Engine::GameObject> MuzzleObject;
        Engine::Ref<Engine::ParticleSystem> MuzleVFX;
        bool IsHaveTraceVFX = false;
        bool IsHaveMuzzleVFX = false;
    };
    enum class State { Normal = 0, Special = 1 };

    Engine::Ref<Engine::Renderer> projectile;
    Engine::Ref<Engine::Transform> attackStartPoint;
    Engine::Ref<Engine::Transform> _pointVFX;
    Engine::Ref<Engine::Transform> temporaryParticleStartAttackPoint;
    WeaponClientSO weaponClient;

    void Init();
    void ShowMuzzleVFX();
    void ShowTraceVFX();
    void RotateToTarget(Engine::Transform* target);
    void Show(bool isActive);
    // Hands both sets' muzzle objects and then the model back to the pool; a second call does nothing.
    void Destroy();
    // False between Destroy and the next Init (the model is back in the pool).
    bool InUse() const { return !destroyed; }

    State VisualState() const { return visualState; }
    void SetVisualState(State value) { visualState = value; }
    const SubVisual& CurrentVisual() const { return visualState == State::Normal ? _normal : _special; }
    bool IsHaveMuzzleVFX() const { return CurrentVisual().IsHaveMuzzleVFX; }
    bool IsHaveTraceVFX() const { return CurrentVisual().IsHaveTraceVFX; }
    Engine::GameObject* MuzzleObject() const { return CurrentVisual().MuzzleObject.Get(); }
    Engine::ParticleSystem* MuzzleParticleVFX() const { return CurrentVisual().MuzleVFX.Get(); }
    const std::string& TraceVFX() const { return CurrentVisual().Trace; }
    const std::string& ExplosionTemplate() const { return CurrentVisual().Explosion; }
    const std::string& ProjectileName() const { return weaponClient.projectileName; }
    AudioSystem::AudioWeaponGunsTypeEnum WeaponAudioType() const { return weaponClient.weaponAudioType; }
    const AudioSystem::AudioClipNames& WeaponAudioClips() const { return weaponClient.weaponAudioClips; }
    // Point of the attack start, or the model itself when the template names none.
    Engine::Transform* AttackStartPoint() const;
    Engine::Transform* PointVFX() const;

protected:
    void FixedUpdate() override;

private:
    void InitSubVisual(SubVisual& set, const std::string& muzzle, const std::string& trace,
                       const std::string& explosion);
    void ReturnMuzzle(SubVisual& set);

    SubVisual _normal, _special;
    State visualState = State::Normal;
    bool destroyed = false;
};

// A rotating gun barrel: turns every physics step and shows its effect a moment after it is enabled.
class MinigunMuzzleRotation : public Engine::Component {
public:
    static constexpr float ROTATION_SPEED = 20;
    Engine::Ref<Engine::GameObject> _VFX;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    Engine::Routine ShowLater();
};

}  // namespace Quornix::Heroes
