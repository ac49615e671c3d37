#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ai/BotTeamRecord.h"
#include "ai/EscortBrains.h"
#include "battle/RespawnSystem.h"
#include "effects/ultas/UltaController.h"

#include "heroes/BattleServices.h"
#include "heroes/Team.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Routine.h"
#include "platform/engine/navigation/NavMeshAgent.h"

namespace Quornix::AI {

// A bot in its commander's list: its record with role, respawn state and events.
class EscortBot : public BotTeamRecord {
public:
    static constexpr int RESPAWN_TIME = 5;
    Engine::Event<> OnDeath;
    Engine::Event<> BehaviourChange;

    EscortBot() = default;
    explicit EscortBot(const BotTeamRecord& record) : BotTeamRecord(record) {}

    bool CanRespawn() const { return _canRespawn; }
    void MakeRespawnable() { _canRespawn = true; }
    int GetRespawnTime() const { return _respawnTime; }
    std::int64_t RespawnAfter() const { return _respawnTime; }
    void SetBotData(const GeneralBotData& data) { generalData = data; }
    // A random name from the backend's nickname list.
    void GenerateRandomNickname();
    std::int16_t GetId() const { return ID; }
    void Death() {
        _canRespawn = false;
        _respawnTime = RESPAWN_TIME;
        OnDeath.Invoke();
    }
    // A fresh id for the bot's team and commander from the count that runs over the application's life.
    void GenerateID();
    void SetBehaviour(BehaviourModel model) {
        if (model == behaviourModel) return;
        behaviourModel = model;
        BehaviourChange.Invoke();
    }
    BehaviourModel GetBehaviour() const { return behaviourModel; }

private:
    int _respawnTime = RESPAWN_TIME;
    bool _canRespawn = true;
    BehaviourModel behaviourModel = BehaviourModel::None;
};

// One commander of a side: three bots, one of them in the battle at a time.
class EscortBotCommandor {
public:
    // A weapon's fitness to defend, lower is better (a flamethrower, -1, before all).
    enum WeaponRolePriority { Grenade = 0, Electricity = 1, Rocket = 2, Gun = 3, Melee = 4 };

    explicit EscortBotCommandor(std::uint8_t index) : commandorIndex(index) {}
    std::uint8_t commandorIndex;
    int Team = 0;
    // (commandorIndex, team) once the bot in fight has died.
    Engine::Event<std::uint8_t, int> OnBotDeath;

    // Gives every bot the side and a new id, in list order.
    void SetTeam(int team);
    void AddBotToTeam(std::shared_ptr<EscortBot> bot);
    // A new bot of this equipment, a random nickname and this commander's index.
    void AddBotToTeam(const GeneralBotData& botData);
    std::shared_ptr<EscortBot> GetBotByID(std::int16_t id) const;
    const std::vector<std::shared_ptr<EscortBot>>& GetBotTeam() const { return _botTeam; }
    const std::shared_ptr<EscortBot>& GetCurrentBot() const { return _currentBotInFight; }

    BehaviourModel CurrentBehaviourModel() const { return _currentBehaviourModel; }
    // The bot in fight, then every bot, then the commander take the role.
    void SetCurrentBehaviourModel(BehaviourModel model);
    void StopBehaviour() { SetCurrentBehaviourModel(BehaviourModel::None); }

    bool CanRespawnAnyone() const;
    // The bot to spawn next, which becomes the bot in fight; none when every bot waits for the others.
    std::shared_ptr<EscortBot> TryGetBotForSpawn();
    // Every bot available again and one drawn at random, which becomes the bot in fight.
    std::shared_ptr<EscortBot> GetClosestRespawnBot();

    static int GetRoleByAttackLogic(int attackLogic);
    static int GetRoleByWeapon(int weaponId);
    // Of two bots, the one whose weapon defends better (b only when strictly better).
    static const std::shared_ptr<EscortBot>& CompareWeaponByRole(const std::shared_ptr<EscortBot>& a,
                                                                 const std::shared_ptr<EscortBot>& b);

private:
    std::shared_ptr<EscortBot> GetBotForRespawn() const;
    void BotDeath();

    BehaviourModel _currentBehaviourModel = BehaviourModel::None;
    std::shared_ptr<EscortBot> _currentBotInFight;
    std::vector<std::shared_ptr<EscortBot>> _botTeam;
    std::vector<Engine::Connection> deaths;
};

// The bot hero's ulta as the brains see it: its charge, its use and its length.
class HeroBotUlta : public BotUlta {
public:
    explicit HeroBotUlta(Effects::Ulta::UltaController* ulta) : ulta(ulta) {}
    bool IsCanUsed() const override { return ulta && ulta->IsCanUsed(); }
    bool IsUsingNow() const override { return ulta && ulta->IsUsingNow(); }
    void StartUltaAnimation() override {
        if (ulta) ulta->StartUltaAnimation();
    }
    float GetDuration() const override { return ulta ? ulta->GetDuration() : 0; }

private:
    Engine::Ref<Effects::Ulta::UltaController> ulta;
};

// One per bot hero on every client: holds the bot's record, hero and agent, and on the master client
// attaches the brain of the record's role, swapping it when the role changes; its death marks the record.
class EscortBotBehaviourModelSetter : public Heroes::BotBrain {
public:
    // The brain of a bot hero: its record from the escort mode's commanders.
    static std::unique_ptr<Heroes::BotBrain> Make(const Heroes::BotBrain::Request& request);

