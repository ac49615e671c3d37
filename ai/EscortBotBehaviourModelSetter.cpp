/*
 * Gives bot heroes their brains and keeps the commanders, each of which owns a few bots and
 * decides which one fights next. The master makes the commanders and publishes their bots as text
 * in the room's properties; other clients read that text until they know enough commanders. At the
 * start the master deals out roles and brings in one bot per commander. A bot's death passes from
 * its record to the commander and on to the controller, which may move the defender role and then
 * chooses the successor. The awaited and in-battle entries let a new master see which commanders
 * still need a bot.
 */
#include "ai/EscortBotBehaviourModelSetter.h"

#include "ai/BotCommandorAndTeamGenerator.h"

#include <algorithm>
#include <cmath>

#include "battle/LevelModeControllerAbstract.h"
#include "battle/net/NetworkMessageInterceptor.h"
#include "data/ServerData.h"
#include "foundation/util/SceneInstance.h"
#include "heroes/WeaponsStaticLib.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/core/Time.h"
#include "platform/net/Network.h"

namespace Quornix::AI {
namespace {

// How many bot ids this client has handed out; several clients in one process count apart.
struct BotIdCount {
    int made = 0;
};

}  // namespace

std::unique_ptr<Heroes::BotBrain> EscortBotBehaviourModelSetter::Make(
    const Heroes::BotBrain::Request& request) {
    // The brain is returned even without a record; SetData then stops early and no behaviour model
    // is made.
    auto brain = std::make_unique<EscortBotBehaviourModelSetter>();
    auto* commanders = BotCommandorController::Instance();
    auto record =
        commanders ? commanders->GetBotData(request.playerId, request.commanderIndex, request.team) : nullptr;
    if (!record)
        Engine::Log::Error("[Bot] No record for bot " + std::to_string(request.playerId) + " of commander " +
                           std::to_string(request.commanderIndex) + ": the hero stands without a brain");
    // Comes before the record is moved away on the next line. From here on the commander counts as
    // in battle, so OnBecameMaster does not bring in a second bot for it.
    if (record) commanders->BotEntered(request.playerId);
    brain->SetData(std::move(record), request.hero, request.agent);
    return brain;
}

EscortBotBehaviourModelSetter::~EscortBotBehaviourModelSetter() {
    // The callback captures this object, while the record is shared with its commander and may
    // live longer.
    behaviourChange.Disconnect();
    if (auto* brain = _behaviourModel.Get()) brain->StopBehaviour();
}

void EscortBotBehaviourModelSetter::SetData(std::shared_ptr<EscortBot> record, Engine::GameObject* hero,
                                            Engine::NavMeshAgent* agent, BotUlta* ulta) {
    bot = std::move(record);
    heroObject.Reset(hero);
    navAgent.Reset(agent);
    ownUlta.reset();
    // Without an ulta from the caller one is made from the hero's own controller and owned here;
    // one that is passed in stays the caller's and must outlive its use by the brain.
    if (!ulta) {
        ownUlta = std::make_unique<HeroBotUlta>(hero ? hero->GetComponent<Effects::Ulta::UltaController>()
                                                     : nullptr);
        ulta = ownUlta.get();
    }
    ultaController = ulta;
    if (!bot) return;
    // Read before connecting, since the event tells just of later changes.
    _currentBehaviour = bot->GetBehaviour();
    behaviourChange = bot->BehaviourChange.Connect([this] { OnChangeBehaviour(); });
    // On other clients no brain starts here, but the subscription stays: a role change signalled
    // later builds one through OnChangeBehaviour.
    if (Net::Network::Client().IsMasterClient()) SetBehaviourModel();
}

void EscortBotBehaviourModelSetter::SetBehaviourModel() {
    // The old brain stops first, as both would otherwise steer the same agent. With the role None
    // the hero is then left without one.
    if (auto* brain = _behaviourModel.Get()) brain->StopBehaviour();
    _behaviourModel.Reset(nullptr);
    if (_currentBehaviour == BehaviourModel::None) return;
    auto* hero = heroObject.Get();
    if (!hero || hero->IsDestroying()) return;
    BotEscortBehaviourModel* brain = nullptr;
    if (_currentBehaviour == BehaviourModel::Attack)
        brain = hero->AddComponent<BotBehaviourAttackModel>();
    else
        brain = hero->AddComponent<BotBehaviourDefenderModel>();
    _behaviourModel.Reset(brain);
    // The brain needs its record, agent and ulta before it starts.
    brain->SetData(bot, navAgent.Get(), ultaController);
    brain->StartBehaviour();
}

void EscortBotBehaviourModelSetter::OnChangeBehaviour() {
    if (!bot) return;
    _currentBehaviour = bot->GetBehaviour();
    SetBehaviourModel();
}

void EscortBotBehaviourModelSetter::Death() {
    if (auto* brain = _behaviourModel.Get()) {
        // The brain is stopped and the role subscription cut before the record learns of the
        // death: a role change that follows from it would otherwise put a new brain on the dead
        // hero.
        brain->StopBehaviour();
        _behaviourModel.Reset(nullptr);
        behaviourChange.Disconnect();
    }
    if (bot) bot->Death();
}

void EscortBot::GenerateID() {
    // A reference to the count shared by all commanders of this client. Starting from 0, three
    // bots of team 1, commander 2 get 12000, 12001 and 12002, and the next bot, of commander 3,
    // gets 13003.
    int& made = Engine::AppStatic<BotIdCount>::Get().made;
    if (auto id = BotIds::MakeId(team, commandorIndex, made)) {
        ID = *id;
    } else {
        Engine::Log::Error("Bot of team " + std::to_string(team) + ", commander " +
                           std::to_string(commandorIndex) + " gets no id");
        ID = 0;
    }
    // The count moves on even when no id could be made.
    ++made;
}

void EscortBot::GenerateRandomNickname() {
    nickname = Data::ServerData::Consts().Nickname.GetRandom();
}

// The bot gets its nickname and commander index here, but its team and id come from SetTeam, so
// bots are added before that call.
void EscortBotCommandor::AddBotToTeam(const GeneralBotData& botData) {
    auto bot = std::make_shared<EscortBot>();
    bot->SetBotData(botData);
    bot->GenerateRandomNickname();
    bot->commandorIndex = commandorIndex;
    AddBotToTeam(std::move(bot));
}

// Gives each bot a new id, so it must run once the team is complete and before the records are
// published. A second call would change ids that other clients may already know.
void EscortBotCommandor::SetTeam(int team) {
    Team = team;
    for (auto& bot : _botTeam) {
        bot->team = team;
        bot->commandorIndex = commandorIndex;
        bot->GenerateID();
    }
}

void EscortBotCommandor::AddBotToTeam(std::shared_ptr<EscortBot> bot) {
    // Connected while the pointer still holds the bot, as the next line moves it away. The
    // callback captures this commander, so the commander must stay at its address; the controller
    // keeps it behind a unique pointer.
    deaths.push_back(bot->OnDeath.Connect([this] { BotDeath(); }));
    _botTeam.push_back(std::move(bot));
}

void EscortBotCommandor::BotDeath() {
    // Cleared before the event, not after: the controller answers the event by choosing the next
    // bot, which is stored in this same field and would be lost.
    _currentBotInFight.reset();
    OnBotDeath.Invoke(commandorIndex, Team);
}

void EscortBotCommandor::SetCurrentBehaviourModel(BehaviourModel model) {
    if (_currentBotInFight) _currentBotInFight->SetBehaviour(model);
    // The reserves get the role too, because a hero brought in later takes it from its record in
    // SetData.
    for (auto& bot : _botTeam) bot->SetBehaviour(model);
    _currentBehaviourModel = model;
}

bool EscortBotCommandor::CanRespawnAnyone() const {
    return std::any_of(_botTeam.begin(), _botTeam.end(), [](const auto& bot) { return bot->CanRespawn(); });
}

// An attacker sends the first ready bot in team order. A defender sends the ready bot with the
// lowest role value: with values 2, 1 and 1 the third is chosen. When nobody is ready the first
// bot is returned all the same, so a caller that cares asks CanRespawnAnyone beforehand.
std::shared_ptr<EscortBot> EscortBotCommandor::GetBotForRespawn() const {
    std::shared_ptr<EscortBot> chosen;
    for (const auto& bot : _botTeam) {
        if (!bot->CanRespawn()) continue;
        if (_currentBehaviourModel != BehaviourModel::Defender) return bot;
        // The later of equals wins.
        if (!chosen || GetRoleByWeapon(bot->generalData.GetWeaponId()) <=
                           GetRoleByWeapon(chosen->generalData.GetWeaponId()))
            chosen = bot;
    }
    if (!chosen && !_botTeam.empty()) return _botTeam.front();
    return chosen;
}

// Null means that no bot is ready; SpawnBotInCommandorTeam then turns to GetClosestRespawnBot. A
// bot that is returned becomes the current one at once, before its hero exists.
std::shared_ptr<EscortBot> EscortBotCommandor::TryGetBotForSpawn() {
    if (!CanRespawnAnyone()) return nullptr;
    _currentBotInFight = GetBotForRespawn();
    return _currentBotInFight;
}

std::shared_ptr<EscortBot> EscortBotCommandor::GetClosestRespawnBot() {
    if (_botTeam.empty()) return nullptr;
    // Taken before MakeRespawnable is called on the team, so it tells how the bots stood on entry.
    const bool allReady =
        !std::any_of(_botTeam.begin(), _botTeam.end(), [](const auto& bot) { return !bot->CanRespawn(); });
    for (auto& bot : _botTeam) bot->MakeRespawnable();
    // The choice does not look at waiting times: it is the first bot if the whole team was ready,
    // otherwise a random one.
    _currentBotInFight = allReady ? _botTeam.front()
                                  : _botTeam[static_cast<std::size_t>(
                                        Engine::Random::RangeInt(0, static_cast<int>(_botTeam.size())))];
    return _currentBotInFight;
}

// Groups the weapon logics into roles whose numeric order ranks defenders, lower being preferred.
// A logic without a role gives -1, which ranks ahead of any role of 0 or more.
int EscortBotCommandor::GetRoleByAttackLogic(int attackLogic) {
    using L = Heroes::WeaponAttackLogic;
    switch (static_cast<L>(attackLogic)) {
        case L::HandGrenade:
            return Grenade;
        case L::GrenadeLouncher:
        case L::SuperGrenadeLouncher:
            return Rocket;
        case L::ShotGun:
        case L::GenericGun:
            return Gun;
        case L::Melee:
            return Melee;
        case L::ElectroCharge:
        case L::ElectroRailGun:
        case L::ElectroChain:
            return Electricity;
        default:
            return -1;
    }
}

// Returns a reference to one of its arguments, so those must outlive the result. A null one gives
// way to the other, and equal roles keep the first, unlike GetBotForRespawn, where the later wins.
const std::shared_ptr<EscortBot>& EscortBotCommandor::CompareWeaponByRole(
    const std::shared_ptr<EscortBot>& a, const std::shared_ptr<EscortBot>& b) {
    if (!a) return b;
    if (!b) return a;
    return GetRoleByWeapon(b->generalData.GetWeaponId()) < GetRoleByWeapon(a->generalData.GetWeaponId()) ? b
                                                                                                         : a;
}

int EscortBotCommandor::GetRoleByWeapon(int weaponId) {
    return GetRoleByAttackLogic(static_cast<int>(Heroes::WeaponsStaticLib::GetAttackLogicById(weaponId)));
}

std::shared_ptr<EscortBot> EscortBotCommandor::GetBotByID(std::int16_t id) const {
    for (const auto& bot : _botTeam)
        if (bot->ID == id) return bot;
    return nullptr;
}

std::shared_ptr<EscortBot> BotCommandorController::GetBotData(std::int16_t playerId,
                                                              std::uint8_t commandorIndex,
                                                              Heroes::Team team) {
    const auto* commandor =
        GetCommandorByIndex(GetCommandorTeamByNumber(static_cast<int>(team)), commandorIndex);
    return commandor ? commandor->GetBotByID(playerId) : nullptr;
}

std::shared_ptr<EscortBot> BotCommandorController::GetBotData(std::int16_t id) const {
    for (int team : {1, 2})
        for (const auto& commandor : GetCommandorTeamByNumber(team))
            if (auto bot = commandor->GetBotByID(id)) return bot;
    return nullptr;
}

// Players take the low places and commanders the rest: 1 player on a side of 3 places leaves
// indices 1 and 2, as long as MaxPlacesInTeam allows 3. A full or overfull side gives an empty
// list.
std::vector<std::uint8_t> BotCommandorController::CommandorIndicesFor(int playerCount, int maxPlayerInTeam) {
    const int places = std::clamp(maxPlayerInTeam, 0, MaxPlacesInTeam);
    std::vector<std::uint8_t> indices;
    for (int i = std::clamp(playerCount, 0, places); i < places; ++i)
        indices.push_back(static_cast<std::uint8_t>(i));
    return indices;
}

EscortBotCommandor* BotCommandorController::GetCommandorByIndex(
    const std::vector<std::unique_ptr<EscortBotCommandor>>& list, std::uint8_t index) {
    for (const auto& commandor : list)
        if (commandor->commandorIndex == index) return commandor.get();
    return nullptr;
}

// The commander's Team must be set already, as it selects the list. On false the commander is
// destroyed with the argument: the side is full or the index is taken.
bool BotCommandorController::AddCommandor(std::unique_ptr<EscortBotCommandor> commandor) {
    auto& list = GetCommandorTeamByNumber(commandor->Team);
    if (static_cast<int>(list.size()) >= MaxPlacesInTeam) return false;
    if (GetCommandorByIndex(list, commandor->commandorIndex)) return false;
    Subscribe(*commandor);
    list.push_back(std::move(commandor));
    return true;
}

std::optional<std::uint8_t> BotCommandorController::ReplacementIndex(int team) const {
    const auto& list = GetCommandorTeamByNumber(team);
    if (static_cast<int>(list.size()) >= MaxPlacesInTeam) return std::nullopt;
    // Lies above the indices CommandorIndicesFor can give, which end at MaxPlacesInTeam - 1.
    if (list.empty()) return static_cast<std::uint8_t>(MaxPlacesInTeam);
    std::uint8_t highest = 0;
    for (const auto& commandor : list) highest = std::max(highest, commandor->commandorIndex);
    if (highest >= BotIds::MaxCommanderIndex) return std::nullopt;
    // Gaps are not filled: commanders 1, 2 and 4 lead to 5. The statistics key follows from team
    // and index, so a reused index would share the key of the commander that left.
    return static_cast<std::uint8_t>(highest + 1);
}

std::vector<std::string> BotCommandorController::AllRecords() const {
    std::vector<std::string> records;
    for (int team : {1, 2})
        for (const auto& commandor : GetCommandorTeamByNumber(team))
            for (const auto& bot : commandor->GetBotTeam()) records.push_back(bot->Serialize());
    return records;
}

int BotCommandorController::ReadRecords(const std::vector<std::string>& records) {
    std::vector<BotTeamRecord> parsed;
    for (const auto& text : records) {
        auto record = BotTeamRecord::ParseToNewItem(text);
        if (!record) continue;
        // Any team other than 1 is read as 2, so each record lands in one of the two lists.
        record->team = record->team == 1 ? 1 : 2;
        parsed.push_back(std::move(*record));
    }
    // Before the battle the published list decides, and commanders missing from it are dropped.
    // Once it has started the reading just adds, so a commander with a bot in fight is not lost.
    if (!_battleStarted)
        for (int team : {1, 2}) {
            auto& list = GetCommandorTeamByNumber(team);
            std::erase_if(list, [&](const std::unique_ptr<EscortBotCommandor>& commandor) {
                return std::none_of(parsed.begin(), parsed.end(), [&](const BotTeamRecord& record) {
                    return record.team == team && record.commandorIndex == commandor->commandorIndex;
                });
            });
        }
    int added = 0;
    for (const BotTeamRecord& record : parsed) {
        auto& list = GetCommandorTeamByNumber(record.team);
        auto* commandor = GetCommandorByIndex(list, record.commandorIndex);
        if (!commandor) {
            if (static_cast<int>(list.size()) >= MaxPlacesInTeam) {
                Engine::Log::Error("Bot record for a side without a free place: '" + record.Serialize() +
                                   "'");
                continue;
            }
            list.push_back(std::make_unique<EscortBotCommandor>(record.commandorIndex));
            commandor = list.back().get();
            // Set directly and not through SetTeam, which would replace the master's ids with new
            // ones.
            commandor->Team = record.team;
            Subscribe(*commandor);
        }
        // A known id keeps its present bot object and state, so the same list can be read
        // repeatedly.
        if (commandor->GetBotByID(record.ID)) continue;
        commandor->AddBotToTeam(std::make_shared<EscortBot>(record));
        ++added;
    }
    return added;
}

bool BotCommandorController::Publish() const {
    auto& client = Net::Network::Client();
    if (!client.IsMasterClient()) return false;
    // The list and its flag go out in one call, so a reader that finds the flag can expect the
    // list with it.
    return client.SetRoomCustomProperties({{std::string(BOT_DATA), Net::Value(AllRecords())},
                                           {std::string(CAN_DESERIALIZE), Net::Value(true)}});
}

// True means that a list was read, not that it is complete or brought anything new;
// ReadWhenPublished compares the commander count for that.
bool BotCommandorController::TryReadRoom() {
    const auto* room = Net::Network::Client().CurrentRoom();
    if (!room) return false;
    auto ready = room->Get<bool>(std::string(CAN_DESERIALIZE));
    auto records = room->Get<Net::StringArray>(std::string(BOT_DATA));
    if (!ready || !*ready || !records) return false;
    ReadRecords(*records);
    return true;
}

void BotCommandorController::MakeCommandor(const TeamInfo& info, std::uint8_t index) {
    if (!makeCommandor) {
        Engine::Log::Error("No bot generator: side " + std::to_string(info.teamNumber) +
                           " keeps its place empty");
        return;
    }
    auto commandor = makeCommandor(info, index);
    if (!commandor) return;
    // Must come before AddCommandor, which picks the list by Team; it also gives the bots their
    // ids.
    commandor->SetTeam(info.teamNumber);
    AddCommandor(std::move(commandor));
}

void BotCommandorController::PrepareTeams(const TeamInfo& teamOneInfo, const TeamInfo& teamTwoInfo,
                                          int maxPlayerInTeam) {
    _teamOneInfo = teamOneInfo;
    _teamTwoInfo = teamTwoInfo;
    _maxPlayerInTeam = std::clamp(maxPlayerInTeam, 0, MaxPlacesInTeam);
    _teamsPrepared = true;
    if (!Net::Network::Client().IsMasterClient()) {
        // Other clients make nothing and wait for the number the master should reach: 4 places
        // with 3 and 2 players give 1 + 2 = 3 commanders.
        StartReading(CommandorIndicesFor(_teamOneInfo.playerCount, _maxPlayerInTeam).size() +
                     CommandorIndicesFor(_teamTwoInfo.playerCount, _maxPlayerInTeam).size());
        return;
    }
    // A handshake restarted on a new master goes on with the commanders the old one published, and a
    // place a leaver's replacement already holds is not filled twice.
    TryReadRoom();
    for (const TeamInfo* info : {&_teamOneInfo, &_teamTwoInfo}) {
        const auto indices = CommandorIndicesFor(info->playerCount, _maxPlayerInTeam);
        for (std::uint8_t index : indices) {
            // Compares counts, not indices. If indices 2 and 3 are wanted and a replacement
            // already holds 4, just 2 is made. A wanted index that is already present is refused
            // by AddCommandor, and the loop goes on to the next.
            if (GetCommandorTeamByNumber(info->teamNumber).size() >= indices.size()) break;
            MakeCommandor(*info, index);
        }
    }
    Publish();
    ready = true;
    OnBotTeamReady.Invoke(true);
}

void BotCommandorController::PlayerInTeamDisconnected(int teamNumber) {
    // Before the commanders are made the preparation fills the leaver's place with the others.
    if (_roundEnd || !_teamsPrepared) return;
    const int side = teamNumber == 1 ? 1 : 2;
    // Worked out before anything is added, so that a client that is not the master knows whether
    // to expect one more commander.
    const auto index = ReplacementIndex(side);
    ready = false;
    OnBotTeamReady.Invoke(false);
    if (!Net::Network::Client().IsMasterClient()) {
        StartReading(CommandorCount() + (index ? 1 : 0));
        return;
    }
    EscortBotCommandor* added = nullptr;
    if (index) {
        // The newcomer is made from the power figures given for the leaver's side at preparation.
        TeamInfo info = side == 1 ? _teamOneInfo : _teamTwoInfo;
        info.teamNumber = side;
        MakeCommandor(info, *index);
        added = GetCommandorByIndex(GetCommandorTeamByNumber(side), *index);
    }
    Publish();
    ready = true;
    OnBotTeamReady.Invoke(true);
    // Before the start the start brings every commander's first bot in.
    if (!_battleStarted) return;
    // Roles are dealt anew to both sides before the spawn, so the new bot's record has its role
    // when its hero is made.
    SetBehaviour();
    if (added) SpawnFirstBot(*added);
}

void BotCommandorController::PlayerInTeamConnected(int teamNumber) {
    if (_battleStarted || _roundEnd || !_teamsPrepared || !Net::Network::Client().IsMasterClient()) return;
    auto& list = GetCommandorTeamByNumber(teamNumber == 1 ? 1 : 2);
    if (list.empty()) return;
    // The lowest index goes. While others remain, the highest one stays, and ReplacementIndex
    // keeps counting up from it.
    const auto first = std::min_element(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return a->commandorIndex < b->commandorIndex;
    });
    Engine::Log::Info("[Bots] commander " + std::to_string((*first)->commandorIndex) + " of side " +
                      std::to_string(teamNumber) + " gives its place to a player");
    list.erase(first);
    Publish();
}

