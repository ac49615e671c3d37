/*
 * Takes a pooled grave through one cycle: placed, falling, breakable, broken, returned. OnEnable
 * resets the cycle and asks for a landing; the next Update snaps the grave to the ground and
 * starts the fall, whose end sets _canDestroyed, the flag that touches wait for. DestroyGrave
 * swaps the model for the broken effect and starts the timed return, and OnDisable clears the
 * state the next use must not inherit.
 */
#include "battle/props/GraveController.h"

#include "battle/InteractiveObjectRuler.h"
#include "battle/LevelModeControllerAbstract.h"
#include "foundation/audio/AudioController.h"
#include "foundation/pools/LocalObjectPool.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/LayerMask.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/ui/TweenPosition.h"

namespace Quornix::Battle {

void GraveController::Awake() {
    if (!grave) grave.Reset(InteractiveObjectRuler::ChildNamed(*this, graveName));
    if (!brokenEffect) brokenEffect.Reset(InteractiveObjectRuler::ChildNamed(*this, brokenEffectName));
    if (!graveMover && grave && fallDuration > 0) {
        auto* mover = grave->AddComponent<UI::TweenPosition>();
        mover->from = fallFrom;
        // The model's place as built is where the fall ends, so it has to be read before a tween
        // moves the model.
        mover->to = grave->transform()->LocalPosition();
        mover->duration = fallDuration;
        // The fall is part of the battle: it slows down with the game.
        mover->ignoreTimeScale = false;
        graveMover.Reset(mover);
    }
    if (UI::TweenPosition* mover = graveMover.Get())
        _fallEnd = mover->onFinished.Connect([this] { OnStopFalling(); });
}

void GraveController::Start() {
    if (auto* mode = LevelModeControllerAbstract::Instance())
        _roundEnd = mode->OnEndRound.Connect([this] {
            // Only graves standing on the map; the ones asleep in the pool stay as they are.
            if (gameObject()->ActiveInHierarchy()) DestroyGrave();
        });
}

void GraveController::OnEnable() {
    _canDestroyed = false;
    if (Engine::GameObject* model = grave.Get()) model->SetActive(true);
    _placePending = true;
}

void GraveController::Update() {
    if (!_placePending) return;
    _placePending = false;
    Land();
}

void GraveController::Land() {
    Engine::RaycastHit hit;
    // Starting 2 above lets a grave placed slightly under the surface still find it. The ray is
    // 100 long, so it reaches 98 below the grave; with no hit the grave stays where it was put.
    const Engine::Vector3 from = transform()->Position() + Engine::Vector3(0, SnapLift, 0);
    if (Engine::Physics::Raycast(from, Engine::Vec::Down(), hit, SnapDistance,
                                 Engine::LayerMask::GetMask({"Bittable", "Terrain"})))
        transform()->SetPosition(hit.point);
    if (UI::TweenPosition* mover = graveMover.Get()) {
        mover->ResetToBeginning();
        mover->PlayForward();
    } else {
        // With no fall to wait for, the grave is breakable at once.
        OnStopFalling();
    }
}

void GraveController::OnStopFalling() {
    _canDestroyed = true;
}

void GraveController::OnTriggerEnter(Engine::Collider* other) {
    Touch(other);
}

// A hero who walks in while the grave is still falling enters too early to break it; the stay
// calls catch him once it has landed.
void GraveController::OnTriggerStay(Engine::Collider* other) {
    Touch(other);
}

void GraveController::Touch(Engine::Collider* other) {
    if (!other || !_canDestroyed || _destroyed) return;
    Engine::GameObject* toucher = other->gameObject();
    if (toucher->CompareTag("Player") || toucher->CompareTag("Krab")) DestroyGrave();
}

// Does not ask for _canDestroyed, so the round's end also breaks a grave that is still falling.
void GraveController::DestroyGrave() {
    // Breaking twice would start a second return and play the sound again.
    if (_destroyed) return;
    if (Engine::GameObject* effect = brokenEffect.Get()) effect->SetActive(true);
    Engine::Vector3 at = transform()->Position();
    if (Engine::GameObject* model = grave.Get()) {
        at = model->transform()->Position();
        model->SetActive(false);
    }
    if (auto* audio = AudioSystem::AudioController::Instance())
        audio->PlayControllerClipInPoint(AudioSystem::AudioClipTypeEnum::GraveDestroy, at);
    _destroyed = true;
    StartCoroutine(ReturnToPool());
}

Engine::Routine GraveController::ReturnToPool() {
    co_await Engine::WaitForSeconds{ReturnDelay};
    // OnEnable shows the model before Land restarts the fall, so the mover is stopped and rewound
    // here, ready for the next use.
    if (UI::TweenPosition* mover = graveMover.Get()) {
        mover->SetEnabled(false);
        mover->ResetToBeginning();
    }
    Foundation::LocalObjectPool::PushBackObject(gameObject());
}

void GraveController::OnDisable() {
    if (Engine::GameObject* effect = brokenEffect.Get()) effect->SetActive(false);
    _destroyed = false;
    _placePending = false;
}

}  // namespace Quornix::Battle
