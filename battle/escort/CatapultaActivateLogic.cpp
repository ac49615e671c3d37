/*
 * Runs a launch pad as one timed routine: a tagged collider enters, the pad marks itself busy and
 * keeps the body, then plays the effects, pushes and rests. _catapultaInProcess and
 * _otherRigidbody belong to that single run and are cleared at its end or when the pad is
 * disabled.
 */
#include "battle/escort/CatapultaActivateLogic.h"

#include "foundation/audio/AudioController.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/rendering/Animator.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Battle::Escort {

namespace {
// A body without a network view is a local one, pushed where it lives.
bool OwnedHere(const Engine::Rigidbody& body) {
    const auto* view = body.GetComponentInParent<Net::NetworkView>();
    return !view || view->IsMine();
}
}  // namespace

void CatapultaActivateLogic::Awake() {
    if (!CatapultaAnimator) CatapultaAnimator.Reset(GetComponentInParent<Engine::Animator>());
}

void CatapultaActivateLogic::SetActive(bool active) {
    gameObject()->SetActive(active);
}

// Without this reset the busy flag would stay set after an interrupted launch, and the pad would
// ignore heroes once switched on again.
void CatapultaActivateLogic::OnDisable() {
    // Switching the pad off ends a launch under way with its routine.
    _catapultaInProcess = false;
    _otherRigidbody.Reset();
}

bool CatapultaActivateLogic::IsItPlayer(const Engine::Collider* other) const {
    return other && other->gameObject()->CompareTag(tagForActivate);
}

void CatapultaActivateLogic::OnTriggerEnter(Engine::Collider* other) {
    // A hero arriving during a launch is ignored, not queued.
    if (!IsItPlayer(other) || _catapultaInProcess) return;
    _catapultaInProcess = true;
    _otherRigidbody.Reset(other->AttachedRigidbody());
    StartCoroutine(ActivateCatapultaWithDelay(Engine::Random::RangeFloat(MinTime, MaxTime)));
}

void CatapultaActivateLogic::Activate() {
    if (Engine::Animator* animator = CatapultaAnimator.Get()) animator->SetTrigger(ActivateTrigger);
    if (auto* audio = AudioSystem::AudioController::Instance())
        audio->PlayAudioClipNamesInPoint(AudioSystem::AudioClipTypeEnum::CatapultAction, audio->EscortClips(),
                                         transform()->Position(),
                                         AudioSystem::AudioController::DefaultAudioParams);
}

// With the default times the wait is 0.1 to 0.5 s, the push follows 0.1 s later and the rest takes
// 1 s, so the pad is busy for about 1.2 to 1.6 s.
Engine::Routine CatapultaActivateLogic::ActivateCatapultaWithDelay(float delay) {
    co_await Engine::WaitForSeconds{delay};
    Activate();
    co_await Engine::WaitForSeconds{PushDelay};
    // Checked only now, since the body may have been missing from the start or gone during the
    // waits.
    if (Engine::Rigidbody* body = _otherRigidbody.Get(); body && OwnedHere(*body))
        body->AddForce({0, Impulse, 0}, Engine::ForceMode::Impulse);
    co_await Engine::WaitForSeconds{RestTime};
    _catapultaInProcess = false;
    _otherRigidbody.Reset();
}

}  // namespace Quornix::Battle::Escort
