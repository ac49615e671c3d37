#pragma once
#include "heroes/HealthBar.h"
#include "heroes/HeroSeams.h"
#include "heroes/LifeObjDamageHandler.h"

namespace Quornix::Heroes {

class SkinController;
class DeathController;

// Health looks of a hero.
enum class HealthLevel : std::uint8_t { Dead = 0, Small = 1, Middle = 2, Full = 3 };

// The hero's damage handler: health bar, look by health, newbie reduction, ulta health and the death
// by weapon.
class PlayerDamageHandler : public LifeObjDamageHandler {
public:
    static constexpr int HEALTH_LEVEL = 3;

    void Init() override;
    void DamageInternal(float& damage, int weaponId, const HeroGlobalData& source,
                        std::optional<Engine::Vector3> hitPosition) override;
    void HealRpc(float value) override;
    void DeathInternal(int weaponId, const HeroGlobalData& source) override;
    Engine::Transform* VfxParent() const override;

    void EnableInvulnerable() { damageReduction = DamageMultiply::Invulnerable; }
    void DisableInvulnerable() { damageReduction = isBot ? DamageMultiply::None : NewbieReduction(); }
    void SetHealthBarToEmpty();
    bool IsBot() const { return isBot; }
    bool Initialised() const { return initialised; }

    // By the account level signed in on this device: 0 -> 80 %, 1 -> 50 %, 2 -> 30 %, 3 -> 20 %, else none.
    static DamageMultiply NewbieReduction();
    static DamageMultiply NewbieReductionForLevel(std::optional<int> level);
    // ceil(current / maximum x 3); a zero maximum counts as dead.
    static HealthLevel LevelOf(float current, float maximum);

protected:
    void FirstFrame() override { Init(); }
    // Start runs only for components in the frame loop.
    bool WantsFrameCalls() const override { return true; }
    bool IsPlayerControlledHere() const override { return !isBot && IsOwnedHere(); }

private:
    void UpdateLook();
    void ShowBar(float current, float maximum);
    void OnUltaWork(bool working);

    Engine::Ref<SkinController> skinController;
    Engine::Ref<DeathController> deathController;
    Engine::Ref<HealthBar> healthBar;
    SeamRef<HeroUlta> ultaController;
    float healthBeforeUlta = 0;
    float ultaMaximalHealth = 0;
    bool usesUltaHealth = false;
    bool isBot = false;
    float normalMaximalHealth = 100;
    bool initialised = false;
    Engine::Connection ultaSubscription;
};

}  // namespace Quornix::Heroes
