#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "ai/EscortBotBehaviourModelSetter.h"
#include "backend/records/Repository.h"

namespace Quornix::AI {

// A candidate hero with its class.
struct CharSpecialization {
    int id = 0;
    VantrelLab::Nivorn::ClassCategory characterCategory = VantrelLab::Nivorn::ClassCategory::None;
};

// Makes a commander's three bots near a side's power, of three different classes, from the catalogue.
class BotCommandorAndTeamGenerator {
public:
    static constexpr int COUNT_BOTS_IN_TEAM = 3;
    static constexpr int SCATTER_CHAR_POWER = 1;
    static constexpr int SCATTER_WEAPON_POWER = 1;

    // A commander of this index with three bots of three classes; when the catalogue has fewer classes
    // within the power, a class comes twice (logged); fewer bots only without any hero within the power.
    std::unique_ptr<EscortBotCommandor> GenerateBotCommandor(int averageWeaponPowerTeam, int averageCharPowerTeam,
                                                            std::uint8_t commandorIndex);
    // A hero of a class not given yet, else (logged) of any class; none (logged) without a hero within the power.
    std::optional<GeneralBotData> GenerateRandomBot(int weaponPower, int charPower);
    // A level around power within 0..maxLevel; when the range is empty, its nearest end.
    static int GetRandomLevel(int power, int scatter, int maxLevel);
    // The heroes within the power whose class is not given yet, in catalogue order.
    std::vector<CharSpecialization> FillRandomChars(int charPower) const;
    // The hero's first weapon always, every further one within the power.
    static std::vector<int> FillRandomWeapons(int weaponPower, int skinId);

private:
    std::set<VantrelLab::Nivorn::ClassCategory> _excludeSpec;
};

}  // namespace Quornix::AI
