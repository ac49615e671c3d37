/*
 * Turns the boss towards a point, works out a ballistic throw and spawns rockets as networked
 * scene objects. StartAttack arms the animation event and starts Aim, which stores the throw in
 * rocketDirection, rocketForward and rocketUp; the event then starts EndRocketAttackCoroutine,
 * which launches and leaves the callback and reload to EndLaunch. A rocket sees these fields
 * through rocketData alone, so they must be set before RefreshRocketData packs them.
 */
#include "ai/mobs/NemesisRocketAttack.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "ai/mobs/BossAnimatorSync.h"
#include "ai/mobs/MobMeleeWeaponLogic.h"
#include "heroes/HeroGlobalDataComponent.h"
#include "heroes/explosions/Explosion.h"
#include "heroes/weapons/Interim.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/physics/Physics.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkView.h"

namespace Quornix::AI {

void NemesisRocketAttack::Awake() {
    NemesisAttack::Awake();
    if (!_endAttackEvent) _endAttackEvent.Reset(GetComponentInChildren<EndAttackAnimationEvent>(true));
}

void NemesisRocketAttack::OnEnable() {
    NemesisAttack::OnEnable();
    RefreshRocketData();
}

// damageMax is the record's factor times the character's power: 1.5 at power 40 gives 60. Without
// a power it returns false and the previous numbers stay.
bool NemesisRocketAttack::Init(const VantrelLab::Nivorn::Mobs::MobItemModel& record) {
    int power = 0;
    if (!CharPower(power)) return false;
    damageMax = record.DamageSkill3 * static_cast<float>(power);
    damageRadius = record.Radius3;
    _reloadTime = record.ReloadTime3;
    RefreshRocketData();
    return true;
}

// Entries are packed by position, so their order must match the payload's declaration. A missing
// identity goes out as default data, a missing view as id 0.
void NemesisRocketAttack::RefreshRocketData() {
    const Heroes::HeroGlobalDataComponent* identity = _heroGlobalData.Get();
    const Net::NetworkView* view = _networkView.Get();
    rocketData = Heroes::BossRocketPayload::Decl.Write(
        static_cast<std::uint8_t>(Heroes::GrenadeActivateTypes::Contact), explosionForce, damageRadius,
        damageMax, 1.0f, identity ? identity->Data() : Heroes::HeroGlobalData{},
        static_cast<std::int32_t>(ROCKET_WEAPON_ID), rocketDirection,
        static_cast<std::int32_t>(view ? view->ViewId() : 0), Heroes::BossRocketPayload::NoAutoAim, 1,
        rocketForward, rocketUp);
}

Engine::Vector2 NemesisRocketAttack::CalculateRocketFlyForce(float d) {
    const float g = std::abs(Engine::Physics::Gravity().y);
    const float v = std::sqrt(g * std::max(d, 0.0f) / 0.8660254f);
    return {v * 0.49999997f, v * 0.86602545f};
}

void NemesisRocketAttack::StartAttack(const Engine::Vector3& target, std::function<void()> endAttackAction) {
    NeedEvent(_endAttackEvent.Get());
    _endAttackAction = std::move(endAttackAction);
    _isAttacking = true;
    // The action holds a Ref and looks the attack up when it fires, so an attack destroyed
    // meanwhile is skipped.
    if (EndAttackAnimationEvent* event = _endAttackEvent.Get())
        event->SetEndAttackAction([self = Engine::Ref<NemesisRocketAttack>(this)] {
            NemesisRocketAttack* attack = self.Get();
            if (!attack) return;
            // The clip's event launches once.
            if (EndAttackAnimationEvent* own = attack->_endAttackEvent.Get())
                own->SetEndAttackAction(nullptr);
            attack->StartCoroutine(attack->EndRocketAttackCoroutine());
        });
    StartCoroutine(Aim(target));
}

Engine::Routine NemesisRocketAttack::Aim(Engine::Vector3 target) {
    co_await TurnTo(target, TurnTime);
    if (BossAnimatorSync* anim = _bossAnimatorSync.Get()) {
        anim->RPC_StartRangeAttack();
        anim->RPC_EndMove();
    }
    // Measured after the turn; a target 12 units away leaves a throw of 10.
    const float d = std::max(glm::length(target - transform()->Position()) - LaunchOffset, 0.0f);
    const Engine::Vector2 launch = CalculateRocketFlyForce(d);
    rocketDirection = transform()->Forward();
    rocketForward = launch.x;
    rocketUp = launch.y;
    RefreshRocketData();
}

bool NemesisRocketAttack::LaunchRocket(std::size_t point) {
    Engine::GameObject* from = point < _rocketRespawn.size() ? _rocketRespawn[point].Get() : nullptr;
    if (!from) {
        Engine::Log::Error("[Mob] " + gameObject()->Name() + " has no rocket launch point " +
                           std::to_string(point));
        return false;
    }
    RefreshRocketData();
    const Engine::Transform* at = from->transform();
    // A room object, so a rocket in flight outlives the master that fired it.
    if (!Net::Network::Get().InstantiateSceneObject(_rocketTemplateName, at->Position(), at->Rotation(), 0,
                                                    rocketData)) {
        Engine::Log::Error("[Mob] the rocket '" + _rocketTemplateName + "' could not be made");
        return false;
    }
    ++launched;
    return true;
}

Engine::Routine NemesisRocketAttack::EndRocketAttackCoroutine() {
    // The result is ignored: after a failed launch EndLaunch must still run, or the brain's
    // callback would not come.
    LaunchRocket(0);
    co_await EndLaunch();
}

Engine::Routine NemesisRocketAttack::EndLaunch() {
    if (BossAnimatorSync* anim = _bossAnimatorSync.Get()) anim->RPC_EndRangeAttack();
    co_await Engine::WaitForSeconds{EndDelay};
    // Cleared ahead of CallEnd so that the callback finds the attack over.
    _isAttacking = false;
    CallEnd();
    StartReload();
}

void NemesisRocketAttack::ResetAttack() {
    // An aim or launch of this client ends without its callback.
    StopAllCoroutines();
    reloadRoutine = {};
    // The running attack looks up the same event type, so a reset while idle leaves alone an
    // action that may be the other attack's.
    if (EndAttackAnimationEvent* event = _endAttackEvent.Get(); event && _isAttacking)
        event->SetEndAttackAction(nullptr);
    _isAttacking = false;
    _endAttackAction = nullptr;
    // Stopping the coroutines also stops a pending reload, so readiness is restored by hand.
    isReloaded = true;
    if (BossAnimatorSync* anim = _bossAnimatorSync.Get()) {
        if (IsMaster())
            anim->RPC_EndRangeAttack();
        else
            anim->EndRangeAttack();
    }
}

// Rockets leave at about 0, 0.05, 0.1 and 0.15 s with the one throw Aim stored, and EndLaunch
// follows at about 0.2 s. A missing launch point costs its own rocket, not the volley.
Engine::Routine NemesisFourRocketAttack::EndRocketAttackCoroutine() {
    for (std::size_t point = 0; point < Rockets; ++point) {
        LaunchRocket(point);
        co_await Engine::WaitForSeconds{BetweenRockets};
    }
    co_await EndLaunch();
}

}  // namespace Quornix::AI
