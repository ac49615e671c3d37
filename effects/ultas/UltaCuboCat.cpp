/*
 * Runs one hero's cat form from start to end. The start transition makes the hero invulnerable and
 * stops it running; half a second later a coroutine reverses both, raises the speed and the ground
 * check distance and attaches the smoke. While the form is in use, a timed box check deals damage
 * and kicks the hero upward on a hit. _isUltaStarted records whether the boosts were applied, and
 * the ending relies on it to undo only what was done.
 */
#include "effects/ultas/UltaCuboCat.h"
#include "effects/ultas/CreatureLayer.h"

#include <nlohmann/json.hpp>

#include "effects/ultas/UltaController.h"
#include "foundation/pools/LocalObjectPool.h"
#include "foundation/settings/RuntimeValues.h"
#include "foundation/start/CoroutineTicker.h"
#include "heroes/PlayerLogicRoot.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/rendering/Animator.h"

namespace Quornix::Effects::Ulta {

void UltaCatAnimationController::RegisterComponentTypes(Engine::Resources& resources) {
    resources.RegisterComponentType("UltaCatAnimationController",
                                    [](Engine::GameObject& g, const nlohmann::json&) {
                                        auto* controller = g.AddComponent<UltaCatAnimationController>();
                                        // OnEndUlta fires its trigger through this reference, so
                                        // it is filled as soon as the component is created.
                                        controller->animator.Reset(g.GetOrAddComponent<Engine::Animator>());
                                        return static_cast<Engine::Component*>(controller);
                                    });
}

void UltaCatAnimationController::OnEndUlta() {
    AbstractAnimationController::OnEndUlta();
    if (auto* a = animator.Get()) a->SetTrigger(END_ULTA_TRIGGER);
}

UltaCuboCat::UltaCuboCat(UltaController& controller, UltaParameters parameters)
    : UltaMethodsAbstract(controller, std::move(parameters)) {
    specificUltaSettings = {{UltaSettingsType::IsAlwaysRun, true},
                            {UltaSettingsType::IsHideWeaponDuringUlta, true},
                            {UltaSettingsType::IsReplaceSkin, std::string(BIG_CAT_SKIN)}};
    _attackingParams.damagedMask = WithCreatures(Foundation::RuntimeValues::Layers().BittablePlayer);
}

UltaCuboCat::~UltaCuboCat() {
    // The coroutine runs on the shared ticker and uses this object's members, so it must not
    // outlive the object.
    _onStartUltaRoutine.Stop();
}

void UltaCuboCat::SetCanRun(bool value) {
    if (auto* hero = Controller().GetComponent<Heroes::PlayerLogicRoot>()) hero->SetIsCanRun(value);
}

void UltaCuboCat::InternalStartUltaTransition() {
    AddTemporary();
    EnableInvulnerable();
    // A set handle means the delay is still running; a second start in that time must not lead to
    // a second speed boost.
    if (!_onStartUltaRoutine)
        _onStartUltaRoutine = Foundation::CoroutineTicker::Ensure().StartCoroutine(StartUlta());
    SetCanRun(false);
}

Engine::Routine UltaCuboCat::StartUlta() {
    co_await Engine::WaitForSeconds{StartDelay};
    DisableInvulnerable();
    SetCanRun(true);
    if (auto* hero = Controller().GetComponent<Heroes::PlayerLogicRoot>()) {
        // Only the owner's copy holds the hero's speed: a copy elsewhere would send its own stale value.
        if (IsMine()) hero->SetSpeedFactor(hero->SpeedFactor() * (1 + SPEED_UP));
        hero->SetGroundCheckDistance(3);
    }
    CurrentUltaState = UltaState::us1_Prepare;
    EnableMovingVFX();
    _isUltaStarted = true;
    // An empty handle tells InstantUltaEnd that the delay is over and invulnerability has already
    // been lifted.
    _onStartUltaRoutine = {};
}

void UltaCuboCat::EnableMovingVFX() {
    auto& hero = HeroTransform();
    auto* smoke =
        Foundation::LocalObjectPool::GetObjectFromPool(MOVING_VFX, hero.Position(), hero.Rotation(), 0);
    if (smoke) smoke->transform()->SetParent(&hero, true);
    _moveVFX.Reset(smoke);
}

void UltaCuboCat::DisableMovingVFX() {
    if (auto* smoke = _moveVFX.Get()) Foundation::LocalObjectPool::PushBackObject(smoke);
    _moveVFX.Reset();
}

BoxAttackingParams UltaCuboCat::BiteBox() const {
    BoxAttackingParams box = _attackingParams;
    box.center = HeroTransform().Position() + HeroTransform().Forward() * 0.1f + Engine::Vector3(0, 0.4f, 0);
    // These are half sizes, so the box measures 4 by 3 by 5.76.
    box.halfExtents = {2, 1.5f, 2.88f};
    return box;
}

void UltaCuboCat::DoLogic_us3_Using() {
    _attackDelay = currentParameters.rateOfFire;
    if (pause.Waiting(_attackDelay, static_cast<float>(Engine::Time::DeltaTime()))) return;
    pause._isAttackSuccess = ApplyDamage(FindByBox(BiteBox()));
    if (pause._isAttackSuccess)
        if (auto* body = Controller().GetComponent<Engine::Rigidbody>())
            body->AddForce(Engine::Vector3(0, FORCE_UP_ON_DAMAGE, 0), Engine::ForceMode::Impulse);
}

void UltaCuboCat::DoLogic_us3_UsingEnd() {
    CurrentUltaState = UltaState::us5_StatesComplete;
    // The ulta ended before the delay ran out, so no boost was applied: dividing the speed here
    // would leave the hero slower than it began.
    if (!_isUltaStarted) {
        UltaMethodsAbstract::DoLogic_us5_StatesComplete();
        SetCanRun(true);
        return;
    }
    if (auto* hero = Controller().GetComponent<Heroes::PlayerLogicRoot>()) {
        hero->SetGroundCheckDistance(1);
        if (IsMine()) hero->SetSpeedFactor(hero->SpeedFactor() / (1 + SPEED_UP));
    }
    DisableMovingVFX();
    _isUltaStarted = false;
}

void UltaCuboCat::InstantUltaEnd() {
    // Still in the delay: stop the coroutine, or it would apply the boosts after the end, and lift
    // the invulnerability it would have lifted.
    if (_onStartUltaRoutine) {
        _onStartUltaRoutine.Stop();
        _onStartUltaRoutine = {};
        DisableInvulnerable();
    }
    DoLogic_us3_UsingEnd();
}

}  // namespace Quornix::Effects::Ulta
