#pragma once
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/rendering/Animator.h"

namespace Quornix::Heroes {

// The interface every skin's animation driver offers; all operations are empty here.
class AbstractAnimationController : public Engine::Component {
public:
    // Raised by the attack animations' event; the weapon system fires on it.
    Engine::Event<> OnStartAttackEvent;
    Engine::Ref<Engine::Animator> animator;

    virtual void SetRun(const Engine::Vector2& /*direction*/) {}
    virtual void StartFlight() {}
    virtual void EndFlight() {}
    virtual void Swim() {}
    virtual void Death(float /*deathType*/) {}
    virtual void SetFear(bool /*value*/) {}
    virtual void StartAttack(bool /*started*/) {}
    virtual void SetEndRound(bool /*victory*/) {}
    virtual void Init(int /*characterId*/, int /*weaponId*/) {}
    virtual void OnEndUlta() {}
    virtual void OnStartUlta() {}

    void StartAttackEvent() { OnStartAttackEvent.Invoke(); }
    bool OnMessage(std::string_view name, const std::any& argument) override;

protected:
    void Awake() override {
        if (!animator) animator.Reset(GetComponent<Engine::Animator>());
    }
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Heroes
