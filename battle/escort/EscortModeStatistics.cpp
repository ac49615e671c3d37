// The statistics side of the escort mode: the master counts kills, deaths, assists and escort points per
// participant and publishes them with names, teams and ratings as the room's "EP" and "NTR".
#include <algorithm>

#include "battle/escort/EscortModeController.h"
#include "battle/escort/KrabController.h"
#include "battle/net/MultiplayerManager.h"
#include "heroes/PlayerLogicRoot.h"
#include "platform/engine/core/Log.h"
#include "platform/net/Network.h"

namespace Quornix::Battle {

// The base class handles the awakening first. The statistics then register the participant, or,
// for one already known, only start its new life with an empty damage list.
void EscortModeController::OnSomebodyAwake(std::int16_t id, Engine::Transform* hero, Heroes::Team team) {
    LevelModeControllerAbstract::OnSomebodyAwake(id, hero, team);
    AddPlayerToStatitstics(hero, id);
}

// Runs its takeover once: the flag is set before the room is read, so later calls return at once,
// and if the room holds no counts this client's own stand. It must come before any local increment
// or write to the room, which is why the counting and publishing methods call it themselves.
void EscortModeController::ContinueCounting() {
    if (_countingHere || !Net::Network::Client().IsMasterClient()) return;
    _countingHere = true;
    const auto room = EscortStatisticPanelController::ReadRoom();
    if (!room.heroes) return;
    // The published counts are the old master's; this client registered the same participants, in its
    // own order, and counted nothing. The room's order is kept, this client's own entries after it.
    std::vector<std::int16_t> order;
    for (const EscortHeroData& published : *room.heroes) {
        if (published.PlayerID == 0) continue;
        auto it = _playerAndBotsEscortData.find(published.PlayerID);
        if (it == _playerAndBotsEscortData.end()) continue;
        EscortHeroData& here = it->second;
        // The larger value wins instead of a sum, so a published 3 kills over a local 0 gives 3,
        // and a local count already ahead is not lowered.
        here.Kills = std::max(here.Kills, published.Kills);
        here.Death = std::max(here.Death, published.Death);
        here.Assists = std::max(here.Assists, published.Assists);
        here.EscortPoints = std::max(here.EscortPoints, published.EscortPoints);
        if (std::find(order.begin(), order.end(), published.PlayerID) == order.end())
            order.push_back(published.PlayerID);
    }
    // With 5, 3 published and 3, 5, 7 registered here, the order becomes 5, 3, 7. Participants
    // therefore keep their places in the room's arrays when the master changes.
    for (std::int16_t key : _order)
        if (std::find(order.begin(), order.end(), key) == order.end()) order.push_back(key);
    _order = std::move(order);
    Engine::Log::Info("[Escort] the counts of " + std::to_string(room.heroes->size()) +
                      " published places are taken over");
}

// Registers a participant on its first awakening and resets its damage list on each one. Every
// client does this, but only the master publishes. For a bot, the statistics are kept under the
// derived key and not under the id passed in.
void EscortModeController::AddPlayerToStatitstics(Engine::Transform* hero, std::int16_t id) {
    const auto* root = hero ? hero->GetComponent<Heroes::PlayerLogicRoot>() : nullptr;
    const bool isBot = root && root->IsBotLogic();
    std::int16_t key = id;
    std::optional<EscortBotIdentity> bot;
    if (isBot) {
        // The bot's identity is looked up by its original id; the key replaces only the local
        // copy.
        if (auto& data = EscortBotLink::Current().botData) bot = data(id);
        key = CreateInternalIDForBot(key);
    }
    if (!_playerAndBotsEscortData.contains(key)) {
        // The published arrays hold one entry per fighter of the battle, players and bots, whatever the
        // room's player places: a participant past them would be counted nowhere, so it is refused here
        // rather than overrun the arrays.
        if (static_cast<int>(_playerAndBotsEscortData.size()) >= MAX_PLAYER) {
            Engine::Log::Error("[Escort] no statistics place is left for participant " + std::to_string(key) +
                               "; " + std::to_string(MAX_PLAYER) + " are counted already");
            return;
        }
        _playerAndBotsEscortData[key] = EscortHeroData(key);
        HeroNameTeamRatingData names(key);
        if (bot) {
            names.Nickname = bot->nickname;
            names.Team = bot->team;
        }
        // A room player whose id equals the key overrides the bot identity. A player without the
        // id property compares unequal to any key and is skipped.
        for (const auto& p : Net::Network::Client().PlayerList()) {
            if (!p || p->Get<std::int16_t>(std::string(MultiplayerManager::IdKey)) != key) continue;
            names.Nickname = p->Get<std::string>(std::string(MultiplayerManager::NickKey)).value_or("");
            names.Team = p->Get<std::int32_t>(std::string(TeamKey)).value_or(0);
            names.Rating = p->Get<std::int32_t>(std::string(MultiplayerManager::PlayerRatingKey)).value_or(0);
        }
        _playerAndBotsConstData[key] = names;
        _order.push_back(key);
        Engine::Log::Info("[Escort] " + (names.Nickname.empty() ? std::to_string(key) : names.Nickname) +
                          " enters the battle for team " + std::to_string(names.Team));
    }
    // Indexing also creates the list for a newcomer. AssistCounter relies on that, since it
    // refuses targets without one.
    _playerExcludeAssist[key].clear();
    if (Net::Network::Client().IsMasterClient()) {
        // The takeover precedes both writes, so they use the merged order and the old master's
        // counts are not replaced by zeros.
        ContinueCounting();
        UpdateRoomProperties();
        UpdateNameAndTeam();
    }
}

// Overwrites its argument with the key as well as returning it, so the caller loses the original
// id. The mapping is stored under the original id, and a repeated call leaves the first mapping in
// place.
std::int16_t EscortModeController::CreateInternalIDForBot(std::int16_t& botId) {
    std::int16_t key;
    if (auto& keyOf = EscortBotLink::Current().botKey) {
        key = keyOf(botId);
    } else {
        // Without a key function the key is the first two characters of the decimal id: 1203 gives
        // 12, and 7 stays 7.
        const std::string text = std::to_string(botId);
        key = static_cast<std::int16_t>(std::stoi(text.substr(0, std::min<std::size_t>(2, text.size()))));
    }
    _commandorIndexForBot.try_emplace(botId, key);
    botId = key;
    return key;
}

// Ids without a mapping pass through unchanged, so callers can hand in players and bots alike.
std::int16_t EscortModeController::ReturnBotIDIfNeed(std::int16_t id) const {
    auto it = _commandorIndexForBot.find(id);
    return it != _commandorIndexForBot.end() ? it->second : id;
}

// Gives points at most once per call, when the gathered time exceeds 1. With steps of 0.4 the
// third call reaches 1.2 and counts; the surplus is dropped because the time restarts from zero.
void EscortModeController::EscortPointCounter(float dt) {
    _nearKrabTime += dt;
    if (_nearKrabTime <= 1) return;
    CountPointForTeams();
    UpdateRoomProperties();
    _nearKrabTime = 0;
}

// Each participant within the crab's radius earns one point of its own, whatever its team. Nothing
// is published here; EscortPointCounter does that afterwards.
void EscortModeController::CountPointForTeams() {
    ContinueCounting();
    const KrabController* crab = KrabControl.Get();
    if (!crab) return;
    for (const Heroes::PlayerInBattle& player : GetPlayers()) {
        // A hero destroyed while its entry stays is passed over: the others still earn their points.
        if (!player.transform) continue;
        if (!crab->PlayerInKrabRadius(player)) continue;
        const std::int16_t key = ReturnBotIDIfNeed(static_cast<std::int16_t>(player.ID));
        if (auto it = _playerAndBotsEscortData.find(key); it != _playerAndBotsEscortData.end())
            ++it->second.EscortPoints;
        else
            Engine::Log::Warning("No ID = " + std::to_string(key) + " in dictionary");
    }
}

// Sums damage per dealer for the target's current life, so several hits by one dealer make a
// single entry. AddAssists reads the list when the target dies.
void EscortModeController::AssistCounter(std::int16_t dealer, std::int16_t target, float damage) {
    const std::int16_t dealerKey = ReturnBotIDIfNeed(dealer);
    const std::int16_t targetKey = ReturnBotIDIfNeed(target);
    auto list = _playerExcludeAssist.find(targetKey);
    if (list == _playerExcludeAssist.end()) {
        Engine::Log::Error("[Escort] a hit on participant " + std::to_string(targetKey) +
                           ", who is not registered, is not counted");
        return;
    }
    for (EscortPlayerInflictDamage& entry : list->second)
        if (entry.ID == dealerKey) {
            entry.damage += damage;
            return;
        }
    list->second.push_back({dealerKey, damage});
}

void EscortModeController::KillDeathCounter(std::int16_t killer, std::int16_t target) {
    const std::int16_t killerKey = ReturnBotIDIfNeed(killer);
    const std::int16_t targetKey = ReturnBotIDIfNeed(target);
    // Needed before the increments: with 2 deaths published and 0 here, counting first would give
    // 1, and the later maximum would be 2, losing this death.
    ContinueCounting();
    AddAssists(killerKey, targetKey);
    if (auto it = _playerAndBotsEscortData.find(targetKey); it != _playerAndBotsEscortData.end())
        ++it->second.Death;
    // A death with killer 0 or by the target's own hand counts as a death but gives nobody a kill.
    if (killerKey != 0 && killerKey != targetKey)
        if (auto it = _playerAndBotsEscortData.find(killerKey); it != _playerAndBotsEscortData.end())
            ++it->second.Kills;
    Engine::Log::Info(
        "[Escort] " + std::to_string(targetKey) +
        (killerKey == 0 ? std::string(" died") : " was killed by " + std::to_string(killerKey)));
    UpdateRoomProperties();
}

// Gives at most one assist per death, to the dealer with the most damage apart from the killer. If
// 5 dealt 40, 6 dealt 70 and 7 dealt 40, and 6 made the kill, the assist goes to 5: the stable
// sort leaves equal dealers in order of their first hit.
void EscortModeController::AddAssists(std::int16_t killerKey, std::int16_t targetKey) {
    auto list = _playerExcludeAssist.find(targetKey);
    if (list == _playerExcludeAssist.end()) return;
    std::vector<EscortPlayerInflictDamage>& damages = list->second;
    std::stable_sort(damages.begin(), damages.end(),
                     [](const auto& a, const auto& b) { return a.damage > b.damage; });
    for (const EscortPlayerInflictDamage& entry : damages) {
        if (entry.ID == killerKey) continue;
        if (auto it = _playerAndBotsEscortData.find(entry.ID); it != _playerAndBotsEscortData.end())
            ++it->second.Assists;
        break;
    }
    // Emptied but not erased, so the target stays registered for hits in its next life.
    damages.clear();
}

namespace {

// The arrays of the room: one entry per place, filled in order of registration.
template <class T>
std::vector<T> Published(const std::vector<std::int16_t>& order, const std::map<std::int16_t, T>& entries,
                         std::size_t places) {
    // The array always has the full number of places, and unfilled ones stay default-constructed.
    // A key without an entry leaves no gap: order 4, 9, 2 with 9 absent fills the first two places
    // with 4 and 2.
    std::vector<T> array(places);
    std::size_t i = 0;
    for (std::int16_t key : order) {
        if (i == places) break;
        if (auto it = entries.find(key); it != entries.end()) array[i++] = it->second;
    }
    return array;
}

}  // namespace

void EscortModeController::UpdateRoomProperties() {
    ContinueCounting();
    // Once the game has ended the room keeps the counts last published, although local counts may
    // still change.
    if (IsGameEnd()) return;
    Net::Network::Client().SetRoomCustomProperties(
        {{std::string(StatisticsKey),
          Net::Value::CustomArray(EscortHeroData::NetworkTypeCode,
                                  Published(_order, _playerAndBotsEscortData, MAX_PLAYER))}});
}

// Uses the same order and number of places as the counts. Both maps gain and lose keys together,
// so a participant has the same place in either array when they are written from the same
// registration state.
void EscortModeController::UpdateNameAndTeam() {
    Net::Network::Client().SetRoomCustomProperties(
        {{std::string(MultiplayerManager::NamesKey),
          Net::Value::CustomArray(HeroNameTeamRatingData::NetworkTypeCode,
                                  Published(_order, _playerAndBotsConstData, MAX_PLAYER))}});
}

// Removes the key from the statistics maps and the order together, which frees a place under
// MAX_PLAYER and moves later participants up at the next publication. Nothing is published here.
void EscortModeController::DropStatistics(std::int16_t key, bool fromRoster) {
    _playerAndBotsConstData.erase(key);
    _playerAndBotsEscortData.erase(key);
    _playerExcludeAssist.erase(key);
    std::erase(_order, key);
    if (!fromRoster) return;
    // This is a reference to the mode's own list, so erasing changes the players in battle for
    // everyone using it. Do not call this while iterating over GetPlayers().
    auto& players = GetPlayers();
    if (auto it = std::find_if(players.begin(), players.end(), [key](const auto& p) { return p.ID == key; });
        it != players.end())
        players.erase(it);
}

}  // namespace Quornix::Battle
