/*
 * Draws a commander's bots at random from the catalogue. For each bot it lists the heroes within
 * the power, picks one, lists that hero's weapons, picks one, and gives both a level that makes up
 * for what their rarity does not bring. The set of classes already given is the state shared
 * between draws: it is emptied for each commander and grows with each hero picked, so the draws of
 * one commander depend on their order. The bots leave here without a team or an id.
 */
#include "ai/BotCommandorAndTeamGenerator.h"

#include <algorithm>
#include <utility>

#include "data/ItemUtilites.h"
#include "data/ServerData.h"
#include "data/decorators/ItemId.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Random.h"

namespace Quornix::AI {

int BotCommandorAndTeamGenerator::GetRandomLevel(int power, int scatter, int maxLevel) {
    // The range is half open. Power 3, scatter 1 and maximum 10 give 2 up to but not including 5,
    // so levels 2 to 4. Power 12 with maximum 5 gives 11 and 6, an empty range, and the result is
    // 5; power -4 gives 0 and 0, and the result is 0.
    const int lower = std::max(0, power - scatter);
    const int upper = std::min(std::max(power + scatter + 1, 0), maxLevel + 1);
    if (lower >= upper) return std::clamp(upper - 1, 0, std::max(maxLevel, 0));
    return Engine::Random::RangeInt(lower, upper);
}

std::vector<CharSpecialization> BotCommandorAndTeamGenerator::FillRandomChars(int charPower) const {
    std::vector<CharSpecialization> chars;
    for (const auto& hero : Data::ServerData::Characters().GetPowerChars(charPower + SCATTER_CHAR_POWER)) {
        if (_excludeSpec.contains(hero->Category)) continue;
        // A hero whose script id does not turn into a number is left out.
        if (auto id = Data::ItemId::ToNumber(hero->ClientScriptId)) chars.push_back({*id, hero->Category});
    }
    return chars;
}

std::vector<int> BotCommandorAndTeamGenerator::FillRandomWeapons(int weaponPower, int skinId) {
    std::vector<int> weapons;
    const auto relations = Data::ServerData::Characters().GetAvailableWeapons(skinId);
    if (!relations || !*relations) return weapons;
    for (const auto& relation : **relations) {
        if (!relation) continue;
        const int id = Data::ServerData::GetItemID(Data::ItemType::Weapon, relation->WeaponId);
        const int offset = Foundation::StaticUtilites::GetOffsetRarity(
            Data::ServerData::GetRarityByID(Data::ItemType::Weapon, id));
        // The empty test lets the first weapon in whatever its rarity, so a hero with any usable
        // relation gets one. After that, weapon power 2 admits offsets up to 3.
        if (weapons.empty() || offset <= weaponPower + SCATTER_WEAPON_POWER) weapons.push_back(id);
    }
    return weapons;
}

std::optional<GeneralBotData> BotCommandorAndTeamGenerator::GenerateRandomBot(int weaponPower, int charPower) {
    auto chars = FillRandomChars(charPower);
    if (chars.empty() && !_excludeSpec.empty()) {
        // The catalogue has fewer classes within this power than a commander has bots: a class comes twice
        // rather than the commander going short of a life.
        Engine::Log::Warning("[Bots] No hero of a class not yet given within power " + std::to_string(charPower) +
                             ": a class is given twice");
        // FillRandomChars reads the set, so it is emptied for this one call. It is put back
        // afterwards so that the next bot still avoids the classes given so far.
        const auto given = std::exchange(_excludeSpec, {});
        chars = FillRandomChars(charPower);
        _excludeSpec = given;
    }
    if (chars.empty()) {
        Engine::Log::Error("[Bots] No hero within power " + std::to_string(charPower));
        return std::nullopt;
    }
    const CharSpecialization hero =
        chars[static_cast<std::size_t>(Engine::Random::RangeInt(0, static_cast<int>(chars.size())))];
    _excludeSpec.insert(hero.characterCategory);
    const auto heroRarity = Data::ServerData::GetRarityByID(Data::ItemType::Char, hero.id);
    GeneralBotData data;
    // Rarity counts towards power, so it is taken off first: power 5 with a rarity offset of 2
    // centres the level on 3, which gives 2 to 4 if the rarity's maximum allows it.
    data.SetChar(hero.id,
                 GetRandomLevel(charPower - Foundation::StaticUtilites::GetOffsetRarity(heroRarity),
                                SCATTER_CHAR_POWER, Data::ItemUtilites::GetMaxLevelByRarity(heroRarity)));
    const auto weapons = FillRandomWeapons(weaponPower, hero.id);
    if (weapons.empty()) {
        Engine::Log::Error("[Bots] Hero " + std::to_string(hero.id) + " has no weapon for a bot");
        return std::nullopt;
    }
    const int weapon = weapons[static_cast<std::size_t>(Engine::Random::RangeInt(0, static_cast<int>(weapons.size())))];
    const auto weaponRarity = Data::ServerData::GetRarityByID(Data::ItemType::Weapon, weapon);
    data.SetWeapon(
        weapon, GetRandomLevel(weaponPower - Foundation::StaticUtilites::GetOffsetRarity(weaponRarity),
                               SCATTER_WEAPON_POWER, Data::ItemUtilites::GetMaxLevelByRarity(weaponRarity)));
    return data;
}

std::unique_ptr<EscortBotCommandor> BotCommandorAndTeamGenerator::GenerateBotCommandor(
    int averageWeaponPowerTeam, int averageCharPowerTeam, std::uint8_t commandorIndex) {
    auto commandor = std::make_unique<EscortBotCommandor>(commandorIndex);
    // Classes are kept apart within one commander; two commanders may well hold the same class.
    _excludeSpec.clear();
    for (int i = 0; i < COUNT_BOTS_IN_TEAM; ++i) {
        auto data = GenerateRandomBot(averageWeaponPowerTeam, averageCharPowerTeam);
        // The commander is still returned, with the bots made so far or with none.
        if (!data) break;
        auto bot = std::make_shared<EscortBot>();
        bot->generalData = *data;
        bot->nickname = Data::ServerData::Consts().Nickname.GetRandom();
        bot->commandorIndex = commandorIndex;
        commandor->AddBotToTeam(std::move(bot));
    }
    return commandor;
}

}  // namespace Quornix::AI
