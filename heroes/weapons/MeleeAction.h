#pragma once
#include <array>

#include "heroes/weapons/WeaponAbstractAction.h"
#include "platform/engine/physics/Collider.h"

namespace Quornix::Heroes {

// Melee: a box around the target; every enemy in it is hit once.
class MeleeAction : public WeaponAbstractAction {
public:
    static constexpr const char* SLASH = "Slash";
    void InitInternal() override;
    void DoMineActionInternal(int targetID) override;
    void NotMineShoot(int targetID) override;

private:
    void ShowSlash();
    Engine::Ref<Engine::Transform> _myWeaponObject;
    std::array<Engine::Collider*, 10> _colliders{};
};

}  // namespace Quornix::Heroes
