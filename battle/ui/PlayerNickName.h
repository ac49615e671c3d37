#pragma once
#include <cstdint>
#include <optional>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Math.h"

namespace Quornix::Battle {

// On every hero: registers the hero's overhead panel, coloured for the local player's own hero, its
// teammates (bots included) or the enemy, and removes it when the hero goes or a round is won.
class PlayerNickName : public Engine::Component {
public:
    std::optional<std::int32_t> Id() const { return _id; }

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return false; }

private:
    void Delete();
    std::optional<std::int32_t> _id;
    Engine::Connection roundWon;
};

// A label that follows a target over the world; it goes when the target goes.
class NicknameLabelController : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> TargetTransform;
    Engine::Vector3 offset{0, 2, 0};

protected:
    void LateUpdate() override;
};

}  // namespace Quornix::Battle
