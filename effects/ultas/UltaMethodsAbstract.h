#pragma once
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "effects/ultas/UltaParameters.h"
#include "heroes/HeroGlobalData.h"
#include "platform/engine/physics/OverlapBuffer.h"
#include "platform/engine/core/LayerMask.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Routine.h"
#include "platform/engine/physics/Collider.h"

namespace Quornix::Engine {
class GameObject;
class Transform;
}  // namespace Quornix::Engine
namespace Quornix::Heroes {
class DamageHandler;
}

namespace Quornix::Effects::Ulta {

class UltaController;

// What the controller changes on the hero while the ulta works; the value of the flag kinds is unread.
enum class UltaSettingsType : std::uint8_t {
    IsAlwaysRun = 0,
    IsHideWeaponDuringUlta = 1,
    IsReplaceSkin = 2,
    IsDefaultWeapon = 3,
    IsChangeWeapon = 4,
};
using UltaSettingValue = std::variant<bool, int, std::string>;
// Kept in insertion order: settings are applied and reverted in it.
using UltaSettings = std::vector<std::pair<UltaSettingsType, UltaSettingValue>>;

class UltaAbstract {
public:
    enum class UltaState : int {
        us0_None = 0,
        us1_Prepare = 1,
        us2_Using = 2,
        us3_UsingEnd = 3,
        us5_StatesComplete = 4,
    };

    explicit UltaAbstract(UltaController& controller) : ultaController(&controller) {}
    virtual ~UltaAbstract() = default;
    UltaAbstract(const UltaAbstract&) = delete;
    UltaAbstract& operator=(const UltaAbstract&) = delete;

    UltaState CurrentUltaState = UltaState::us0_None;
    UltaController& Controller() const { return *ultaController; }

    virtual void StartUltaTransition() = 0;
    virtual void InstantUltaEnd() = 0;
    virtual void UpdateUltaState() = 0;
    virtual void FixedUpdateUltaState() {}

private:
    UltaController* ultaController;
};

struct SphereAttackingParams {
    Engine::Vector3 center{};
    float radius = 0;
    Engine::LayerMask damagedMask;
};
struct BoxAttackingParams {
    Engine::Vector3 center{};
    Engine::Vector3 halfExtents{};
    Engine::LayerMask damagedMask;
};

// The pause after a strike that hit: the next strike is due `delay` seconds later; one that missed is
// tried again on the next frame.
struct StrikePause {
    float _timePassed = 0;
    bool _isAttackSuccess = false;
    // True while the pause lasts (its time runs on); false when the next strike is due.
    bool Waiting(float delay, float deltaTime) {
        if (_isAttackSuccess && _timePassed < delay) {
            _timePassed += deltaTime;
            return true;
        }
        _timePassed = 0;
        _isAttackSuccess = false;
        return false;
    }
};

// The base of every hero's ulta logic: the timed state machine, the parameters, the settings, and the
// shared steps (area searches, owner-only damage, the ulta's own effects, effects shown at the hero).
// The logic runs on every client that shows the hero; what reaches other clients is sent by the owner.
class UltaMethodsAbstract : public UltaAbstract {
public:
    static constexpr float NotCounting = std::numeric_limits<float>::max();

    UltaMethodsAbstract(UltaController& controller, UltaParameters parameters)
        : UltaAbstract(controller), currentParameters(std::move(parameters)) {}

    UltaParameters currentParameters;
    UltaSettings specificUltaSettings;

    void StartUltaTransition() override;
    void InstantUltaEnd() override { DoLogic_us3_UsingEnd(); }
    void UpdateUltaState() override;
    float TimerUltaUsing() const { return _timerUltaUsing; }
    // The team of the hero behind a collider (its object or a parent); none without an identity.
    static std::optional<Heroes::Team> TeamOf(const Engine::Collider& collider);
    // A component of the hero behind a collider: on the collider's object or a parent (a hero's hitbox).
    template <class T>
    static T* OnHeroOf(const Engine::Collider& collider) {
        if (auto* own = collider.GetComponent<T>()) return own;
        return collider.GetComponentInParent<T>();
    }

protected:
    virtual void InternalStartUltaTransition();
    virtual void DoLogic_us0_None() {}
    virtual void DoLogic_us1_Prepare();
    virtual void DoLogic_us3_Using() {}
    virtual void DoLogic_us3_UsingEnd() { CurrentUltaState = UltaState::us5_StatesComplete; }
    virtual void DoLogic_us5_StatesComplete();

    Heroes::HeroGlobalData _teamData() const;
    Engine::GameObject& Hero() const;
    Engine::Transform& HeroTransform() const;
    bool IsMine() const;
    // Owner only: a clone of each of the ulta's effects into the hero's effect handler, in list order.
    void AddTemporary();
    // Every collider in the sphere or box, nearest first; the answer lasts until the ulta's next search.
    std::span<Engine::Collider* const> FindBySphere(const SphereAttackingParams& params) const;
    // At most `results.size()` colliders, nearest first.
    int FindBySphere(const SphereAttackingParams& params, std::span<Engine::Collider*> results) const;
    std::span<Engine::Collider* const> FindByBox(
        const BoxAttackingParams& params, std::optional<Engine::Quaternion> rotation = std::nullopt) const;
    // Damages the enemies among the colliders (sent only by the owner); true when an enemy hero or a
    // mob was among them, alike on every client.
    bool ApplyDamage(std::span<Engine::Collider* const> colliders);
    // Owner only, enemies only.
    void ApplyDamageToTargets(Heroes::DamageHandler& handler, float damage,
                              std::optional<Engine::Vector3> point = std::nullopt);
    bool IsAnyEnemy(std::span<Engine::Collider* const> colliders) const;
    Heroes::Team OwnTeam() const;
    void EnableInvulnerable();
    void DisableInvulnerable();
    // On the global routine host, so that it outlives the hero.
    void StartRoutine(Engine::Routine routine);
    void ShowSpecialVFX(const std::string& path, Engine::Transform* parent);
    void CreateChangeHeroVFX();

private:
    float _timerUltaUsing = NotCounting;
    // The attacks search several times a second while the ulta runs.
    mutable Engine::OverlapBuffer _found;
};

}  // namespace Quornix::Effects::Ulta
