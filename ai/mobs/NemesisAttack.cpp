#include "ai/mobs/NemesisAttack.h"

#include <glm/glm.hpp>

#include "ai/mobs/BossAnimatorSync.h"
#include "ai/mobs/MobArena.h"
#include "heroes/HeroGlobalDataComponent.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/core/Transform.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkView.h"

namespace Quornix::AI {

void NemesisAttack::Awake() {
    if (!_networkView) _networkView.Reset(GetComponentInParent<Net::NetworkView>());
    if (!_bossAnimatorSync) _bossAnimatorSync.Reset(GetComponentInParent<BossAnimatorSync>());
    if (!_heroGlobalData) _heroGlobalData.Reset(GetComponentInParent<Heroes::HeroGlobalDataComponent>());
}

void NemesisAttack::OnEnable() {
    isReloaded = true;
}

bool NemesisAttack::IsMaster() const {
    return Net::Network::Client().IsMasterClient();
}

void NemesisAttack::Send(const Net::RpcDecl<>& decl) {
    if (Net::NetworkView* view = _networkView.Get()) view->Send(decl, Net::RpcTarget::All);
}

bool NemesisAttack::CharPower(int& power) const {
    MobArena* arena = MobArena::Current();
    if (!arena) {
        Engine::Log::Error("[Mob] " + gameObject()->Name() + ": the boss's attacks need the arena mode");
        return false;
    }
    power = arena->AverageCharPower();
    return true;
}

void NemesisAttack::StartReload() {
    StopReload();
    reloadRoutine = StartCoroutine(Reload());
}

void NemesisAttack::StopReload() {
    if (reloadRoutine) StopCoroutine(reloadRoutine);
    reloadRoutine = {};
}

Engine::Routine NemesisAttack::Reload() {
    isReloaded = false;
    co_await Engine::WaitForSeconds{_reloadTime};
    isReloaded = true;
}

void NemesisAttack::CallEnd() {
    if (!_endAttackAction) return;
    std::function<void()> action = std::move(_endAttackAction);
    _endAttackAction = nullptr;
    action();
}

void NemesisAttack::NeedEvent(const EndAttackAnimationEvent* event) const {
    if (!event)
        Engine::Log::Error("[Mob] " + gameObject()->Name() +
                           " has no attack animation event: the attack stalls");
}

Engine::Quaternion NemesisAttack::YawTowards(const Engine::Vector3& from, const Engine::Vector3& to,
                                             const Engine::Quaternion& current) {
    const Engine::Vector3 flat{to.x - from.x, 0, to.z - from.z};
    if (glm::length(flat) < MinAimDistance) return current;
    return Engine::Quat::LookRotation(flat);
}

Engine::Quaternion NemesisAttack::Lerp(const Engine::Quaternion& a, const Engine::Quaternion& b, float t) {
    t = Engine::Mathf::Clamp01(t);
    // The shorter way round.
    const Engine::Quaternion c = glm::dot(a, b) < 0 ? -b : b;
    const Engine::Quaternion q = a * (1 - t) + c * t;
    const float length = glm::length(q);
    return length > 0 ? q / length : b;
}

Engine::Routine NemesisAttack::TurnTo(Engine::Vector3 point, float time) {
    Engine::Transform* body = transform();
    const Engine::Quaternion start = body->Rotation();
    const Engine::Quaternion aim = YawTowards(body->Position(), point, start);
    float counter = 0;
    while (counter < time) {
        co_await Engine::NextFrame{};
        counter += static_cast<float>(Engine::Time::DeltaTime());
        transform()->SetRotation(Lerp(start, aim, time > 0 ? counter / time : 1));
    }
}

}  // namespace Quornix::AI
