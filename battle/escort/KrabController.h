#pragma once
#include <string_view>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"
#include "platform/engine/core/Spline.h"
#include "platform/engine/rendering/Animator.h"

namespace Quornix::Heroes {
struct PlayerInBattle;
}

namespace Quornix::Battle {

class GlowSphereController;
class KrabCameraMover;
class LevelModeControllerAbstract;

// The escort payload, a giant crab: a roll from its resting place to the track once the battle starts,
// then the track, walked only while the attackers hold it (the master decides, the others follow the
// mode's stream), and a final jump from the jump pad into the castle, where it explodes.
class KrabController : public Engine::Component {
public:
    enum class CrabState { None = 0, PrepareToWalk = 1, Walk = 2, PrepareToStop = 3, Stop = 4 };

    static constexpr float CRAB_ACTIVE_RADIUS = 6.5f;
    static constexpr float INCREASE_MOVE_SPEED_PERCENT = 1;
    static constexpr std::string_view CRAB_EXPLOSION_VFX = "Explosions/Krab_Big_Explosion";

    static KrabController* Instance();

    Engine::Ref<GlowSphereController> KrabGlowSphere;
    Engine::Ref<Engine::Animator> _krabAnimator;
    Engine::Ref<KrabCameraMover> _krabCameraMover;
    Engine::Ref<Engine::GameObject> _destroyedKrab;

    Engine::Event<> OnCrabExplode;
    Engine::Event<> OnCrabOnJumpPad;
    Engine::Event<bool> OnCrabMove;

    float GameSplineCurrentFactor = 0;
    float PregameSpeed = 9;
    float GameSpeed = 0.15f;
    float JumpSpeed = 1;
    bool IsSetOnStart = false;
    bool IsPermissionStart = false;

    bool IsMoveStarting() const { return _isMoveStarting; }
    bool IsMove() const { return _isMove; }
    void SetIsMove(bool value);
    bool IsGatesBroken() const { return _isGatesBroken; }
    CrabState CurrentCrabState() const { return _currentCrabState; }
    bool IsEscortUI() const { return _isEscortUI; }
    bool IsOnJumpPad() const { return _isOnJumpPad; }
    bool IsExploded() const { return _isExploded; }
    float JumpFactor() const { return _jumpSplineCurrentFactor; }
    // The heroes of each side within the radius at the last count (master client).
    int TeamOneNearCrab() const { return _teamOneNearCrab; }
    int TeamTwoNearCrab() const { return _teamTwoNearCrab; }

    void ShowKrab();
    void HideKrab();
    void GateClawHit();
    void ShowFinalCamera(const Engine::Vector3& from, int winnerTeam);
    void KrabExplode(float delay);
    void Explode() { KrabExplode(1.2f); }
    void ExplodeWithoutAnimation() { KrabExplode(0); }
    void StartMove() { SetKrabMoveSync(GameSplineCurrentFactor, true); }
    void EndMove() { SetKrabMoveSync(GameSplineCurrentFactor, false); }
    // The crab's part of the mode's stream: its progress and its moving flag.
    void SetKrabMoveSync(float progress, bool moving);
    float SyncedFactor() const { return _splineFactorSync; }
    bool SyncedMove() const { return _isCrabMoveSync; }
    // The second stage: the track speed rises by one per cent.
    void IncreaseMoveSpeed() { GameSpeed *= 1 + INCREASE_MOVE_SPEED_PERCENT / 100; }
    // Whether the hero's root lies within the radius (squared distances, the edge counts).
    bool PlayerInKrabRadius(const Heroes::PlayerInBattle& player) const;
    static bool WithinRadius(const Engine::Vector3& crab, const Engine::Vector3& hero);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void CountingPlayers();
    void CountTeammatesAround();
    void UpdateKrabMove(float dt);
    void OnJumpPad();
    void InitKrabSphereColor();
    void PlayExplodeSVFX(const Engine::Vector3& position);
    bool AnimatorIn(std::string_view state) const;
    static Engine::Routine ExplodeAfter(Engine::Ref<KrabController> self, float delay);

    static constexpr float kRadiusSquared = CRAB_ACTIVE_RADIUS * CRAB_ACTIVE_RADIUS;

    Engine::Ref<LevelModeControllerAbstract> _levelMode;
    Engine::Ref<Engine::Spline> _pregameSpline, _gameSpline, _jumppadSpline;
    Engine::Connection replaceConnection;
    Engine::Quaternion _startRotation = Engine::Quat::Identity();
    CrabState _currentCrabState = CrabState::None;
    float _pregameSplineCurrentFactor = 0;
    float _jumpSplineCurrentFactor = 0;
    float _onSpotRotation = 0;
    float _splineFactorSync = 0;
    int _teamTwoNearCrab = 0, _teamOneNearCrab = 0;
    bool _isCrabMoveSync = false;
    bool _isGatesBroken = false;
    bool _isMoveStarting = false;
    bool _isMove = false;
    bool _isEscortUI = false;
    bool _isOnJumpPad = false;
    bool _isExplode = false;
    bool _isExploded = false;
};

// The crab's animation graph as the map sets it: the "Moving" flag leads from standing to walking and
// back (the headless animator moves between states on triggers only).
class KrabAnimationFlags : public Engine::Component {
public:
    Engine::Ref<Engine::Animator> animator;

protected:
    void Update() override;
};

}  // namespace Quornix::Battle
