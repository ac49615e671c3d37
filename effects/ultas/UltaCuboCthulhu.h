#pragma once
// The Cthulhu hero's ulta: a shark swims ahead along the ground, carries the enemies it touches and strikes
// where it surfaces.
#include <string>
#include <vector>

#include "effects/ultas/UltaMethodsAbstract.h"
#include "heroes/Team.h"
#include "heroes/Weapon.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Object.h"
#include "platform/net/PayloadDecl.h"

namespace Quornix::Engine {
class Animator;
class AudioSource;
class Material;
class Resources;
class SkinnedMeshRenderer;
}  // namespace Quornix::Engine
namespace Quornix::Heroes {
class AbstractMob;
class PlayerLogicRoot;
}  // namespace Quornix::Heroes
namespace Quornix::Net {
class NetworkView;
}
namespace Quornix::UI {
class TweenScale;
}

namespace Quornix::Effects::Ulta {

// Relays the shark's jump clip event.
class SharkAnimationListener : public Engine::Component {
public:
    Engine::Event<> OnJumpCollision;
    void JumpCollision() { OnJumpCollision.Invoke(); }

protected:
    bool OnMessage(std::string_view name, const std::any& argument) override;
    bool WantsFrameCalls() const override { return false; }
};

// Catches heroes and creatures on contact and carries them by its own movement; lets them go when told
// or when it leaves the scene. Shared by the shark and the Fin hero's dog.
class CatchCarrier {
public:
    // True when the object was caught now. `skipTeam`: heroes of this team are not caught.
    bool RememberThisObject(Engine::GameObject& object, std::optional<Heroes::Team> skipTeam);
    // The first call after a start or a release only takes the reference position. Caught creatures are
    // pushed only where `pushCreatures` holds: the hero owner's client, whose push reaches every client.
    void PushFoundObjects(const Engine::Vector3& position, const Engine::Vector3& forward,
                          bool pushCreatures);
    void ClearTargets();
    bool Holds(const Engine::GameObject& hero) const;
    std::size_t HeldHeroes() const { return _caughtPlayers.size(); }

private:
    std::vector<Engine::Ref<Heroes::PlayerLogicRoot>> _caughtPlayers;
    std::vector<Engine::Ref<Heroes::AbstractMob>> _caughtMobs;
    Engine::Vector3 _previousPosition{0}, _currentPosition{0};
    bool _initialized = false;
};

// Whether a collider is a hero's or a creature's.
bool IsItPlayerOrBot(const Engine::Collider& collider);

// The networked shark: made by the ulta hero's owner with [distance, team] and run by every copy.
class CthulhuSharkMover : public Engine::Component {
public:
    enum class Visibility : std::uint8_t { Half = 50, Full = 100 };
    static constexpr const char* SHARK_END_VFX = "ParticleSystems/UltaVFX/UltaCthulhu_SharkFinal";
    static constexpr float MoveSpeed = 15;

    Engine::Event<Engine::Vector3> OnStartDamage;

    Engine::Ref<Engine::GameObject> _sharkObject;
    Engine::Ref<Engine::GameObject> _ultaDurationEffect;
    Engine::Ref<Engine::SkinnedMeshRenderer> _sharkRender;
    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Engine::AudioSource> _audioSource;
    Engine::Ref<UI::TweenScale> _tweenScale;
    Engine::Ref<SharkAnimationListener> _animationListener;

    // The instantiation data the shark is made with: how far it swims and its team.
    static constexpr auto Payload =
        Net::PayloadDecl{"shark", Net::RpcArg<float>{}.Finite(), Net::RpcArg<std::int32_t>{}};
    static Net::ValueArray Data(float moveDistance, Heroes::Team team);
    static void RegisterComponentTypes(Engine::Resources& resources);

    void Init(float moveDistance, Heroes::Team team);
    void StartEndMovingEffect();
    void DestroySelf();

    const std::vector<Engine::Vector3>& PathPoints() const { return _pathPoints; }
    bool IsCanMove() const { return _isCanMove; }
    bool EnemyWasFound() const { return _enemyWasFinded; }
    const CatchCarrier& Catch() const { return carrier; }
    float Alpha() const;

protected:
    void Start() override;
    void OnTriggerEnter(Engine::Collider* other) override;
    void OnDisable() override;

private:
    void InitMaterial();
    void BuildPath();
    void StartScaling();
    void StartMoving();
    Engine::Routine MoveShark();
    Engine::Routine SetMaterialVisual(Visibility endValue, float delayUntill);
    void StopMove();
    void StartDamage();
    void PlayEndAFX();
    // The shark of this client's hero (its maker's copy).
    bool IsOwnShark() const;

    int LAYER_FOR_VISIBLE = 0;
    std::shared_ptr<Engine::Material> _visualMaterial;
    std::vector<Engine::Vector3> _pathPoints;
    CatchCarrier carrier;
    bool _isCanMove = true;
    bool initialised = false;
    float _moveDistance = 0;
    bool _enemyWasFinded = false;
    Heroes::Team _team = Heroes::Team::Standalone;
    Engine::Connection jumpConnection;
};

class UltaCuboCthulhu : public UltaMethodsAbstract {
public:
    static constexpr float DamageRadius = 5;
    UltaCuboCthulhu(UltaController& controller, UltaParameters parameters);
    void InstantUltaEnd() override { DoLogic_us3_UsingEnd(); }
    CthulhuSharkMover* Shark() const { return _ultaLogic.Get(); }
    void StartSharkDamage(const Engine::Vector3& damagePosition);

protected:
    void InternalStartUltaTransition() override;

private:
    void SpawnShark(const Heroes::Weapon& curWeapon, Engine::Transform& playerTransform);

    Heroes::Weapon _curWeapon;
    Engine::Ref<CthulhuSharkMover> _ultaLogic;
    float _damageRadius = DamageRadius;
    Engine::Connection strike;
};

}  // namespace Quornix::Effects::Ulta
