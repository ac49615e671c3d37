#pragma once
#include <array>

#include "heroes/weapons/ElectricArc.h"
#include "heroes/weapons/WeaponAbstractAction.h"

namespace Quornix::Heroes {

// Base of the charge and chain weapons: an arc from the muzzle to the aimed target.
class ElectroArcAction : public WeaponAbstractAction {
public:
    static constexpr const char* ELECTRO_ARC_VFX = "ParticleSystems/Electro/ElectroArc";
    void InitInternal() override;
    void Destroy() override;
    void TargetChanged() override;
    void DoMineActionInternal(int targetID) override { AimArc(targetID); }
    void NotMineShoot(int targetID) override { AimArc(targetID); }
    ElectricArc* Arc() const { return _arc.Get(); }
    bool ArcReady() const;

protected:
    void AimArc(int targetID);
    Engine::Ref<Engine::Transform> _muzzlePoint;
    Engine::Ref<ElectricArc> _arc;
    Engine::Ref<Engine::GameObject> _arcObject;
    bool _targetInAim = false;
    Heroes::PlayerInBattle currentTarget;
};

// The arc jumps on to up to three enemies near the main target.
class ElectroChainAction : public ElectroArcAction {
public:
    static constexpr int SUB_TARGETS_MAX = 3;
    static constexpr const char* ELECTRO_LINE_FOR_SUB_VFX = "ParticleSystems/Electro/ElectroLine";
    enum class JumpingElectroDamageType { Main = 0, Sub = 1 };

    void InitInternal() override;
    void DoMineActionInternal(int targetID) override;
    void NotMineShoot(int targetID) override;
    // The nearest enemies in reach of the main target, nearest first (the earlier in the roster first at
    // one distance); a fixed set, as a shot finds them several times a second.
    struct SubTargets {
        std::array<Heroes::PlayerInBattle, SUB_TARGETS_MAX> found{};
        std::array<float, SUB_TARGETS_MAX> distance{};
        int count = 0;
        const Heroes::PlayerInBattle* begin() const { return found.data(); }
        const Heroes::PlayerInBattle* end() const { return found.data() + count; }
        void Add(float d, const Heroes::PlayerInBattle& p);
    };
    SubTargets FindSubTargets(const Heroes::PlayerInBattle& main) const;

private:
    static void DrawJump(const Engine::Vector3& start, const Engine::Vector3& end);
    float _subTargetsDistance = 0;
};

// A continuous arc whose damage grows the longer it stays on one target.
class ElectroChargeAction : public ElectroArcAction {
public:
    void InitInternal() override;
    void TargetChanged() override;
    void DoMineActionInternal(int targetID) override;
    void NotMineShoot(int targetID) override;
    float CurrentDamage() const { return _currentDamage; }

private:
    void ResetBonus();
    void Recolour();
    float _currenTargetTime = 0;
    float _currentDamage = 0;
    float _startDamage = 0;
};

// A piercing beam that hits every hero on the line to the target.
class ElectroRailGunAction : public WeaponAbstractAction {
public:
    static constexpr const char* ELECTRO_COLLISION_POINT_VFX = "ParticleSystems/Electro/EndElectroVfx";
    static constexpr float VFX_DURATION = 0.2f;
    void InitInternal() override;
    void DoMineActionInternal(int targetID) override { Fire(targetID, true); }
    void NotMineShoot(int targetID) override { Fire(targetID, false); }

private:
    void Fire(int targetID, bool dealDamage);
    Engine::Ref<Engine::Transform> _muzzlePoint;
};

}  // namespace Quornix::Heroes