    EscortBotBehaviourModelSetter() = default;
    ~EscortBotBehaviourModelSetter() override;
    // The hero's ulta as the brains use it; the hero's own ulta component when none is given.
    void SetData(std::shared_ptr<EscortBot> record, Engine::GameObject* hero, Engine::NavMeshAgent* agent,
                 BotUlta* ulta = nullptr);
    void Death() override;
    const std::shared_ptr<EscortBot>& Bot() const { return bot; }
    BehaviourModel CurrentBehaviour() const { return _currentBehaviour; }
    BotEscortBehaviourModel* Brain() const { return _behaviourModel.Get(); }

private:
    void SetBehaviourModel();
    void OnChangeBehaviour();

    std::shared_ptr<EscortBot> bot;
    Engine::Ref<Engine::GameObject> heroObject;
    std::unique_ptr<HeroBotUlta> ownUlta;
    BotUlta* ultaController = nullptr;
    Engine::Ref<Engine::NavMeshAgent> navAgent;
    BehaviourModel _currentBehaviour = BehaviourModel::None;
    Engine::Ref<BotEscortBehaviourModel> _behaviourModel;
    Engine::Connection behaviourChange;
};

// One side of the battle as the bot generator sees it.
struct TeamInfo {
    int teamNumber = 0;
    int playerCount = 0;
    int averageWeaponPower = 0;
    int averageCharPower = 0;
};

// The escort mode's bot commanders. Only the master client makes commanders and writes the room's
// "BD"/"CD"; "BD" always holds every bot made so far, so a client that reads it late, or after several
// leaves, still rebuilds every commander.
class BotCommandorController : public Engine::Component {
public:
    static constexpr std::string_view BOT_DATA = "BD";
    static constexpr std::string_view CAN_DESERIALIZE = "CD";
    // Places per side, whatever the mode passes.
    static constexpr int MaxPlacesInTeam = 3;

    static BotCommandorController* Instance();

    // True when the commanders are ready on this client, false while a leaver's replacement is under way.
    Engine::Event<bool> OnBotTeamReady;
    // Makes a commander of this index with its three bots for a side (the master's generator).
    using CommandorMaker = std::function<std::unique_ptr<EscortBotCommandor>(const TeamInfo&, std::uint8_t)>;
    void SetCommandorMaker(CommandorMaker maker) { makeCommandor = std::move(maker); }

    // The master fills both sides' free places and publishes them; every other client reads them.
    void PrepareTeams(const TeamInfo& teamOneInfo, const TeamInfo& teamTwoInfo, int maxPlayerInTeam);
    // A player of this side left: the master adds one commander in the free place and publishes the whole
    // list again; every other client reads it. Nothing once the round has ended.
    void PlayerInTeamDisconnected(int teamNumber);
    // A player admitted after the commanders were made took a place of this side: before the battle
    // starts, the master drops the side's first commander (whose bots never came in) and publishes the
    // list again; every other client drops it when it reads the list.
    void PlayerInTeamConnected(int teamNumber);
    // A client that has become master goes on with the battle: roles dealt again (the brains live only on
    // the master), and a commander with no bot in the battle and none waiting brings one in at once.
    void OnBecameMaster();
    // A bot hero of a commander has come into the battle on this client.
    void BotEntered(std::int16_t botId);
    // The bots waiting for a respawn, each with the seconds left of its wait (rounded up), soonest first:
    // every client keeps them, so a new master can bring them in on time.
    std::vector<Battle::BotRespawnRecord> WaitingBots() const;
    bool BattleStarted() const { return _battleStarted; }
    // The round is over: no replacement nor respawn any more, and every bot's brain stops.
    void RoundEnd();
    bool IsRoundEnd() const { return _roundEnd; }
    // The level mode's start, master client: deals the roles and brings every commander's first bot in,
    // a frame between commanders.
    void StartBattle();
    // Master client: one random defender per side, every other commander attacks.
    void SetBehaviour();
    void StopAllBotBehaviour();
    // The bot in fight of that commander died: the defender role moves on, and the master brings the
    // next bot in.
    void AnyBotDeath(std::uint8_t commandorIndex, int team);
    // The old defender attacks; the best other commander defends (the old one again when alone).
    static void ResetBehaviourModel(std::vector<std::unique_ptr<EscortBotCommandor>>& list,
                                    std::uint8_t oldDefenderIndex);
    // Among commanders with a bot in fight, the one whose bot defends best; the first when none has one.
    static EscortBotCommandor* GetBestDefenderCommandor(
        const std::vector<std::unique_ptr<EscortBotCommandor>>& list);
    // Master client: the commander's next bot, at once or (after a death) after its respawn time; when
    // every bot has died, all come back and a random one goes into the respawn plan.
    void SpawnBotInCommandorTeam(EscortBotCommandor& commandor, bool isBotDeath);
    static Battle::BotRespawnRecord RespawnRecordOf(const EscortBot& bot);
    bool IsReady() const { return ready; }
    virtual std::shared_ptr<EscortBot> GetBotData(std::int16_t playerId, std::uint8_t commandorIndex,
                                                  Heroes::Team team);
    std::shared_ptr<EscortBot> GetBotData(std::int16_t id) const;