void BotCommandorController::OnBecameMaster() {
    if (!_battleStarted || _roundEnd) return;
    // Roles first, so the bots brought in below start with one.
    SetBehaviour();
    for (int team : {1, 2})
        for (auto& commandor : GetCommandorTeamByNumber(team)) {
            const CommandorKey key{team, commandor->commandorIndex};
            // Picks up commanders whose first bot the old master had not brought in. Those with a
            // bot in battle or awaited are passed over, or they would get two.
            if (!_inBattle.contains(key) && !_awaited.contains(key)) SpawnFirstBot(*commandor);
        }
}

void BotCommandorController::BotEntered(std::int16_t botId) {
    for (int team : {1, 2})
        for (const auto& commandor : GetCommandorTeamByNumber(team))
            if (commandor->GetBotByID(botId)) {
                const CommandorKey key{team, commandor->commandorIndex};
                // Moves the commander from waiting to fighting. An id that no commander knows
                // changes nothing.
                _awaited.erase(key);
                _inBattle.insert(key);
                return;
            }
}

void BotCommandorController::AwaitBot(const EscortBotCommandor& commandor, const EscortBot& bot,
                                      std::int64_t seconds) {
    const CommandorKey key{commandor.Team, commandor.commandorIndex};
    _inBattle.erase(key);
    // The due moment is stored, not the seconds left, so the remaining time can be worked out
    // whenever it is asked for. An earlier entry of the same commander is replaced.
    _awaited[key] = {RespawnRecordOf(bot), Engine::Time::SinceStart() + static_cast<double>(seconds)};
}

