#pragma once
#include <optional>
#include <string>

#include "data/RarityOffset.h"
#include "heroes/WeaponClient.h"
#include "heroes/WeaponServer.h"

namespace Quornix::Heroes {

// One weapon at one level: the client row (absent for ids without one) joined with the backend numbers.
// The client-part accessors of a weapon without a row give empty, None or the default push force.
class Weapon {
public:
    // No weapon yet: no client row and the default numbers.
    Weapon() = default;
    Weapon(std::optional<WeaponClient> client, WeaponServer server)
        : client(std::move(client)), server(std::move(server)) {}

    bool HasClientPart() const { return client.has_value(); }
    const std::optional<WeaponClient>& ClientPart() const { return client; }
    const WeaponServer& ServerPart() const { return server; }

    int WeaponID() const { return server.WeaponId; }
    int WeaponLevel() const { return server.WeaponLevel; }
    float WeaponDamage() const { return server.Damage; }
    float RateOfFire() const { return server.RateOfFire; }
    float WeaponDistance() const { return server.WeaponDistance; }
    float TargetWidth() const { return server.TargetWidth; }
    float SpeedFactor() const { return server.SpeedBoost; }
    float ExplosionTargetRadius() const { return server.ExplosionTargetRadius; }
    float SubTargetDistance() const { return server.SubTargetDistance; }
    float SubTargetDamage() const { return server.SubTargetDamage; }
    float SubTargetDamageSpeed() const { return server.SubTargetDamageSpeed; }
    float BonusDamageBuildinTime() const { return server.BonusDamageBuildinTime; }
    float BonusDamageStep() const { return server.BonusDamageStep; }
    float BonusDamageMax() const { return server.BonusDamageMax; }
    float TrackingTime() const { return server.TrackingTime; }
    VantrelLab::Nivorn::Grip GripType() const { return server.GripType; }
    float ExplosionActivateAfter() const { return server.ExplosionActivateAfter; }

    std::string WeaponTemplate() const { return client ? client->WeaponTemplate : std::string(); }
    WeaponAttackLogic WeaponType() const { return client ? client->AttackLogic : WeaponAttackLogic::None; }
    GrenadeActivateTypes GrenadeActivateType() const {
        return client ? client->GrenadeActivateType : GrenadeActivateTypes::None;
    }
    float ExplosionExplosionForce() const {
        return client ? client->GrenadePushForce : WeaponClient::DefaultPushForce;
    }

    // Writable: the explosion-radius multiplier rescales this weapon's copy only.
    float ExplosionDamageRadius() const { return server.ExplosionDamageRadius; }
    void SetExplosionDamageRadius(float value) { server.ExplosionDamageRadius = value; }

    // The level plus the rarity offset (0, 4, 7 or 100); none without the backend item.
    std::optional<int> WeaponLevelByRarity() const {
        if (!server.Item) return std::nullopt;
        return server.WeaponLevel + Data::RarityOffset(server.Item->Rarity);
    }
    // The level row's power shown by the store; none without the row.
    std::optional<int> FakePower() const {
        return server.LevelRow ? std::optional<int>(server.LevelRow->PowerLevel) : std::nullopt;
    }
    VantrelLab::Nivorn::RecordCollection<VantrelLab::Nivorn::Weapons::TemporaryEffectItemModel>
    TemporaryEffectItemModels() const {
        return server.Item ? server.Item->TemporaryEffect : std::nullopt;
    }

private:
    std::optional<WeaponClient> client;
    WeaponServer server;
};

}  // namespace Quornix::Heroes
