/*
 * Plays the sights and sounds around the crab and the end of the round: step sounds, glow sphere,
 * gangway, final camera, wreck, castle explosions and hit props. The components do not call one
 * another; they are set off by events, cues or direct calls from outside. The glow, gangway,
 * camera and castle then run coroutines that do a slice of work and wait. These are static and
 * hold an Engine::Ref to their component, tested again after each wait, so that a destroyed
 * component ends the loop instead of being touched.
 */
#include "battle/escort/EscortFinale.h"

#include "battle/LevelModeControllerAbstract.h"
#include "battle/escort/EscortModeController.h"
#include "battle/escort/KrabController.h"
#include "foundation/audio/AudioController.h"
#include "foundation/pools/LocalObjectPool.h"
#include "heroes/HeroGlobalData.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/core/Time.h"

namespace Quornix::Battle {

namespace {
float FrameTime() {
    return static_cast<float>(Engine::Time::DeltaTime());
}
// Stays silent when no audio controller is living, so the callers need no check of their own.
void PlayAt(AudioSystem::AudioClipTypeEnum kind, const Engine::Vector3& position) {
    if (auto* audio = AudioSystem::AudioController::Instance())
        audio->PlayControllerClipInPoint(kind, position);
}
}  // namespace

// ---- The crab's sounds

void KrabAudioListener::Start() {
    // A source assigned beforehand is kept. With none at all the steps are still timed and
    // counted, but nothing is heard.
    if (!_krabAudioSource) _krabAudioSource.Reset(GetComponent<Engine::AudioSource>());
    if (auto* source = _krabAudioSource.Get()) source->priority = 210;
}

void KrabAudioListener::PlayAudioKrabStart() {
    PlayAt(AudioSystem::AudioClipTypeEnum::KrabStart, transform()->Position());
}

void KrabAudioListener::PlayAudioKrabStop() {
    PlayAt(AudioSystem::AudioClipTypeEnum::KrabEnd, transform()->Position());
    if (auto* source = _krabAudioSource.Get()) source->Stop();
    // Without this Update would restart the source that was just stopped.
    _isMove = false;
}

void KrabAudioListener::PlayAudioKrabMove() {
    _isMove = true;
    // The first step sounds about one step time after setting off, not at once.
    _timerOneStep = 0;
}

void KrabAudioListener::PlayAudioKrabRoll(int stateRoll) {
    Engine::AudioSource* source = _krabAudioSource.Get();
    // Any state but 0 means the walk: the source is stopped and Update starts it again at the 0.4
    // s pace. State 0 plays the roll once; the flag is not cleared here, so a second cue changes
    // nothing.
    if (stateRoll != 0) {
        currentClip = AudioSystem::AudioClipTypeEnum::KrabMove;
        if (source) source->Stop();
        TimeOneStep = ONE_STEP_TIME_ON_WALK;
        return;
    }
    if (_isStartRolling) return;
    _isStartRolling = true;
    currentClip = AudioSystem::AudioClipTypeEnum::KrabRoll;
    if (source) source->Play();
}

void KrabAudioListener::Update() {
    if (!_isMove) return;
    // The frame that finds the timer full plays and adds no time. At 0.03 s a frame and a step of
    // 0.2 s, seven frames bring the timer to 0.21 and the eighth restarts the sound.
    if (_timerOneStep >= TimeOneStep) {
        _timerOneStep = 0;
        ++restarts;
        if (auto* source = _krabAudioSource.Get()) {
            if (source->IsPlaying()) source->Stop();
            source->Play();
        }
    } else {
        _timerOneStep += FrameTime();
    }
}

// ---- The glow sphere

void GlowSphereController::Start() {
    if (KrabController* crab = KrabController::Instance())
        moveConnection = crab->OnCrabMove.Connect([this](bool moving) { OnCrabMove(moving); });
}

void GlowSphereController::OnDestroy() {
    // The handler captures this, so a crab event after the component's end would reach a destroyed
    // object.
    moveConnection.Disconnect();
}

void GlowSphereController::InitSphereColor(bool isFriend) {
    Engine::GameObject* sphere = glowSphere.Get();
    if (!sphere) return;
    // OnCrabMove ignores the crab until this call, because IsShown reads the same active flag.
    sphere->SetActive(true);
    if (auto* renderer = sphere->GetComponent<Engine::Renderer>())
        if (auto material = renderer->GetMaterial())
            material->SetColor("_TintColor", isFriend ? friendColor : enemyColor);
    // A crab that stands pulses until it walks.
    StopCoroutine(_currentSphereMover);
    _currentSphereMover = StartCoroutine(Pulse(Engine::Ref<GlowSphereController>(this)));
}

void GlowSphereController::DisableSphere() {
    StopCoroutine(_currentSphereMover);
    if (Engine::GameObject* sphere = glowSphere.Get()) sphere->SetActive(false);
}

void GlowSphereController::OnCrabMove(bool moving) {
    if (!IsShown()) return;
    // Grow and Pulse write the same size, so the old mover has to stop first; a Pulse left running
    // would keep throwing back the size that Grow builds up. The size itself is kept, and Grow
    // goes on from where Pulse had come.
    StopCoroutine(_currentSphereMover);
    _currentSphereMover = StartCoroutine(moving ? Grow(Engine::Ref<GlowSphereController>(this))
                                                : Pulse(Engine::Ref<GlowSphereController>(this)));
}

void GlowSphereController::Apply() {
    if (Engine::GameObject* sphere = glowSphere.Get())
        sphere->transform()->SetLocalScale({_sphereCurrentSize, glowHeight, _sphereCurrentSize});
}

Engine::Routine GlowSphereController::Grow(Engine::Ref<GlowSphereController> self) {
    while (self) {
        // Twice the pace of Pulse: at sphereSpeed 8 the size gains 16 a second and is full after
        // one second from nothing. The loop then keeps the full size until it is stopped.
        self->_sphereCurrentSize =
            std::min(_sphereMaxSize, self->_sphereCurrentSize + self->sphereSpeed * 2 * FrameTime());
        self->Apply();
        co_await Engine::NextFrame{};
    }
}

Engine::Routine GlowSphereController::Pulse(Engine::Ref<GlowSphereController> self) {
    while (self) {
        self->_sphereCurrentSize += self->sphereSpeed * FrameTime();
        // At speed 8 a sweep from 0 to 16 takes two seconds and then drops straight back to 0,
        // with no shrinking phase.
        if (self->_sphereCurrentSize >= _sphereMaxSize) self->_sphereCurrentSize = 0;
        self->Apply();
        co_await Engine::NextFrame{};
    }
}

// ---- The ship's gangway

void ShipOpenTrail::Start() {
    if (LevelModeControllerAbstract* mode = LevelModeControllerAbstract::Instance())
        startConnection =
            mode->OnStartGame.Connect([this] { StartCoroutine(Open(Engine::Ref<ShipOpenTrail>(this))); });
}

Engine::Routine ShipOpenTrail::Open(Engine::Ref<ShipOpenTrail> self) {
    while (self && !self->_isTrailOpen) {
        self->_openDelay -= FrameTime();
        if (self->_animator) self->_animator->SetTrigger("OpenTrail");
        // The delay starts at 0 and counts down, so passing -1 means a little over one second
        // since the start. Until then the trigger is set again each frame.
        if (self->_openDelay < -1) {
            self->_isTrailOpen = true;
            PlayAt(AudioSystem::AudioClipTypeEnum::LadderOpen, self->transform()->Position());
        }
        co_await Engine::NextFrame{};
    }
    if (self) self->startConnection.Disconnect();
}

// ---- The final shot

void KrabCameraMover::Move(const Engine::Vector3& from, bool zoomIn) {
    Engine::Transform* rig = transform();
    rig->SetParent(nullptr, true);
    // The rig's own place is the goal and must be read before the rig is put at the start point;
    // read afterwards, both ends of the travel would be the same.
    const Engine::Vector3 to = rig->Position();
    rig->SetPosition(from);
    if (finalCamera) finalCamera->gameObject()->SetActive(true);
    zoom = zoomIn;
    moving = true;
    StartCoroutine(Travel(Engine::Ref<KrabCameraMover>(this), from, to));
}

Engine::Routine KrabCameraMover::Travel(Engine::Ref<KrabCameraMover> self, Engine::Vector3 from,
                                        Engine::Vector3 to) {
    float passed = 0;
    while (self && self->moving) {
        passed += FrameTime();
        // A duration of 0 or less gives 1 at once, which avoids the division and ends the travel
        // in its first frame. With 2 s, half a second gives 0.25, a quarter of the way.
        const float f = self->moveDuration > 0 ? std::min(1.0f, passed / self->moveDuration) : 1.0f;
        self->transform()->SetPosition(from + (to - from) * f);
        if (f >= 1) {
            self->moving = false;
            self->slidingBack = true;
        }
        // The zoom takes half a unit a frame and carries on in the second loop if the travel ends
        // first: from 60 down to 25 it needs 70 frames.
        if (self->zoom && self->finalCamera && self->finalCamera->fieldOfView > _finalFOV)
            self->finalCamera->fieldOfView -= 0.5f;
        co_await Engine::NextFrame{};
    }
    // The slide back has no end of its own and lasts until the rig is hidden or destroyed. It
    // moves the camera against its own forward direction, a fixed distance per frame, while the
    // rig stays in place.
    while (self && self->gameObject()->ActiveInHierarchy()) {
        if (Engine::Camera* camera = self->finalCamera.Get()) {
            Engine::Transform* t = camera->transform();
            t->SetLocalPosition(t->LocalPosition() -
                                t->LocalRotation() * Engine::Vec::Forward() * self->_cameraMoveBackSpeed);
            if (self->zoom && camera->fieldOfView > _finalFOV) camera->fieldOfView -= 0.5f;
        }
        co_await Engine::NextFrame{};
    }
}

// ---- The wreck

void KrabDestroyer::OnEnable() {
    // Showing the wreck again must not throw the pieces a second time.
    if (burst) return;
    burst = true;
    for (auto& piece : details)
        if (Engine::Rigidbody* body = piece.Get())
            body->AddExplosionForce(Engine::Random::RangeFloat(explosionForceMin, explosionForceMax),
                                    transform()->Position(), explosionRadius);
}

// ---- The castle

void GameOverExplosion::StartExplosion() {
    // A second call would run another series beside the first and double the explosions.
    if (started) return;
    started = true;
    if (Engine::GameObject* vfx = IslandDownVFX.Get()) vfx->SetActive(true);
    if (UI::TweenPosition* shaker = castleObjectShaker.Get()) shaker->PlayForward();
    if (UI::TweenPosition* mover = castleObjectMover.Get()) mover->PlayForward();
    StartCoroutine(Series(Engine::Ref<GameOverExplosion>(this)));
}

Engine::Vector3 GameOverExplosion::NextPoint(const Engine::Vector3& centre) const {
    // Picks a point on a part of a ring around the vertical axis through the centre. With the
    // default zones, height 1, angle 90 and radius 7 give a point 7 to the side of the centre and
    // 1 above it.
    const float h = Engine::Random::RangeFloat(HeightZone.x, HeightZone.y);
    const float a = Engine::Random::RangeFloat(FromAngle, ToAngle);
    const float r = Engine::Random::RangeFloat(RadiusZone.x, RadiusZone.y);
    const Engine::Vector3 direction = Engine::Quat::AngleAxis(a, Engine::Vec::Up()) * Engine::Vec::Forward();
    return centre + Engine::Vec::Up() * h + direction * r;
}

Engine::Routine GameOverExplosion::Series(Engine::Ref<GameOverExplosion> self) {
    // The centre is read once, so moving it while the series runs does not shift the later
    // explosions.
    const Engine::Vector3 centre =
        self->CenterExplosions ? self->CenterExplosions->Position() : self->transform()->Position();
    // With 50 explosions 0.2 s apart, the last goes off about 9.8 s after the first.
    for (int i = 0; self && i < self->CountGameOverExplosions; ++i) {
        if (!self->ExplosionNames.empty()) {
            // The upper bound passed is the list's size, which is no valid index, so this relies
            // on RangeInt leaving it out.
            const auto& name = self->ExplosionNames[static_cast<std::size_t>(
                Engine::Random::RangeInt(0, static_cast<int>(self->ExplosionNames.size())))];
            const Engine::Vector3 point = self->NextPoint(centre);
            Foundation::LocalObjectPool::GetObjectFromPool(name, point, Engine::Quat::Identity(), -1);
            PlayAt(AudioSystem::AudioClipTypeEnum::CastleExplosion, point);
            self->explosions.push_back(point);
        }
        co_await Engine::WaitForSeconds{self->IntervalBetweenExplosions};
    }
}

// ---- The props the castle's fall hits

void FinalExplosions::Start() {
    // EscortModeController raises this event on entering EndRound if team 2 has won, so a round
    // held by the defenders does not hit the props.
    if (auto* mode = EscortModeController::EscortInstance())
        explosionConnection = mode->OnStartExplosion.Connect([this] {
            for (auto& prop : destroyingObjects)
                if (Heroes::DamageHandler* handler = prop.Get())
                    handler->Damage(0, 1, Heroes::HeroGlobalData{});
        });
}

void FinalExplosions::OnDestroy() {
    // The handler captures this and must not outlive the component.
    explosionConnection.Disconnect();
}

}  // namespace Quornix::Battle
