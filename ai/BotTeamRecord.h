#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/Value.h"

namespace Quornix::AI {

// A bot's hero and weapon with their levels.
struct GeneralBotData {
    int _skinId = 0;
    int _charLevel = 0;
    int _weaponId = 0;
    int _weaponLevel = 0;

    void SetChar(int skinId, int charLevel) {
        _skinId = skinId;
        _charLevel = charLevel;
    }
    void SetWeapon(int weaponId, int weaponLevel) {
        _weaponId = weaponId;
        _weaponLevel = weaponLevel;
    }
    int GetWeaponId() const { return _weaponId; }
    int GetSkinId() const { return _skinId; }
    int GetWeaponLvl() const { return _weaponLevel; }
    int GetCharLvl() const { return _charLevel; }
};

// A bot's role.
enum class BehaviourModel { Attack = 0, Defender = 1, None = 2 };

// Bot ids and statistics keys. Players draw their ids from 1..999, and 0 means "nobody", so bots live
// above both: keys (one per commander, shared by all its bots' lives) in 1000..1099 and ids in
// 10000..29999, each id carrying its team and commander so its key follows from it alone.
struct BotIds {
    static constexpr int KeyBase = 1000;
    static constexpr int IdBase = 10000;
    static constexpr int IdsPerCommander = 1000;
    static constexpr int MaxCommanderIndex = 9;

    // The id of a bot of this team and commander with this running count; none for a team other than
    // 1 or 2 or a commander index above MaxCommanderIndex.
    static std::optional<std::int16_t> MakeId(int team, int commandorIndex, int count);
    static bool IsBotId(int id) { return id >= IdBase && id < IdBase + 20 * IdsPerCommander; }
    // The statistics key of a bot id; any other id is its own key.
    static std::int16_t KeyOf(std::int16_t id);
    static int TeamOf(std::int16_t botId) { return (botId - IdBase) / IdsPerCommander / 10 + 1; }
    static int CommandorOf(std::int16_t botId) { return (botId - IdBase) / IdsPerCommander % 10; }
};

// One bot's identity and equipment, shared between clients as text.
class BotTeamRecord {
public:
    std::int16_t ID = 0;
    int team = 0;
    std::string nickname;
    std::uint8_t commandorIndex = 1;
    GeneralBotData generalData;

    BotTeamRecord() = default;
    BotTeamRecord(std::int16_t id, int team, std::string userName, int weapon, int skinId, int weaponLevel,
                  int charLevel, std::uint8_t commandorIndex);

    // "team:nick:ID:weapon:char:wLvl:cLvl:cmd"; a ':' in the nickname is replaced, the text could not
    // carry it.
    std::string Serialize() const;
    // None (logged) unless the text has eight fields with numbers of the right size.
    static std::optional<BotTeamRecord> ParseToNewItem(std::string_view text);
    // The bot hero's instantiation data: the eight entries of a bot, the commander index last.
    static Net::ValueArray GetBotData(const BotTeamRecord& item);
};

}  // namespace Quornix::AI