    // The commander indices a side with this many players gets: from its player count up to the places,
    // both capped at MaxPlacesInTeam.
    static std::vector<std::uint8_t> CommandorIndicesFor(int playerCount, int maxPlayerInTeam);
    // Adds a commander (the master's generator filled its bots) to its side; false when the side has
    // all its places in commanders already or the index is taken.
    bool AddCommandor(std::unique_ptr<EscortBotCommandor> commandor);
    // The index a replacement commander of this side takes: one past the side's highest, or the places
    // count when the side has none; none when the side has no free place.
    std::optional<std::uint8_t> ReplacementIndex(int team) const;

    // Every bot's record text, team one's commanders first: the whole "BD".
    std::vector<std::string> AllRecords() const;
    // Adds every readable record not held yet. Before the battle starts, a commander none of whose bots
    // the records hold any more gave its place to a player and is dropped; after it, nothing is removed.
    // The number of bots added.
    int ReadRecords(const std::vector<std::string>& records);

    std::vector<std::unique_ptr<EscortBotCommandor>>& GetCommandorTeamByNumber(int team) {
        return team == 1 ? botCommandorTeamOne : botCommandorTeamTwo;
    }
    const std::vector<std::unique_ptr<EscortBotCommandor>>& GetCommandorTeamByNumber(int team) const {
        return team == 1 ? botCommandorTeamOne : botCommandorTeamTwo;
    }
    static EscortBotCommandor* GetCommandorByIndex(
        const std::vector<std::unique_ptr<EscortBotCommandor>>& list, std::uint8_t index);
    // The side's summary the teams were prepared with: team one's for 1, team two's otherwise.
    const TeamInfo& GetTeamInfoByNumber(int team) const { return team == 1 ? _teamOneInfo : _teamTwoInfo; }
    // Developer aids: one warning line per bot of the list and a rule after each commander.
    static void ShowTeam(const std::vector<std::unique_ptr<EscortBotCommandor>>& list);
    void ShowMe() const {}

    // Writes the whole list to "BD" with "CD" in one update, on the master only; false elsewhere.
    bool Publish() const;
    // Reads "BD" once "CD" is there; false while either is missing.
    bool TryReadRoom();

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return false; }

private:
    static Engine::Routine BindToMode(Engine::Ref<BotCommandorController> self);
    static Engine::Routine SpawnTeam(Engine::Ref<BotCommandorController> self, int team);
    static Engine::Routine RespawnAfterDeath(Engine::Ref<BotCommandorController> self,
                                             Battle::BotRespawnRecord bot, std::int64_t seconds);
    void Subscribe(EscortBotCommandor& commandor);
    void SpawnFirstBot(EscortBotCommandor& commandor);
    static Engine::Routine ReadWhenPublished(Engine::Ref<BotCommandorController> self,
                                             std::size_t expectedCommandors);
    void StartReading(std::size_t expectedCommandors);
    std::size_t CommandorCount() const { return botCommandorTeamOne.size() + botCommandorTeamTwo.size(); }
    void MakeCommandor(const TeamInfo& info, std::uint8_t index);
    // Every client: the commander's next bot waits `seconds` from now.
    void AwaitBot(const EscortBotCommandor& commandor, const EscortBot& bot, std::int64_t seconds);

    using CommandorKey = std::pair<int, std::uint8_t>;
    struct AwaitedBot {
        Battle::BotRespawnRecord record;
        double dueAt = 0;
    };

    CommandorMaker makeCommandor;
    TeamInfo _teamOneInfo, _teamTwoInfo;
    int _maxPlayerInTeam = MaxPlacesInTeam;
    bool _roundEnd = false;
    bool ready = false;
    // The commanders are known on this client (made or read); a leaver before that leaves a free place
    // the preparation fills.
    bool _teamsPrepared = false;
    bool _battleStarted = false;
    // Commanders whose bot is in the battle (or, on the master, on its way in), and those whose next bot
    // waits for its respawn.
    std::set<CommandorKey> _inBattle;
    std::map<CommandorKey, AwaitedBot> _awaited;
    Engine::RoutineHandle reading;
    std::vector<std::unique_ptr<EscortBotCommandor>> botCommandorTeamOne;
    std::vector<std::unique_ptr<EscortBotCommandor>> botCommandorTeamTwo;
    std::vector<Engine::Connection> commandorDeaths;
    Engine::Connection startBinding, endBinding, masterBinding, roomBinding;
};

}  // namespace Quornix::AI
