#pragma once
#include <array>
#include <string>
#include <vector>

#include "foundation/audio/AudioClipTypeEnum.h"
#include "heroes/DamageHandler.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/rendering/Animator.h"
#include "platform/engine/rendering/Camera.h"
#include "platform/engine/rendering/Renderer.h"
#include "platform/ui/TweenPosition.h"

namespace Quornix::Battle {

// The crab's own sounds, cued by its animations: a step sound repeated every 0.2 s while it turns and
// every 0.4 s once it walks, and the roll sound once in its life.
class KrabAudioListener : public Engine::Component {
public:
    static constexpr float ONE_STEP_TIME_ON_ROTATION = 0.2f;
    static constexpr float ONE_STEP_TIME_ON_WALK = 0.4f;
    Engine::Ref<Engine::AudioSource> _krabAudioSource;
    float TimeOneStep = ONE_STEP_TIME_ON_ROTATION;
    // The escort sound the own source holds (the step or the roll).
    AudioSystem::AudioClipTypeEnum CurrentClip() const { return currentClip; }
    int Restarts() const { return restarts; }

    void PlayAudioKrabStart();
    void PlayAudioKrabStop();
    void PlayAudioKrabMove();
    void PlayAudioKrabRoll(int stateRoll);
    bool IsMoving() const { return _isMove; }

protected:
    void Start() override;
    void Update() override;

private:
    float _timerOneStep = 0;
    bool _isMove = false;
    bool _isStartRolling = false;
    AudioSystem::AudioClipTypeEnum currentClip = AudioSystem::AudioClipTypeEnum::KrabMove;
    int restarts = 0;
};

// The sphere that shows the crab's radius in the local side's colour: growing to its full size while the
// crab walks, pulsing from nothing while it stands.
class GlowSphereController : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> glowSphere;
    float sphereSpeed = 8;
    float glowHeight = 3;
    Engine::Color enemyColor{1, 0.2f, 0.2f, 1};
    Engine::Color friendColor{0.2f, 0.5f, 1, 1};
    static constexpr float _sphereMaxSize = 16;

    void InitSphereColor(bool isFriend);
    void DisableSphere();
    float CurrentSize() const { return _sphereCurrentSize; }
    bool IsShown() const { return glowSphere && glowSphere->ActiveSelf(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnCrabMove(bool moving);
    static Engine::Routine Grow(Engine::Ref<GlowSphereController> self);
    static Engine::Routine Pulse(Engine::Ref<GlowSphereController> self);
    void Apply();

    float _sphereCurrentSize = 0;
    Engine::RoutineHandle _currentSphereMover;
    Engine::Connection moveConnection;
};

// The ship's gangway opens about a second after the battle starts.
class ShipOpenTrail : public Engine::Component {
public:
    Engine::Ref<Engine::Animator> _animator;
    bool IsOpen() const { return _isTrailOpen; }

protected:
    void Start() override;

private:
    static Engine::Routine Open(Engine::Ref<ShipOpenTrail> self);
    float _openDelay = 0;
    bool _isTrailOpen = false;
    Engine::Connection startConnection;
};

// The round's final shot: from the hero camera's last place to the rig's own place, then a slow slide
// back; onto the crab it also zooms in to a field of view of 25.
class KrabCameraMover : public Engine::Component {
public:
    Engine::Ref<Engine::Camera> finalCamera;
    // Seconds of the travel to the rig's place.
    float moveDuration = 2;
    float _cameraMoveBackSpeed = 0.1f;
    static constexpr float _finalFOV = 25;

    void MoveToEnemyBase(const Engine::Vector3& from) { Move(from, false); }
    void MoveToKrab(const Engine::Vector3& from) { Move(from, true); }
    bool IsMoving() const { return moving; }
    bool IsSlidingBack() const { return slidingBack; }
    bool IsZooming() const { return zoom; }

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    void Move(const Engine::Vector3& from, bool zoomIn);
    static Engine::Routine Travel(Engine::Ref<KrabCameraMover> self, Engine::Vector3 from,
                                  Engine::Vector3 to);

    bool moving = false, slidingBack = false, zoom = false;
};

// The crab's wreck: its pieces fly apart when it is first shown.
class KrabDestroyer : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::Rigidbody>> details;
    float explosionForceMin = 500;
    float explosionForceMax = 1800;
    float explosionRadius = 20;
    bool HasBurst() const { return burst; }

protected:
    void OnEnable() override;
    bool WantsFrameCalls() const override { return false; }

private:
    bool burst = false;
};

// The defenders' castle going down when the attackers win: the island's effect, the castle shaken and
// sunk, and a series of explosions around the centre.
class GameOverExplosion : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> CenterExplosions;
    Engine::Ref<Engine::GameObject> IslandDownVFX;
    // The castle shakes and sinks while the series goes off.
    Engine::Ref<UI::TweenPosition> castleObjectShaker;
    Engine::Ref<UI::TweenPosition> castleObjectMover;
    int CountGameOverExplosions = 50;
    float IntervalBetweenExplosions = 0.2f;
    Engine::Vector2 RadiusZone{6, 9};
    float FromAngle = 45, ToAngle = 135;
    Engine::Vector2 HeightZone{-2, 4};
    std::vector<std::string> ExplosionNames{"Explosions/Normal_Small_Explosion",
                                            "Explosions/Normal_Medium_Explosion",
                                            "Explosions/Normal_Large_Explosion"};

    void StartExplosion();
    // Where each explosion of the series went off, in order.
    const std::vector<Engine::Vector3>& Explosions() const { return explosions; }
    bool IsStarted() const { return started; }

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    static Engine::Routine Series(Engine::Ref<GameOverExplosion> self);
    Engine::Vector3 NextPoint(const Engine::Vector3& centre) const;

    std::vector<Engine::Vector3> explosions;
    bool started = false;
};

// The destructible props the castle's fall hits: each gets a hit of 0 damage with weapon 1 from nobody.
class FinalExplosions : public Engine::Component {
public:
    std::vector<Engine::Ref<Heroes::DamageHandler>> destroyingObjects;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Connection explosionConnection;
};

}  // namespace Quornix::Battle
