/*
 * Drops a set of networked bombs around the hero, one per frame, at the points of _spawnPoints.
 * The weapon is looked up once at the start and used for each bomb, and only the hero's owner
 * spawns them. Each blast is routed back into this ulta's damage handling through a callback.
 */
#include "effects/ultas/UltaCuboMouse.h"

#include "effects/ultas/UltaController.h"
#include "heroes/DamageHandler.h"
#include "heroes/WeaponsStaticLib.h"
#include "heroes/explosions/Explosion.h"
#include "heroes/weapons/WeaponVisualData.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Random.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Effects::Ulta {

UltaCuboMouse::UltaCuboMouse(UltaController& controller, UltaParameters parameters)
    : UltaMethodsAbstract(controller, std::move(parameters)) {
    specificUltaSettings = {{UltaSettingsType::IsHideWeaponDuringUlta, true}};
}

// Only x and z scale with the radius: with radius 5, a point (0.5, 1, -0.2) gives an offset of
// (2.5, DropHeight + 1, -1). SpawnBomb repeats this formula, so the two must change together. The
// index must be valid for _spawnPoints.
Engine::Vector3 UltaCuboMouse::DropPoint(const Engine::Vector3& hero, float radius, std::size_t i) {
    const auto& p = _spawnPoints[i];
    return hero + Engine::Vector3(0, DropHeight, 0) + Engine::Vector3(radius * p.x, p.y, radius * p.z);
}

void UltaCuboMouse::InternalStartUltaTransition() {
    AddTemporary();
    Engine::Log::Warning("InternalStartUltaTransition");
    ShowSpecialVFX(ULTA_SPECIAL_VFX, nullptr);
    // Must be set before the coroutine starts, which reads it for each bomb.
    _curWeapon = Heroes::WeaponsStaticLib::GetWeapon(currentParameters.weaponID, currentParameters.weaponLevel);
    // One set of bombs, dropped by the hero's owner for every client.
    if (IsMine()) Controller().StartCoroutine(SpawnAllBombs());
    CurrentUltaState = UltaState::us1_Prepare;
}

// The hero's position is read anew for each bomb, so the pattern shifts with a hero that moves
// during the drop.
Engine::Routine UltaCuboMouse::SpawnAllBombs() {
    for (const auto& point : _spawnPoints) {
        SpawnBomb(_curWeapon, point.x, point.z, point.y);
        co_await Engine::NextFrame{};
    }
}

// Note the parameter order x, z, y, which the call in SpawnAllBombs follows.
void UltaCuboMouse::SpawnBomb(const Heroes::Weapon& curWeapon, float x, float z, float y) {
    auto* heroView = Controller().GetComponent<Net::NetworkView>();
    if (!heroView) return;
    const float r = currentParameters.radius;
    const Engine::Vector3 position =
        HeroTransform().Position() + Engine::Vector3(0, DropHeight, 0) + Engine::Vector3(r * x, y, r * z);
    const auto rotation =
        Engine::Quat::Euler(Engine::Random::RangeFloat(-40, 40), 0, Engine::Random::RangeFloat(-40, 40));
    const auto payload =
        Heroes::Explosion::GetGrenadeData(curWeapon, _teamData(), {0, -1, 0}, false, BombExplosion, 0, 0);
    auto* bomb = Net::Network::Get().InstantiateFor(*heroView, curWeapon.WeaponTemplate(), position, rotation, 0,
                                                    payload);
    auto* explosion = bomb ? bomb->GetComponent<Heroes::Explosion>() : nullptr;
    if (!explosion) {
        Engine::Log::Error("[Ulta] Шаблон бомбы без Explosion: " + curWeapon.WeaponTemplate());
        return;
    }
    if (auto* visual = bomb->GetComponent<Heroes::WeaponVisualData>())
        explosion->SetWeaponAudioClips(visual->WeaponAudioClips());
    // The bomb may outlive the hero: its blast then hurts nobody through this ulta.
    explosion->DamageApplyer = [this, alive = Controller().Life().Watch()](
                                   Heroes::DamageHandler* handler, float damage, std::optional<Engine::Vector3> point) {
        // The life check comes first, because ApplyDamageToTargets works on the captured ulta.
        if (alive.Alive() && handler) ApplyDamageToTargets(*handler, damage, point);
    };
}

}  // namespace Quornix::Effects::Ulta