std::vector<Battle::BotRespawnRecord> BotCommandorController::WaitingBots() const {
    std::vector<std::pair<double, Battle::BotRespawnRecord>> waiting;
    const double now = Engine::Time::SinceStart();
    for (const auto& [key, awaited] : _awaited) waiting.emplace_back(awaited.dueAt, awaited.record);
    std::stable_sort(waiting.begin(), waiting.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Battle::BotRespawnRecord> records;
    for (auto& [dueAt, record] : waiting) {
        // Rounded up so that no bot comes early: 2.3 s left becomes 3, and an overdue bot gets 0.
        record.respawnTime = static_cast<std::int64_t>(std::ceil(std::max(0.0, dueAt - now)));
        records.push_back(std::move(record));
    }
    return records;
}

void BotCommandorController::StartReading(std::size_t expectedCommandors) {
    // Just one reader may run: an older one waits for an older, perhaps smaller number and would
    // report ready too soon.
    if (reading) StopCoroutine(reading);
    reading =
        StartCoroutine(ReadWhenPublished(Engine::Ref<BotCommandorController>(this), expectedCommandors));
}

// The list only grows, so an old list read early brings fewer commanders than this client waits for: it
// reads again each frame until the master's new one is there.
Engine::Routine BotCommandorController::ReadWhenPublished(Engine::Ref<BotCommandorController> self,
                                                          std::size_t expectedCommandors) {
    while (self) {
        // When no commander is expected there may be no list to wait for, so the client is ready
        // on the first step.
        const bool read = expectedCommandors == 0 || self->TryReadRoom();
        if (read && self->CommandorCount() >= expectedCommandors) {
            self->ready = true;
            self->OnBotTeamReady.Invoke(true);
            co_return;
        }
        co_await Engine::NextFrame{};
    }
}

BotCommandorController* BotCommandorController::Instance() {
    return Foundation::GetInstance<BotCommandorController>();
}

void BotCommandorController::Awake() {
    Foundation::SetInstance<BotCommandorController>(this);
    // The catalogue's generator unless the scene brings its own.
    if (!makeCommandor) {
        // The closure owns the generator, which therefore lives as long as the closure does and
        // serves both sides.
        auto generator = std::make_shared<BotCommandorAndTeamGenerator>();
        makeCommandor = [generator](const TeamInfo& info, std::uint8_t index) {
            return generator->GenerateBotCommandor(info.averageWeaponPower, info.averageCharPower, index);
        };
    }
    StartCoroutine(BindToMode(Engine::Ref<BotCommandorController>(this)));
}

void BotCommandorController::OnDestroy() {
    // The callbacks hold bare pointers to this controller, so they must be cut before it goes.
    startBinding.Disconnect();
    endBinding.Disconnect();
    masterBinding.Disconnect();
    roomBinding.Disconnect();
    commandorDeaths.clear();
    Foundation::ClearInstance<BotCommandorController>(this);
}

Engine::Routine BotCommandorController::BindToMode(Engine::Ref<BotCommandorController> self) {
    while (self && !Battle::LevelModeControllerAbstract::Instance()) co_await Engine::NextFrame{};
    // The controller may have been destroyed during the wait, so it is checked again before use.
    if (!self) co_return;
    auto* mode = Battle::LevelModeControllerAbstract::Instance();
    self->startBinding = mode->OnStartGame.Connect([raw = self.Get()] { raw->StartBattle(); });
    if (auto* interceptor = Battle::NetworkMessageInterceptor::Instance())
        self->masterBinding =
            interceptor->MasterClientSwitchedEvent.Connect([raw = self.Get()](const Net::PlayerPtr& master) {
                // The event tells of any new master; just the client that became one has to act.
                if (master && master->isLocal) raw->OnBecameMaster();
            });
    self->endBinding = mode->OnEndRound.Connect([raw = self.Get()] { raw->RoundEnd(); });
    // The master may publish the list again before the start (a commander gave its place to a player):
    // every other client that knows the commanders follows it.
    if (auto* interceptor = Battle::NetworkMessageInterceptor::Instance())
        self->roomBinding = interceptor->CustomRoomPropertiesChangedEvent.Connect(
            [raw = self.Get()](const Net::Hashtable& changed) {
                if (raw->_teamsPrepared && !raw->_battleStarted && changed.contains(std::string(BOT_DATA)) &&
                    !Net::Network::Client().IsMasterClient())
                    raw->TryReadRoom();
            });
}

void BotCommandorController::Subscribe(EscortBotCommandor& commandor) {
    commandorDeaths.push_back(
        commandor.OnBotDeath.Connect([this](std::uint8_t index, int team) { AnyBotDeath(index, team); }));
}

void BotCommandorController::RoundEnd() {
    // Set before the bots are stopped, so that a death from here on brings in no successor.
    _roundEnd = true;
    StopAllBotBehaviour();
}

void BotCommandorController::ShowTeam(const std::vector<std::unique_ptr<EscortBotCommandor>>& list) {
    auto nameOf = [](const auto& item) { return item && item->Name ? *item->Name : std::string(); };
    for (const auto& commandor : list) {
        if (!commandor) continue;
        for (const auto& bot : commandor->GetBotTeam()) {
            if (!bot) continue;
            const auto hero = Data::ServerData::Characters().GetItemModel(bot->generalData.GetSkinId());
            const auto weapon = Data::ServerData::Weapons().GetItemByWeaponId(bot->generalData.GetWeaponId());
            Engine::Log::Warning("Bot ID = " + std::to_string(bot->ID) + ", name = " + bot->nickname +
                                 " character " + nameOf(hero) + " with weapon " + nameOf(weapon));
        }
        Engine::Log::Warning("------------");
    }
}

void BotCommandorController::StopAllBotBehaviour() {
    for (int team : {1, 2})
        for (auto& commandor : GetCommandorTeamByNumber(team)) commandor->StopBehaviour();
}

void BotCommandorController::SetBehaviour() {
    if (!Net::Network::Client().IsMasterClient()) return;
    for (int team : {1, 2}) {
        auto& list = GetCommandorTeamByNumber(team);
        if (list.empty()) continue;
        // One commander per side defends, drawn at random: with three commanders and a draw of 1
        // the second defends and the others attack. A lone commander always defends.
        const int defender = Engine::Random::RangeInt(0, static_cast<int>(list.size()));
        for (int i = 0; i < static_cast<int>(list.size()); ++i)
            list[static_cast<std::size_t>(i)]->SetCurrentBehaviourModel(
                i == defender ? BehaviourModel::Defender : BehaviourModel::Attack);
    }
}

void BotCommandorController::StartBattle() {
    // Set on every client, not just the master, because reading the list and taking over as master
    // depend on it.
    _battleStarted = true;
    if (!Net::Network::Client().IsMasterClient() || _roundEnd) return;
    SetBehaviour();
    for (int team : {1, 2}) StartCoroutine(SpawnTeam(Engine::Ref<BotCommandorController>(this), team));
}

Engine::Routine BotCommandorController::SpawnTeam(Engine::Ref<BotCommandorController> self, int team) {
    // The list is fetched again at each step and walked by index: it may grow between frames,
    // which would break an iterator or a reference held across the wait.
    for (std::size_t i = 0; self && i < self->GetCommandorTeamByNumber(team).size(); ++i) {
        if (self->_roundEnd) co_return;
        self->SpawnFirstBot(*self->GetCommandorTeamByNumber(team)[i]);
        co_await Engine::NextFrame{};
    }
}

void BotCommandorController::SpawnFirstBot(EscortBotCommandor& commandor) {
    SpawnBotInCommandorTeam(commandor, false);
}

// Copies what a spawn needs, so the record stays usable whatever happens to the bot. The time set
// here is the bot's own; WaitingBots overwrites it with what is left.
Battle::BotRespawnRecord BotCommandorController::RespawnRecordOf(const EscortBot& bot) {
    Battle::BotRespawnRecord record;
    record.ID = bot.ID;
    record.team = bot.team;
    record.respawnTime = bot.RespawnAfter();
    record.data = BotTeamRecord::GetBotData(bot);
    return record;
}

void BotCommandorController::SpawnBotInCommandorTeam(EscortBotCommandor& commandor, bool isBotDeath) {
    // Every client keeps the commander's bookkeeping (who is next, and when), so that a new master goes
    // on from it; only the master brings the bots in.
    const bool master = Net::Network::Client().IsMasterClient();
    auto* respawn = dynamic_cast<Battle::EscortRespawnSystem*>(Battle::RespawnSystem::Instance());
    // The uses of this pointer below are on the master's paths and rely on this test.
    if (master && !respawn) {
        Engine::Log::Error("[Bots] No escort respawn system: commander " +
                           std::to_string(commandor.commandorIndex) + " brings no bot in");
        return;
    }
    if (auto bot = commandor.TryGetBotForSpawn()) {
        if (isBotDeath) {
            // The successor waits out its own respawn time, not that of the bot that died.
            AwaitBot(commandor, *bot, bot->GetRespawnTime());
            if (master)
                StartCoroutine(RespawnAfterDeath(Engine::Ref<BotCommandorController>(this),
                                                 RespawnRecordOf(*bot), bot->GetRespawnTime()));
        } else if (master) {
            // Entered at once, without waiting for the hero; other clients do it in BotEntered.
            _inBattle.insert({commandor.Team, commandor.commandorIndex});
            respawn->SpawnBot(RespawnRecordOf(*bot));
        }
        return;
    }
    // Nobody is ready, so the bot goes to the respawn system's plan with the time from
    // RespawnAfter, and no routine is started here.
    if (auto bot = commandor.GetClosestRespawnBot()) {
        AwaitBot(commandor, *bot, bot->RespawnAfter());
        if (master) respawn->AddBotToPlan(RespawnRecordOf(*bot));
    }
}

// The record is taken by value because the routine outlives the call that started it.
Engine::Routine BotCommandorController::RespawnAfterDeath(Engine::Ref<BotCommandorController> self,
                                                          Battle::BotRespawnRecord bot,
                                                          std::int64_t seconds) {
    co_await Engine::WaitForSeconds{static_cast<double>(seconds)};
    // A master that left meanwhile hands the respawn to the new one, which plans it from its own record.
    if (!self || self->_roundEnd || !Net::Network::Client().IsMasterClient()) co_return;
    // Looked up after the wait, since the system seen at the start may be gone by now.
    if (auto* respawn = dynamic_cast<Battle::EscortRespawnSystem*>(Battle::RespawnSystem::Instance()))
        respawn->SpawnBot(bot);
}

void BotCommandorController::AnyBotDeath(std::uint8_t commandorIndex, int team) {
    auto& list = GetCommandorTeamByNumber(team);
    auto* commandor = GetCommandorByIndex(list, commandorIndex);
    if (!commandor) return;
    // The role moves before the successor is chosen, because GetBotForRespawn chooses by role.
    // After the move this commander attacks and sends its first ready bot, unless it is alone on
    // its side and defends again.
    if (commandor->CurrentBehaviourModel() == BehaviourModel::Defender)
        ResetBehaviourModel(list, commandorIndex);
    if (!_roundEnd) SpawnBotInCommandorTeam(*commandor, true);
}

namespace {

// The first of the lowest role value among commanders with a bot in fight; the first of all when none has
// one.
EscortBotCommandor* BestDefender(const std::vector<EscortBotCommandor*>& list) {
    EscortBotCommandor* best = list.empty() ? nullptr : list.front();
    // Empty until a bot in fight is found; a number could not stand for that, as -1 is itself a
    // possible role.
    std::optional<int> bestRole;
    for (auto* candidate : list) {
        const auto& bot = candidate->GetCurrentBot();
        if (!bot) continue;
        const int role = EscortBotCommandor::GetRoleByWeapon(bot->generalData.GetWeaponId());
        if (!bestRole || role < *bestRole) {
            bestRole = role;
            best = candidate;
        }
    }
    return best;
}

}  // namespace

void BotCommandorController::ResetBehaviourModel(std::vector<std::unique_ptr<EscortBotCommandor>>& list,
                                                 std::uint8_t oldDefenderIndex) {
    std::vector<EscortBotCommandor*> others;
    for (auto& commandor : list) {
        if (commandor->commandorIndex == oldDefenderIndex)
            commandor->SetCurrentBehaviourModel(BehaviourModel::Attack);
        else
            others.push_back(commandor.get());
    }
    // Two or more others are ranked by their current bots; a single other gets the role even
    // without a bot in fight. With no others the old defender takes it back, so a side with
    // commanders does not end up without one.
    EscortBotCommandor* next = others.size() > 1    ? BestDefender(others)
                               : others.size() == 1 ? others.front()
                               : list.empty()       ? nullptr
                                                    : list.front().get();
    if (next) next->SetCurrentBehaviourModel(BehaviourModel::Defender);
}

// Ranks the whole side, including the present defender, and gives null for an empty list. The
// pointer belongs to the list and is valid while the commander stays in it.
EscortBotCommandor* BotCommandorController::GetBestDefenderCommandor(
    const std::vector<std::unique_ptr<EscortBotCommandor>>& list) {
    std::vector<EscortBotCommandor*> all;
    for (const auto& commandor : list) all.push_back(commandor.get());
    return BestDefender(all);
}

}  // namespace Quornix::AI
