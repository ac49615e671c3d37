/*
 * Gives bots their numeric ids and turns their records into text and back. An id packs team,
 * commander and a running count into one number, so the statistics key can be worked out without
 * looking the bot up. Serialize and ParseToNewItem must agree on the same eight fields in the same
 * order, as a change to one alone makes the records unreadable to the other. GetBotData hands the
 * same values on for creating the hero.
 */
#include "ai/BotTeamRecord.h"

#include <charconv>
#include <limits>
#include <vector>

#include "heroes/PlayerInstantData.h"
#include "platform/engine/core/Log.h"

namespace Quornix::AI {

std::optional<std::int16_t> BotIds::MakeId(int team, int commandorIndex, int count) {
    if (team != 1 && team != 2) return std::nullopt;
    if (commandorIndex < 0 || commandorIndex > MaxCommanderIndex) return std::nullopt;
    // Team 2, commander 3 and count 1005 give slot 13 and a wrapped count of 5, so the id is 10000
    // + 13000 + 5 = 23005. The highest, 29999, still fits 16 bits.
    const int slot = (team - 1) * 10 + commandorIndex;
    // The second remainder brings negative counts into range: -1 becomes 999. The 1001st count
    // repeats the first id.
    const int wrapped = ((count % IdsPerCommander) + IdsPerCommander) % IdsPerCommander;
    return static_cast<std::int16_t>(IdBase + slot * IdsPerCommander + wrapped);
}

std::int16_t BotIds::KeyOf(std::int16_t id) {
    if (!IsBotId(id)) return id;
    // Id 23005 belongs to team 2 and commander 3, so its key is 1000 + 20 + 3 = 1023.
    return static_cast<std::int16_t>(KeyBase + TeamOf(id) * 10 + CommandorOf(id));
}

BotTeamRecord::BotTeamRecord(std::int16_t id, int team, std::string userName, int weapon, int skinId,
                             int weaponLevel, int charLevel, std::uint8_t commandorIndex)
    : ID(id), team(team), nickname(std::move(userName)), commandorIndex(commandorIndex) {
    generalData.SetChar(skinId, charLevel);
    generalData.SetWeapon(weapon, weaponLevel);
}

std::string BotTeamRecord::Serialize() const {
    // Works on a copy: a bot named "a:b" keeps its name here while readers get "a_b".
    std::string nick = nickname;
    for (char& c : nick)
        if (c == ':') c = '_';
    return std::to_string(team) + ":" + nick + ":" + std::to_string(ID) + ":" +
           std::to_string(generalData._weaponId) + ":" + std::to_string(generalData._skinId) + ":" +
           std::to_string(generalData._weaponLevel) + ":" + std::to_string(generalData._charLevel) + ":" +
           std::to_string(commandorIndex);
}

namespace {

// Accepts the text only when the whole of it is one number that fits T: an empty field, "12x", or
// 40000 for a 16-bit id fails instead of being cut or wrapped. On failure the output keeps its
// value.
template <class T>
bool ReadNumber(std::string_view text, T& out) {
    long long value = 0;
    const auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return false;
    if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max()) return false;
    out = static_cast<T>(value);
    return true;
}

}  // namespace

std::optional<BotTeamRecord> BotTeamRecord::ParseToNewItem(std::string_view text) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t colon = text.find(':', start);
        // Empty fields are kept, so a record with an empty nickname still counts eight.
        fields.push_back(text.substr(start, colon == std::string_view::npos ? std::string_view::npos
                                                                              : colon - start));
        if (colon == std::string_view::npos) break;
        start = colon + 1;
    }
    BotTeamRecord record;
    std::uint8_t team = 0;
    // The count is tested first, as the reads after it index the fields directly.
    bool ok = fields.size() == 8 && ReadNumber(fields[0], team) && ReadNumber(fields[2], record.ID) &&
              ReadNumber(fields[3], record.generalData._weaponId) &&
              ReadNumber(fields[4], record.generalData._skinId) &&
              ReadNumber(fields[5], record.generalData._weaponLevel) &&
              ReadNumber(fields[6], record.generalData._charLevel) &&
              ReadNumber(fields[7], record.commandorIndex);
    if (!ok) {
        Engine::Log::Error("Bot record unreadable: '" + std::string(text) + "'");
        return std::nullopt;
    }
    record.team = team;
    record.nickname = std::string(fields[1]);
    return record;
}

}  // namespace Quornix::AI

namespace Quornix::AI {

Net::ValueArray BotTeamRecord::GetBotData(const BotTeamRecord& item) {
    return Heroes::PlayerInstantData::Construct(static_cast<Heroes::Team>(item.team), item.nickname, item.ID,
                                                item.generalData.GetWeaponId(), item.generalData.GetSkinId(),
                                                item.generalData.GetWeaponLvl(), item.generalData.GetCharLvl(),
                                                item.commandorIndex);
}

}  // namespace Quornix::AI
