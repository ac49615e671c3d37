/*
 * Adds the visible side of a hit to the base damage handling: an effect or push chosen by the
 * weapon's row, and a damage number on the screens it concerns. The base handler runs first and
 * can change the damage through the reference, so the later steps use the value it leaves. Once
 * alreadyDead is set, further hits are zeroed and further deaths ignored.
 */
#include "heroes/LifeObjDamageHandler.h"

#include <algorithm>

#include "foundation/pools/LocalObjectPool.h"
#include "foundation/settings/RuntimeValues.h"
#include "heroes/BattleHud.h"
#include "heroes/BloodVFX.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/net/Network.h"

namespace Quornix::Heroes {

void LifeObjDamageHandler::Init() {
    DamageHandler::Init();
    body.Reset(GetComponent<Engine::Rigidbody>());
}

void LifeObjDamageHandler::DamageInternal(float& damage, int weaponId, const HeroGlobalData& source,
                                          std::optional<Engine::Vector3> hitPosition) {
    if (alreadyDead) {
        damage = 0;
        return;
    }
    DamageHandler::DamageInternal(damage, weaponId, source, hitPosition);
    // Water damage still goes through the base handler but shows neither an effect nor a number.
    if (damage == 0 || weaponId == WATER_DAMAGE) return;
    ShowVisualDamageByWeapon(weaponId, hitPosition);

    const auto local = Net::Network::Client().LocalPlayer();
    const auto localId = local ? local->Get<std::int16_t>("ID") : std::nullopt;
    // The number appears for the client that dealt the hit or whose player owns the target.
    // Without a readable local ID, only ownership counts.
    const bool dealtHere = localId && *localId == source.PlayerID;
    if (dealtHere || IsPlayerControlledHere()) {
        if (auto* hud = BattleHud::Current()) hud->ShowDamage(transform()->Position(), damage);
    }
}

void LifeObjDamageHandler::ShowVisualDamageByWeapon(int weaponId,
                                                    std::optional<Engine::Vector3> hitPosition) {
    const auto row = weaponId >= 0 ? HeroDataSource::Get().Weapon(weaponId) : HeroDataSource::WeaponRow{};
    const Engine::Vector3 above = transform()->Position() + Engine::Vec::Up();
    const Engine::Quaternion rotation = transform()->Rotation();
    auto attach = [this](Engine::GameObject* effect) {
        if (effect && VfxParent()) effect->transform()->SetParent(VfxParent(), true);
    };
    // The first matching flag wins, so a row that is both electric and explosive shows the
    // electric effect and pushes nothing.
    if (row.electric) {
        attach(Foundation::LocalObjectPool::GetObjectFromPool(ELECTRIC_DAMAGE_VFX, above, rotation, 0));
    } else if (row.explosive) {
        if (!body) return;
        const Engine::Vector3 centre = hitPosition.value_or(Engine::Vec::Zero());
        const float radius = row.damageRadius;
        // A weapon without a radius pushes nothing (the fall-off would divide by zero).
        if (!(radius > 0)) return;
        const float d = Engine::Vec::Distance(centre, transform()->Position());
        // The push fades linearly with distance: radius 5 and distance 2 give 0.6 of
        // grenadePushForce, and from distance 5 outwards it is 0.
        const float factor = std::clamp((radius - d) / radius, 0.0f, 1.0f);
        body->AddExplosionForce(factor * row.grenadePushForce, centre, radius, 2, Engine::ForceMode::Impulse);
    } else if (row.melee) {
        attach(Foundation::LocalObjectPool::GetObjectFromPool(MELEE_DAMAGE_VFX, hitPosition.value_or(above),
                                                              rotation, 0));
    } else if (weaponId != EFFECT_DAMAGE) {
        CreateSmallBlood();
    }
}

void LifeObjDamageHandler::CreateSmallBlood() {
    if (Foundation::RuntimeValues::Settings().NoBloodMode) return;
    Foundation::LocalObjectPool::GetObjectFromPool(
        BloodVFX::GetBloodTemplateByColor(bloodColor, BloodVFX::BloodEffectType::Small),
        transform()->Position() + Engine::Vec::Up(), transform()->Rotation(), 0);
}

void LifeObjDamageHandler::DeathInternal(int weaponId, const HeroGlobalData& source) {
    if (alreadyDead) return;
    // Set before DeathBase runs, so a death call arriving from inside it returns at the check
    // above.
    alreadyDead = true;
    DeathBase(weaponId, source);
}

}  // namespace Quornix::Heroes
