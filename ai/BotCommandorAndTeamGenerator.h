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

    // A commander of this index with up to three bots; fewer (logged) when the catalogue lacks classes.
    std::unique_ptr<EscortBotCommandor> GenerateBotCommandor(int averageWeaponPowerTeam, int averageCharPowerTeam,
                                                            std::uint8_t commandorIndex);
    // None (logged) when no hero of an unused class lies within the power.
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
