#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ai/BotTeamRecord.h"

namespace Quornix::Engine {
class GameObject;
}

namespace Quornix::Education {

// Makes the battle tutorial's bots: a tutorial hero with a weapon of its own, spawned at the tutorial's
// points with the tutorial brain. The count runs over the application's life, so a second tutorial
// battle in the same run goes on numbering where the first stopped.
struct EscortEducationFabric {
    struct BotInfo {
        int id = 0;
        std::string nickname;
        std::int16_t team = 0;
    };

    static constexpr int SCATTER_WEAPON_POWER = 1;
    static constexpr int BotTeam = 1;
    static constexpr int WeaponPower = 1;

    // Makes, spawns and starts one bot; none when the scene cannot spawn it.
    static Engine::GameObject* GenerateBot();
    static std::optional<BotInfo> GetBot(int id);
    // The next count (1 in a fresh application) and the id a bot of that count takes: above every
    // player's id, never 0.
    static std::int16_t NextCount();
    static std::int16_t IdOf(std::int16_t count);
    // The weapons a bot of this hero may carry: the hero's first catalogue weapon always, later ones only
    // when their rarity's offset is within the power plus the scatter.
    static std::vector<int> FillRandomWeapons(int weaponPower, int skinId);
    static AI::BotTeamRecord MakeRecord(int skinId, int weaponId);
    // Notes the spawned bot and moves the count on.
    static void FillListSpawnedBots(const AI::BotTeamRecord& record);
    static int GetRandomItem(const std::vector<int>& list);
};

}  // namespace Quornix::Education
