#pragma once
#include "platform/engine/physics/OverlapBuffer.h"
#include "heroes/weapons/WeaponAbstractAction.h"

namespace Quornix::Heroes {

// Generic gun: one ray along the muzzle, which the weapon system turned toward the target.
class BaseGunAction : public WeaponAbstractAction {
public:
    void InitInternal() override;
    void DoMineActionInternal(int targetID) override;

protected:
    Engine::Ref<Engine::Transform> _muzzlePoint;
};

// Shotgun: a box in front of the muzzle; only colliders the muzzle sees are hit.
class ShotGunAction : public WeaponAbstractAction {
public:
    void InitInternal() override;
    void DoMineActionInternal(int targetID) override;

private:
    Engine::Ref<Engine::Transform> _muzzlePoint;
    Engine::OverlapBuffer _inReach;
};

// Launcher: a networked projectile toward the target.
class ProjectileLauncherAction : public WeaponAbstractAction {
public:
    void InitInternal() override;
    void DoMineActionInternal(int targetID) override;

private:
    Engine::Ref<Engine::Transform> _muzzlePoint;
};

}  // namespace Quornix::Heroes
