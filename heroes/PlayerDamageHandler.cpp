/*
 * Runs a hero's health on top of the living-thing handler: Init loads the limits from the
 * character's row, and damage, healing and ulta changes then update the bar, the first two also
 * the look. The base call comes first in the damage, heal and death overrides, because what
 * follows reads the health or flags it leaves. The skin, death, ulta and health bar references may
 * each be empty, so they are tested before use.
 */
#include "heroes/PlayerDamageHandler.h"

#include <cmath>

#include "heroes/BattleHud.h"
#include "heroes/BattleRoster.h"
#include "heroes/DeathController.h"
#include "heroes/PlayerInstantData.h"
#include "heroes/SkinController.h"
#include "platform/engine/core/Random.h"
#include "platform/net/Network.h"

namespace Quornix::Heroes {

DamageMultiply PlayerDamageHandler::NewbieReductionForLevel(std::optional<int> level) {
    if (!level) return DamageMultiply::None;
    switch (*level) {
        case 0:
            return DamageMultiply::Eighty;
        case 1:
            return DamageMultiply::Fifty;
        case 2:
            return DamageMultiply::Thirty;
        case 3:
            return DamageMultiply::Twenty;
        default:
            return DamageMultiply::None;
    }
}

DamageMultiply PlayerDamageHandler::NewbieReduction() {
    return NewbieReductionForLevel(HeroDataSource::Get().AccountLevel());
}

HealthLevel PlayerDamageHandler::LevelOf(float current, float maximum) {
    if (!(maximum > 0) || !(current > 0)) return HealthLevel::Dead;
    const int level = static_cast<int>(std::ceil(current / maximum * HEALTH_LEVEL));
    return static_cast<HealthLevel>(std::clamp(level, 0, HEALTH_LEVEL));
}

// Effects hang on the skin's body point when there is one, otherwise on the hero's root.
Engine::Transform* PlayerDamageHandler::VfxParent() const {
    if (skinController && skinController->FixedBodyPoints() && skinController->FixedBodyPoints()->body)
        return skinController->FixedBodyPoints()->body.Get();
    return transform();
}

void PlayerDamageHandler::Init() {
    LifeObjDamageHandler::Init();
    skinController.Reset(GetComponent<SkinController>());
    deathController.Reset(GetComponent<DeathController>());
    ultaController.Reset(GetComponent<HeroUlta>());
    const auto data = View() ? Heroes::PlayerInstantData::Of(*View()) : std::nullopt;
    isBot = data && data->IsBot();

    const int characterId = skinController ? skinController->SkinID() : 0;
    const int characterLevel = skinController ? skinController->SkinLevel() : 0;
    const auto row = HeroDataSource::Get().Character(characterId, characterLevel);
    healthMaximal = normalMaximalHealth = currentHealth = row.CharacterHP;
    bloodColor = row.bloodColor;
    usesUltaHealth = row.UltimateHP > 0;
    if (usesUltaHealth) ultaMaximalHealth = row.UltimateHP;

    if (!isBot) damageReduction = NewbieReduction();
    // Init is public and also runs from FirstFrame. Connecting only while not yet initialised
    // keeps a repeated call from subscribing again.
    if (ultaController && !initialised)
        ultaSubscription = ultaController->OnUltaWork.Connect([this](bool working) { OnUltaWork(working); });

    if (auto* hud = BattleHud::Current(); hud && View()) {
        auto data = PlayerInstantData::Of(*View());
        healthBar.Reset(hud->HealthBarOf(View()->ViewId(), data ? data->nickname : std::string()));
    }
    if (healthBar) healthBar->SetHealthFactor(1);
    initialised = true;
}

void PlayerDamageHandler::ShowBar(float current, float maximum) {
    if (healthBar) healthBar->SetHealthFactor(maximum > 0 ? current / maximum : 0);
}

void PlayerDamageHandler::UpdateLook() {
    if (skinController) skinController->SetSkinByHealthLevel(LevelOf(currentHealth, healthMaximal));
}

void PlayerDamageHandler::SetHealthBarToEmpty() {
    if (healthBar) healthBar->SetHealthFactor(0);
}

void PlayerDamageHandler::DamageInternal(float& damage, int weaponId, const HeroGlobalData& source,
                                         std::optional<Engine::Vector3> hitPosition) {
    LifeObjDamageHandler::DamageInternal(damage, weaponId, source, hitPosition);
    if (damage == 0) return;
    // A hit without a position keeps the last stored one, which DeathInternal hands to the death
    // controller.
    if (hitPosition) damageSourcePosition = *hitPosition;
    ShowBar(currentHealth, healthMaximal);
    UpdateLook();
    // Only the master client counts assists, so one hit is not counted again by every client that
    // handles it.
    if (Net::Network::Client().IsMasterClient())
        if (auto* mode = Heroes::BattleRoster::Current())
            mode->AssistCounter(source.PlayerID, ownIdentity.PlayerID, damage);
}

void PlayerDamageHandler::HealRpc(float value) {
    LifeObjDamageHandler::HealRpc(value);
    UpdateLook();
    ShowBar(currentHealth, healthMaximal);
}

// Ulta health replaces normal health instead of adding to it. With 60 of 100 and an ulta maximum
// of 300, the hero gets 300 of 300 and a full bar; when the ulta ends it is back at 60 of 100 and
// the bar at 0.6, whatever was lost in between.
void PlayerDamageHandler::OnUltaWork(bool working) {
    if (!usesUltaHealth) return;
    if (working) {
        healthBeforeUlta = currentHealth;
        healthMaximal = currentHealth = ultaMaximalHealth;
        ShowBar(1, 1);
    } else {
        healthMaximal = normalMaximalHealth;
        currentHealth = healthBeforeUlta;
        ShowBar(healthBeforeUlta, normalMaximalHealth);
    }
}

void PlayerDamageHandler::DeathInternal(int weaponId, const HeroGlobalData& source) {
    // The base method has the same check but cannot tell its caller that it stopped, so without
    // this one a second call would replay the look and the death.
    if (alreadyDead) return;
    LifeObjDamageHandler::DeathInternal(weaponId, source);
    const float r = Engine::Random::Value01();
    // A water death leaves the look as it was; the death controller still runs.
    if (weaponId != WATER_DAMAGE && skinController) skinController->SetSkinByHealthLevel(HealthLevel::Dead);
    if (deathController) deathController->DeathByWeapon(weaponId, r < 0.2f, damageSourcePosition);
}

}  // namespace Quornix::Heroes
