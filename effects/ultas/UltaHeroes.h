#pragma once
// The ultas that work through effects, weapons and area hits: Dator, Nator, Batman, Cop and Dadpul.
#include <array>
#include <string>
#include <vector>

#include "effects/ultas/UltaMethodsAbstract.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"

namespace Quornix::Engine {
class AudioSource;
}
namespace Quornix::Heroes {
class AbstractMob;
class BodyPush;
class WeaponServer;
}  // namespace Quornix::Heroes
namespace Quornix::Net {
class NetworkView;
}

namespace Quornix::Effects {
class ShaderEffects;
}

namespace Quornix::Engine {
class Resources;
}

namespace Quornix::Effects::Ulta {

// The template component types of the ulta effects: "UltaBatmanAutoRotate" (angle), "CubocopFlasherScale"
// (scale) and "RotateUltaFlashToCamera".
void RegisterUltaComponentTypes(Engine::Resources& resources);

// The Dator hero's cloak: invisible after a short delay, set and removed by the hero's owner.
class CubodatorInvisible : public Engine::Component {
public:
    static constexpr float INVISIBLE_DELAY = 0.6f;
    void SetUltaAction(bool isActive);
    void StartUlta() { SetUltaAction(true); }
    void StopUlta();
    bool HoldsOverlay() const { return _invisible.has_value(); }

protected:
    void Awake() override;
    bool WantsFrameCalls() const override { return false; }

private:
    Engine::Routine MakeInvisible();
    Engine::RoutineHandle _ultaRoutine;
    Engine::Ref<ShaderEffects> _shaderEffects;
    std::optional<int> _invisible;
    Engine::Ref<Net::NetworkView> _networkView;
};

// Dator: invulnerable and cloaked for the duration, then a blast around the hero.
class UltaCubodator : public UltaMethodsAbstract {
public:
    static constexpr const char* PREDATOR_EXPLOSION = "Explosions/Normal_Large_Explosion";
    static constexpr const char* ULTA_SPECIAL_VFX = "ParticleSystems/UltaVFX/UltaPredator_Numbers";
    static constexpr float PUSH_FORCE = 80;

    UltaCubodator(UltaController& controller, UltaParameters parameters);
    void InstantUltaEnd() override { DoLogic_us5_StatesComplete(); }
    CubodatorInvisible* Invisible() const { return _cubodatorInvisible.Get(); }

protected:
    void InternalStartUltaTransition() override;
    void DoLogic_us3_UsingEnd() override;
    void DoLogic_us5_StatesComplete() override;

private:
    void PushBackEnemies();
    void PushBackMobs();
    void PushBackBotsAndPlayers();

    Engine::Ref<CubodatorInvisible> _cubodatorInvisible;
    std::vector<Engine::Ref<Engine::GameObject>> _enemyForPush;
    std::vector<Engine::Ref<Heroes::AbstractMob>> _pushMob;
};

// Nator: the ulta minigun strikes a long box ahead at its rate of fire; a spent minigun drops at the end.
class UltaCubonator : public UltaMethodsAbstract {
public:
    static constexpr const char* _bigMinigunFake = "Ulta/Terminator/big_minigun_fake";
    static constexpr const char* _vfxPuff = "ParticleSystems/UltaVFX/vfx_puff_minigun";

    UltaCubonator(UltaController& controller, UltaParameters parameters);
    void InstantUltaEnd() override { DoLogic_us3_UsingEnd(); }
    // The strike box of the hero's pose.
    BoxAttackingParams StrikeBox() const;

protected:
    void InternalStartUltaTransition() override;
    void DoLogic_us3_Using() override;
    void DoLogic_us3_UsingEnd() override;

private:
    Engine::Routine DropFakeMinigun(Engine::Vector3 position, Engine::Quaternion rotation);

    BoxAttackingParams _attackingParams;
    float _attackDelay = 0;
    StrikePause pause;
    float weaponDistance = 0, targetWidth = 0;
};

// Batman: bats hit every enemy hero around at the start; the hero heals by part of the damage.
class UltaCuboBatman : public UltaMethodsAbstract {
public:
    static constexpr const char* ULTA_SPECIAL_VFX = "ParticleSystems/UltaVFX/UltaBatman_Mouse";
    static constexpr float HealShare = 0.15f;
    UltaCuboBatman(UltaController& controller, UltaParameters parameters);
    void InstantUltaEnd() override { DoLogic_us3_UsingEnd(); }

protected:
    void InternalStartUltaTransition() override;

private:
    std::array<Engine::Collider*, 10> _colliders{};
};

// Spins the bat swarm and plays its squeak while shown.
class UltaBatmanAutoRotate : public Engine::Component {
public:
    float angle = 0;
    Engine::Ref<Engine::AudioSource> SqueakBats;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
};

// Cop: every enemy hero around is frightened for the ulta's duration.
class UltaCuboCop : public UltaMethodsAbstract {
public:
    static constexpr const char* ULTA_VFX = "ParticleSystems/Robocop_Ultimate_vfx";
    static constexpr int FearPriority = 1100;
    UltaCuboCop(UltaController& controller, UltaParameters parameters);
    void InstantUltaEnd() override { DoLogic_us3_UsingEnd(); }

protected:
    void InternalStartUltaTransition() override;

private:
    std::array<Engine::Collider*, 10> _colliders{};
};

// The Cop's flash: swells to twice its size and back, facing the camera.
class CubocopFlasherScale : public Engine::Component {
public:
    float _scale = 0;

protected:
    void Start() override;
    void Update() override;

private:
    void ApplyScale();
    bool _grow = true;
};

// Dadpul: every enemy hero around turns into a frightened hot dog for the ulta's duration.
class UltaCuboDeadpool : public UltaMethodsAbstract {
public:
    static constexpr const char* ULTA_SPECIAL_VFX = "ParticleSystems/UltaVFX/UltaDeadpool_Pentagram";
    static constexpr const char* CurseSkin = "Ulta/Deadpool/hotdog_man";
    static constexpr int CursePriority = 1101;
    UltaCuboDeadpool(UltaController& controller, UltaParameters parameters);
    void InstantUltaEnd() override { DoLogic_us3_UsingEnd(); }

protected:
    void InternalStartUltaTransition() override;

private:
    std::array<Engine::Collider*, 10> _colliders{};
};

// Keeps an ulta flash turned against the interface camera.
class RotateUltaFlashToCamera : public Engine::Component {
protected:
    void Start() override;
    void Update() override;

private:
    Engine::Ref<Engine::GameObject> cam;
};

}  // namespace Quornix::Effects::Ulta
