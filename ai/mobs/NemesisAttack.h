#pragma once
#include <functional>

#include "backend/records/MobRecords.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"
#include "platform/net/RpcDecl.h"

namespace Quornix::Heroes {
class HeroGlobalDataComponent;
}
namespace Quornix::Net {
class NetworkView;
}

namespace Quornix::AI {

class BossAnimatorSync;
class EndAttackAnimationEvent;

// What the boss's three attacks share: the boss's view, animation sync and identity as damage source,
// a reload time, the brain's end callback and the turn towards a point. Each attack is a component on the
// boss's object; the master starts it, and it reports its end through the callback it was given.
class NemesisAttack : public Engine::Component {
public:
    static constexpr float MinAimDistance = 1e-4f;

    Engine::Ref<Net::NetworkView> _networkView;
    Engine::Ref<BossAnimatorSync> _bossAnimatorSync;
    Engine::Ref<Heroes::HeroGlobalDataComponent> _heroGlobalData;
    float _reloadTime = 0;
    std::function<void()> _endAttackAction;
    bool _isAttacking = false;

    // From the boss's mob record at its set-up; false (with a logged error, the former values kept)
    // outside the arena.
    virtual bool Init(const VantrelLab::Nivorn::Mobs::MobItemModel& record) = 0;
    // Ends the attack on every client and leaves it reloaded.
    virtual void ResetAttack() = 0;
    bool IsReloaded() const { return isReloaded; }

    // The rotation that looks from `from` to `to` about the vertical only; `current` when they stand on one
    // vertical.
    static Engine::Quaternion YawTowards(const Engine::Vector3& from, const Engine::Vector3& to,
                                         const Engine::Quaternion& current);
    // The engine's linear blend of rotations, normalised.
    static Engine::Quaternion Lerp(const Engine::Quaternion& a, const Engine::Quaternion& b, float t);

protected:
    void Awake() override;
    void OnEnable() override;
    bool WantsFrameCalls() const override { return false; }
    bool IsMaster() const;
    // A call of the attack to every client, through the boss's view.
    void Send(const Net::RpcDecl<>& decl);
    // The boss's arena average character power, or none (logged) outside the arena.
    bool CharPower(int& power) const;
    void StartReload();
    void StopReload();
    // Turns the boss towards `point` over `time` seconds, frame by frame.
    Engine::Routine TurnTo(Engine::Vector3 point, float time);
    // The brain's callback, once.
    void CallEnd();
    // Logs a boss with no animation event: its attacks would wait for it for good.
    void NeedEvent(const EndAttackAnimationEvent* event) const;

    bool isReloaded = true;
    Engine::RoutineHandle reloadRoutine;

private:
    Engine::Routine Reload();
};

}  // namespace Quornix::AI
