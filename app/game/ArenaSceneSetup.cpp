#include "app/game/ArenaSceneSetup.h"

#include <nlohmann/json.hpp>

#include "ai/mobs/MobRoundSpawnerController.h"
#include "app/game/BattleSceneSetup.h"
#include "arena/ArenaModeController.h"
#include "arena/ArenaTemplates.h"
#include "arena/RescuedCharacters.h"
#include "battle/UIRootGame.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Game {

using Engine::GameObject;
using nlohmann::json;

void ArenaSceneSetup::AddArenaObjects(const json& map) {
    const json arena = map.contains("arena") && map["arena"].is_object() ? map["arena"] : json::object();
    auto* spawner = GameObject::Create("MobRoundSpawner")->AddComponent<AI::MobRoundSpawnerController>();
    if (auto it = arena.find("roundMobs"); it != arena.end() && it->is_array()) {
        std::vector<int> rounds;
        for (const auto& n : *it)
            if (n.is_number_integer()) rounds.push_back(n.get<int>());
        if (!rounds.empty()) spawner->_roundMobs = std::move(rounds);
    }
    auto* rescued = GameObject::Create("RescuedCharacters")->AddComponent<Arena::RescuedCharactersController>();
    GameObject::Build("ArenaMode", [&](GameObject& g) {
        g.AddComponent<Net::NetworkView>()->SetViewId(BattleSceneSetup::kModeViewId);
        auto* mode = g.AddComponent<Arena::ArenaModeController>();
        mode->_mobRoundSpawner.Reset(spawner);
        mode->_rescueCharacterController.Reset(rescued);
        const auto maxRound = arena.find("maxRound");
        if (maxRound != arena.end() && maxRound->is_number_integer() && maxRound->get<int>() >= 0)
            mode->_maxRound = maxRound->get<int>();
        const auto delay = arena.find("delayBetweenRounds");
        if (delay != arena.end() && delay->is_number() && delay->get<float>() >= 0)
            mode->DelayBetweenRounds = delay->get<float>();
    });
    // The interface is made with the scene and wakes after it: found by type, not by its instance.
    auto* ui = GameObject::FindObjectOfType<Battle::UIRootGame>(true);
    if (GameObject* hud = ui ? ui->_arenaUIController.Get() : nullptr)
        Arena::ArenaTemplates::BuildHud(*hud);
    else
        Engine::Log::Error("[Arena] the battle interface has no arena object: the arena has no HUD");
}

}  // namespace Quornix::Game
