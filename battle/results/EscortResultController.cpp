#include "battle/results/EscortResultController.h"

#include "battle/escort/EscortBattleController.h"
#include "battle/net/MultiplayerManager.h"
#include "foundation/scenes/LevelLoader.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Scene.h"

namespace Quornix::Battle {

namespace {
struct ResultEvents {
    Engine::Event<> chestGetted;
};
}  // namespace

Engine::Event<>& EscortResultController::ChestGetted() {
    return Engine::AppStatic<ResultEvents>::Get().chestGetted;
}

void EscortResultController::Start() {
    if (MultiplayerManager* manager = MultiplayerManager::Instance()) manager->LeaveRoom();
    const EscortBattleController& record = EscortBattleController::Current();
    victory = record.EscortLastBattleWinTeam != 0 &&
              record.EscortLastBattleWinTeam == record.EscortLastBattleMyTeam;
    std::string line = std::string("[Result] ") + (victory ? "Victory" : "Defeat") + ": team " +
                       std::to_string(record.EscortLastBattleWinTeam) + " won, this player (" +
                       std::to_string(record.EscortLastBattlePlayerID) + ") fought for team " +
                       std::to_string(record.EscortLastBattleMyTeam);
    if (record.escortHeroes && record.NameTeamsRating) {
        for (const EscortHeroData& hero : *record.escortHeroes) {
            if (hero.PlayerID == 0) continue;
            std::string name = std::to_string(hero.PlayerID);
            for (const HeroNameTeamRatingData& n : *record.NameTeamsRating)
                if (n.PlayerID == hero.PlayerID && !n.Nickname.empty()) name = n.Nickname;
            line += "; " + name + " " + std::to_string(hero.Kills) + "/" + std::to_string(hero.Death) + "/" +
                    std::to_string(hero.Assists) + " EP " + std::to_string(hero.EscortPoints);
        }
    } else {
        line += "; the battle's statistics did not reach this client";
    }
    Engine::Log::Info(line);
    StartCoroutine(BackToMenu(Engine::Ref<EscortResultController>(this)));
}

Engine::Routine EscortResultController::BackToMenu(Engine::Ref<EscortResultController> self) {
    co_await Engine::WaitForSeconds{self->showSeconds};
    if (!self) co_return;
    Engine::Log::Info("[Result] back to the main menu");
    Engine::Application::Require().Scenes().LoadScene(Foundation::LevelLoader::kMainMenuScene);
}

}  // namespace Quornix::Battle
