/*
 * Turns entering a water trigger into a death, by two separate paths. A creature is killed on the
 * master client through WaterDeath, a hero on the client that owns its view through SafeDeath.
 * Start has to find a CameraResurrection, on the main camera or on the interface root, because the
 * hero path does nothing without one; the creature path does not need it.
 */
#include "battle/props/DeathFromWater.h"

#include "battle/UIRootGame.h"
#include "battle/ui/CameraResurrection.h"
#include "heroes/DamageHandler.h"
#include "heroes/HealthBar.h"
#include "heroes/PlayerInstantData.h"
#include "heroes/weapons/Interim.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/rendering/Camera.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Battle {

void DeathFromWater::Start() {
    if (Engine::Camera* camera = Engine::Camera::Main())
        _cameraResurrection.Reset(camera->GetComponent<CameraResurrection>());
    // The battle scene keeps its death camera on the interface's root, which moves the map camera; without
    // it no player's hero would drown there.
    if (!_cameraResurrection)
        if (UIRootGame* ui = UIRootGame::Instance()) _cameraResurrection = ui->_cameraResurrection;
}

void DeathFromWater::OnTriggerEnter(Engine::Collider* other) {
    if (!other) return;
    // Creatures drown on the master client, which owns them.
    if (other->gameObject()->CompareTag("Mob") && Net::Network::Client().IsMasterClient())
        if (auto* creature = other->GetComponentInParent<Heroes::AbstractMob>())
            creature->WaterDeath(Heroes::HeroGlobalData::Empty());
    if (!other->gameObject()->CompareTag("Player") || !_cameraResurrection) return;
    Engine::GameObject* hero = other->gameObject();
    const auto* view = hero->GetComponent<Net::NetworkView>();
    auto* damage = hero->GetComponent<Heroes::DamageHandler>();
    if (!view || !view->IsMine() || !damage) return;
    // A bot owned by this client must not change the interface of the person playing on it. A hero
    // whose data cannot be found counts as a player's, so the flag is set for it too.
    if (const auto data = Heroes::PlayerInstantData::Of(*view); !data || !data->IsBot()) {
        if (UIRootGame* ui = UIRootGame::Instance()) {
            ui->isDeadFromWater = true;
            ui->SetPauseButtonVisible(false);
        }
    }
    if (auto* bar = hero->GetComponentInChildren<Heroes::HealthBar>(true)) bar->SetHealthFactor(0);
    damage->SafeDeath(Heroes::DamageHandler::WATER_DAMAGE, Heroes::HeroGlobalData::Empty());
}

}  // namespace Quornix::Battle
