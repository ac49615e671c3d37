/*
 * Drives the crab along three splines in turn: the roll to the start of its track, the walk along
 * the track, and the flight from the jump pad that ends in the explosion. Once ShowKrab has set
 * _isMoveStarting, Update advances the crab each frame; on the master client it first counts the
 * heroes nearby and passes the verdict to SetKrabMoveSync. Animator states gate the movement, so a
 * new order to walk waits until the animator is in Walk. IsSetOnStart, _isOnJumpPad and _isExplode
 * mark the stages already passed.
 */
#include "battle/escort/KrabController.h"

#include "battle/LevelController.h"
#include "battle/LevelModeControllerAbstract.h"
#include "battle/escort/EscortModeController.h"
#include "battle/escort/GlowSphereController.h"
#include "battle/escort/KrabCameraMover.h"
#include "battle/escort/SplineManager.h"
#include "foundation/audio/AudioController.h"
#include "foundation/decals/MapDecals.h"
#include "foundation/pools/LocalObjectPool.h"
#include "foundation/util/SceneInstance.h"
#include "heroes/PlayerInBattle.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/net/Network.h"

namespace Quornix::Battle {

KrabController* KrabController::Instance() {
    return Foundation::GetInstance<KrabController>();
}

void KrabController::Awake() {
    Foundation::SetInstance(this);
    // Kept as the fixed starting point of the turn on the spot in UpdateKrabMove.
    _startRotation = transform()->LocalRotation();
    _pregameSplineCurrentFactor = 0;
    GameSplineCurrentFactor = 0;
    _jumpSplineCurrentFactor = 0;
    _currentCrabState = CrabState::None;
}

void KrabController::Start() {
    if (SplineManager* splines = SplineManager::Instance()) {
        Engine::Spline* s = nullptr;
        if (splines->GetSpline(SplineType::PrepareKrabMove, s)) _pregameSpline.Reset(s);
        if (splines->GetSpline(SplineType::KrabInGameMove, s)) _gameSpline.Reset(s);
        if (splines->GetSpline(SplineType::KrabFinalMove, s)) _jumppadSpline.Reset(s);
    }
    // A missing spline is only logged here; UpdateKrabMove tests each spline before using it, so
    // that stage does not run.
    if (!_pregameSpline || !_gameSpline || !_jumppadSpline)
        Engine::Log::Error("[Escort] the crab needs its three splines; the scene lacks some");
    _levelMode.Reset(LevelModeControllerAbstract::Instance());
    // Only the escort mode has this event, so under another mode the cast gives null and the speed
    // is left alone.
    if (auto* escort = dynamic_cast<EscortModeController*>(_levelMode.Get()))
        replaceConnection = escort->OnReplaceSpawnPoint.Connect([this] { IncreaseMoveSpeed(); });
}

void KrabController::OnDestroy() {
    // The handler captures this, so the connection has to end with the crab.
    replaceConnection.Disconnect();
    Foundation::ClearInstance(this);
}

void KrabController::ShowKrab() {
    gameObject()->SetActive(true);
    _isMoveStarting = true;
}

void KrabController::HideKrab() {
    gameObject()->SetActive(false);
    // With this flag down Update returns at once, so both the counting and the movement stop.
    _isMoveStarting = false;
}

void KrabController::GateClawHit() {
    if (_krabAnimator) _krabAnimator->SetTrigger("Gate_Claw_Hit");
    _isGatesBroken = true;
}

void KrabController::ShowFinalCamera(const Engine::Vector3& from, int winnerTeam) {
    KrabCameraMover* mover = _krabCameraMover.Get();
    if (!mover) return;
    // When team 2 wins the shot goes to the enemy base without zoom; any other winner gets the
    // zoom onto the crab.
    if (winnerTeam == 2)
        mover->MoveToEnemyBase(from);
    else
        mover->MoveToKrab(from);
}

bool KrabController::WithinRadius(const Engine::Vector3& crab, const Engine::Vector3& hero) {
    // Both sides are squared, which saves a square root; the limit must stay a squared distance. A
    // hero exactly on the edge counts as inside.
    return Engine::Vec::SqrMagnitude(hero - crab) <= kRadiusSquared;
}

bool KrabController::PlayerInKrabRadius(const Heroes::PlayerInBattle& player) const {
    const Engine::Transform* root = player.transform.Get();
    return root && WithinRadius(transform()->Position(), root->Position());
}

bool KrabController::AnimatorIn(std::string_view state) const {
    return _krabAnimator && _krabAnimator->IsInState(state);
}

void KrabController::Update() {
    if (!_isMoveStarting) return;
    // Only the master client decides whether the crab walks. It does so before the movement, so
    // its verdict can take effect in the same frame.
    if (Net::Network::Client().IsMasterClient()) CountingPlayers();
    UpdateKrabMove(static_cast<float>(Engine::Time::DeltaTime()));
}

void KrabController::CountingPlayers() {
    _teamOneNearCrab = 0;
    _teamTwoNearCrab = 0;
    CountTeammatesAround();
    // Team two needs at least one hero near and no fewer than team one: 1 against 0 and 2 against
    // 2 walk, while 1 against 2 and 0 against 0 stop.
    const bool moving = _teamTwoNearCrab >= 1 && _teamTwoNearCrab >= _teamOneNearCrab;
    SetKrabMoveSync(GameSplineCurrentFactor, moving);
}

void KrabController::CountTeammatesAround() {
    if (!_levelMode) return;
    for (const Heroes::PlayerInBattle& player : _levelMode->GetPlayers()) {
        // A destroyed hero whose entry stays is passed over, so those after it still count.
        if (!player.transform) continue;
        if (!PlayerInKrabRadius(player)) continue;
        if (player.team == Heroes::Team::TeamOne)
            ++_teamOneNearCrab;
        else
            ++_teamTwoNearCrab;
    }
}

void KrabController::SetIsMove(bool value) {
    _currentCrabState = value ? CrabState::Walk : CrabState::Stop;
    if (value != _isMove) {
        Engine::Log::Info(value ? "[Escort] the crab walks" : "[Escort] the crab stops");
        // Raised only on a change, though this method may run every frame; the glow sphere would
        // otherwise restart its routine each time. _isMove still holds the old value while the
        // handlers run.
        OnCrabMove.Invoke(value);
    }
    _isMove = value;
}

void KrabController::SetKrabMoveSync(float progress, bool moving) {
    _splineFactorSync = progress;
    _isCrabMoveSync = moving;
    // An order that differs from the current state only prepares the change; SetIsMove completes
    // it once the animator allows.
    if (moving && _currentCrabState != CrabState::Walk) _currentCrabState = CrabState::PrepareToWalk;
    if (!moving && _currentCrabState != CrabState::Stop) _currentCrabState = CrabState::PrepareToStop;
    GameSplineCurrentFactor = progress;
    if (!_krabAnimator) return;
    _krabAnimator->SetBool("Moving", moving);
    // In Walk the order takes effect at once, a stop included. In other states _isMove keeps its
    // value until a later call finds Walk or UpdateKrabMove finds Inactive.
    if (_krabAnimator->IsInState("Walk")) SetIsMove(moving);
}

// Advances whichever stage is due by dt seconds. The stages are tested in order, so one call can
// finish the track, step onto the pad and begin the flight.
void KrabController::UpdateKrabMove(float dt) {
    Engine::Transform* self = transform();
    if (AnimatorIn("Inactive")) SetIsMove(false);
    if (!IsSetOnStart && IsPermissionStart && _pregameSpline) {
        if (_krabAnimator) _krabAnimator->SetTrigger("RotateOnSpot");
        if (AnimatorIn("RotateOnSpot")) {
            _onSpotRotation += dt;
            Engine::Transform* a = _pregameSpline->ControlPoint(0);
            Engine::Transform* b = _pregameSpline->ControlPoint(1);
            if (a && b) {
                const Engine::Vector3 direction = b->Position() - a->Position();
                const Engine::Quaternion look = Engine::Quat::LookRotation(direction);
                // Half the seconds spent turning is the share of the turn, so it is half done
                // after 1 s and complete after 2 s.
                self->SetRotation(
                    Engine::Quat::Slerp(_startRotation, look, std::min(1.0f, _onSpotRotation * 0.5f)));
                // The last 5 degrees are not waited for: a turn of 90 degrees asks for the roll
                // once 85 are done, after about 1.9 s.
                if (Engine::Quat::Angle(self->Rotation(), look) <= 5)
                    _krabAnimator->SetTrigger("PrepareToRoll");
            }
        }
        if (AnimatorIn("Roll")) {
            const float length = _pregameSpline->Length();
            // length / PregameSpeed is the time for the whole spline, so dt over it is this
            // frame's share: length 20 at speed 2 takes 10 s, and a frame of 0.1 s adds 0.01. A
            // spline without length counts as finished at once.
            _pregameSplineCurrentFactor = std::min(
                1.0f, _pregameSplineCurrentFactor + (length > 0 ? dt / (length / PregameSpeed) : 1.0f));
            self->SetPositionAndRotation(_pregameSpline->GetPoint(_pregameSplineCurrentFactor),
                                         _pregameSpline->GetRotation(_pregameSplineCurrentFactor));
            if (_pregameSplineCurrentFactor >= 1) {
                // RotateOnSpot is set again every frame of this stage, so both triggers are
                // cleared to keep a pending one from restarting the turn.
                _krabAnimator->ResetTrigger("RotateOnSpot");
                _krabAnimator->ResetTrigger("PrepareToRoll");
                _krabAnimator->SetTrigger("StopRolling");
                IsSetOnStart = true;
                InitKrabSphereColor();
                Engine::Log::Info("[Escort] the crab stands at the start of its track");
            }
        }
    }
    if (_isMove && IsSetOnStart && !_isOnJumpPad && _gameSpline) {
        _isEscortUI = true;
        // The crab holds its place during a claw hit, while _isEscortUI stays on.
        if (!AnimatorIn("Claw_Hit")) {
            const float length = _gameSpline->Length();
            GameSplineCurrentFactor =
                std::min(1.0f, GameSplineCurrentFactor + (length > 0 ? dt / (length / GameSpeed) : 1.0f));
            self->SetPosition(_gameSpline->GetPoint(GameSplineCurrentFactor));
            // The position follows the track exactly but the rotation eases after it: a frame of
            // 0.02 s closes 2% of the angle still left, which softens the bends.
            self->SetRotation(Engine::Quat::Slerp(
                self->Rotation(), _gameSpline->GetRotation(GameSplineCurrentFactor), std::min(1.0f, dt)));
        }
    } else {
        _isEscortUI = false;
    }
    // The flag is set inside OnJumpPad, so the pad is entered once and the walk above ends.
    if (GameSplineCurrentFactor >= 1 && !_isOnJumpPad) OnJumpPad();
    if (_isOnJumpPad && _jumppadSpline && !_isExplode) {
        const float j = _jumpSplineCurrentFactor;
        // Slows the flight towards its middle: the factor is 1 at either end, 0.85 at a quarter of
        // the way and 0.7 at half.
        const float speed = JumpSpeed * (1 + (0.5f - std::abs(0.5f - j)) * -2 * 0.3f);
        const float length = _jumppadSpline->Length();
        // A speed of 0 would divide by zero below, so the crab then stays where it is on the
        // spline.
        if (speed > 0)
            _jumpSplineCurrentFactor = std::min(1.0f, j + (length > 0 ? dt / (length / speed) : 1.0f));
        self->SetPositionAndRotation(_jumppadSpline->GetPoint(_jumpSplineCurrentFactor),
                                     _jumppadSpline->GetRotation(_jumpSplineCurrentFactor));
        if (_jumpSplineCurrentFactor >= 1 && !_isExplode) {
            _isExplode = true;
            KrabExplode(0);
        }
    }
}

void KrabController::OnJumpPad() {
    Engine::Log::Info("[Escort] the crab is on the jump pad");
    OnCrabOnJumpPad.Invoke();
    _isOnJumpPad = true;
    if (_krabAnimator) _krabAnimator->SetBool("OnJumpPad", true);
    if (KrabGlowSphere) KrabGlowSphere->DisableSphere();
}

void KrabController::InitKrabSphereColor() {
    // Players of team two, whose heroes make the crab walk, see the friend colour; the others see
    // the enemy colour.
    if (KrabGlowSphere)
        KrabGlowSphere->InitSphereColor(LevelController::LocalPlayerTeam() == Heroes::Team::TeamTwo);
}

void KrabController::KrabExplode(float delay) {
    _isExplode = true;
    // The routine runs on the level's root: the crab's own object goes inactive at its end.
    StartCoroutine(ExplodeAfter(Engine::Ref<KrabController>(this), delay));
}

Engine::Routine KrabController::ExplodeAfter(Engine::Ref<KrabController> self, float delay) {
    // Taken before the wait, so the effects appear where the crab was when the explosion was
    // ordered.
    const Engine::Vector3 position = self->transform()->Position();
    // Zero speeds keep the crab from travelling on along the track or the pad during the delay.
    self->GameSpeed = 0;
    self->JumpSpeed = 0;
    if (self->KrabGlowSphere) self->KrabGlowSphere->DisableSphere();
    if (self->_krabAnimator) self->_krabAnimator->SetTrigger("Explode");
    co_await Engine::WaitForSeconds{delay};
    // The crab may have been destroyed during the wait.
    if (!self) co_return;
    self->PlayExplodeSVFX(position);
    self->_isExploded = true;
    Engine::Log::Info("[Escort] the crab explodes");
    self->OnCrabExplode.Invoke();
    // Tested again because a handler of the event may destroy the crab. Going inactive comes last,
    // after the effects and the event.
    if (self) self->gameObject()->SetActive(false);
}

void KrabController::PlayExplodeSVFX(const Engine::Vector3& position) {
    Foundation::LocalObjectPool::GetObjectFromPool(CRAB_EXPLOSION_VFX, position, Engine::Quat::Identity(),
                                                   -1);
    if (auto* audio = AudioSystem::AudioController::Instance())
        audio->PlayControllerClipInPoint(AudioSystem::AudioClipTypeEnum::CastleExplosion, position);
    Engine::RaycastHit hit;
    // Looks straight down for the ground and marks the blast on its decals, at the hit's second
    // texture coordinate; ground without MapDecals gets no mark.
    if (Engine::Physics::Raycast(position, -Engine::Vec::Up(), hit) && hit.collider)
        if (auto* decals = hit.collider->GetComponent<Foundation::MapDecals>())
            decals->SetBoom(hit.textureCoord2);
    if (Engine::GameObject* wreck = _destroyedKrab.Get()) {
        // Detached first with its place in the world kept, so the wreck stays visible when the
        // crab's own object goes inactive.
        wreck->transform()->SetParent(nullptr, true);
        wreck->SetActive(true);
    }
}

// Turns the Moving flag that SetKrabMoveSync sets into the Walk or Inactive state. Those states
// are what let the crab start and stop, and any other state, such as Roll or Claw_Hit, is left to
// play on.
void KrabAnimationFlags::Update() {
    Engine::Animator* a = animator.Get();
    if (!a) return;
    const bool moving = a->GetBool("Moving");
    if (moving && a->IsInState("Inactive"))
        a->Play("Walk");
    else if (!moving && a->IsInState("Walk"))
        a->Play("Inactive");
}

}  // namespace Quornix::Battle
