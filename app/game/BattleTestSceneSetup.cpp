/*
 * Adds the developer sandbox to a battle scene that BattleSceneSetup is building. AddRespawnSystem
 * is handed to AddBattleObjects as a function pointer and runs in the middle of it;
 * AddBattleTestObjects runs afterwards, because it looks up the interface that AddBattleObjects
 * makes last. Nothing here is compiled without QUORNIX_DEBUG_ROOM.
 */
#include "app/game/BattleTestSceneSetup.h"

#ifdef QUORNIX_DEBUG_ROOM
#include <nlohmann/json.hpp>

#include "app/game/BattleSceneSetup.h"
#include "battle/UIRootGame.h"
#include "devtools/battletest/BattleTestController.h"
#include "devtools/battletest/BattleTestExplosionModule.h"
#include "devtools/battletest/BattleTestRespawnSystem.h"
#include "devtools/battletest/TestBattlePanel.h"
#include "devtools/battletest/TestBotFactory.h"
#include "foundation/props/RandomObjectsController.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/navigation/MapLoader.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Game {

using Engine::GameObject;

void BattleTestSceneSetup::AddRespawnSystem(GameObject& system) {
    system.AddComponent<DevTools::BattleTestRespawnSystem>();
}

// The map description goes unread: the centre point, the props and the panel are looked up in the
// built scene.
void BattleTestSceneSetup::AddBattleTestObjects(const nlohmann::json&) {
    GameObject::Build("BattleTestMode", [](GameObject& g) {
        g.AddComponent<Net::NetworkView>()->SetViewId(BattleSceneSetup::kModeViewId);
        g.AddComponent<DevTools::BattleTestController>();
    });
    GameObject::Build("TestBotFactory", [](GameObject& g) {
        auto* factory = g.AddComponent<DevTools::TestBotFactory>();
        // The loop has no break, so with several points in the center group the last one found is
        // kept.
        for (Engine::MapPoint* point : GameObject::FindObjectsOfType<Engine::MapPoint>(true))
            if (point->group == "center") factory->_centerPoint.Reset(point->transform());
        if (!factory->_centerPoint)
            Engine::Log::Error("[BattleTest] The map has no centre point: run bots run to the origin");
    });
    // The map's random props reset a few seconds after one of them is hit.
    if (auto* props = GameObject::FindObjectOfType<Foundation::RandomObjectsController>(true))
        props->gameObject()->AddComponent<DevTools::BattleTestExplosionModule>()->_objectController.Reset(
            props);
    // The interface is made with the scene: its test panel becomes the sandbox's, which the mode shows.
    auto* ui = GameObject::FindObjectOfType<Battle::UIRootGame>(true);
    GameObject* cheat = ui ? ui->_cheatPanel.Get() : nullptr;
    // This step comes last, so a missing interface or panel costs the scene only its test panel.
    if (!cheat) {
        Engine::Log::Error("[BattleTest] The battle interface has no test panel object");
        return;
    }
    // The plain panel is taken off first, so the object does not carry it when AddTo runs.
    if (auto* plain = cheat->GetComponent<Battle::TestPanelBase>()) Engine::Object::DestroyImmediate(plain);
    DevTools::TestBattlePanel::AddTo(*cheat);
}

}  // namespace Quornix::Game
#endif
