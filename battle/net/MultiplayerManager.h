#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "backend/records/Repository.h"
#include "foundation/scenes/BattleJoinInfo.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"
#include "platform/net/Message.h"
#include "platform/net/NetworkSettings.h"
#include "platform/net/Player.h"
#include "platform/net/RpcDecl.h"

namespace Quornix::Net {
class NetworkView;
}

namespace Quornix::Battle {

class LevelModeControllerAbstract;

enum class GameModeType { Escort = 0, EscortEducation = 1, Arena = 2, BattleTest = 3 };
enum class MapTheme { Green = 0, Oil = 1 };

// What matchmaking reads of the signed-in player: the profile's level, experience, tier, rating and
// nickname, the first menu tutorial's completion and the hero slots in their stored order.
struct MatchmakingPlayer {
    struct Slot {
        bool hasHero = false;
        int heroLevel = 0;
        VantrelLab::Nivorn::RarityLevel heroRarity = VantrelLab::Nivorn::RarityLevel::Simple;
        // An absent weapon counts as level 0 of rarity Simple.
        int weaponLevel = 0;
        VantrelLab::Nivorn::RarityLevel weaponRarity = VantrelLab::Nivorn::RarityLevel::Simple;
    };
    int level = 0;
    int exp = 0;
    int tier = 0;
    int rating = 0;
    std::string nickname;
    bool educationComplete = false;
    std::vector<Slot> slots;
};

// The client's way into a real-time battle: it settles the player's beginner status, connects, opens the
// tutorial room or searches the lobby for a room of the player's mode, rating bucket, tier and experience
// and creates one on a map drawn by weight when none is found, and publishes the player's properties in
// the room. It lives on an object kept for the app's life, next to the NetworkMessageInterceptor whose
// events drive it.
class MultiplayerManager : public Foundation::BattleJoinInfo {
public:
    enum class TypeDispersion { Min = 0, Max = 1 };

    struct MapToLoad {
        std::string sceneName;
        GameModeType gameModeType = GameModeType::Escort;
        MapTheme mapTheme = MapTheme::Green;
        int weight = 0;
        MapToLoad() = default;
        MapToLoad(std::string sceneName, GameModeType gameModeType, MapTheme mapTheme, int weight)
            : sceneName(std::move(sceneName)),
              gameModeType(gameModeType),
              mapTheme(mapTheme),
              weight(weight) {}
        bool operator==(const MapToLoad&) const = default;
    };

    struct PlayerPower {
        std::int32_t characterPower = 0;
        std::int32_t weaponPower = 0;
        bool operator==(const PlayerPower&) const = default;
    };

    static constexpr int ESCORT_MODE_MAX_PLAYER = 6;
    static constexpr int ARENA_MODE_MAX_PLAYER = 3;
    static constexpr int SOME_MODE_MAX_PLAYER = 2;
    static_assert(SOME_MODE_MAX_PLAYER == Foundation::BattleJoinInfo::kDefaultMaxPlayers);
    static constexpr float TIME_FOR_JOIN_ROOM_BEGINNER = 10;
    static constexpr float TIME_FOR_JOIN_ROOM_EDUCATION = 5;
    static constexpr float TIME_FOR_JOIN_ROOM_GENERAL = 20;
    static constexpr float INTERVAL_INTERNET_CHECK = 1;
    // The countdown runs on from here on a client that becomes master before the battle has started:
    // its first frame closes the room and sends the prepare step again.
    static constexpr float TIME_FOR_HANDSHAKE_RESTART = 4;
    // The prepare step goes out on the first frame that leaves less than this.
    static constexpr float TIME_FOR_PREPARE = 4;
    // How long the master waits, after the countdown, for every client's ready report before it starts
    // the battle without the missing ones.
    static constexpr double HANDSHAKE_TIMEOUT = 15;
    static constexpr std::string_view BOT_DATA = "BD";
    static constexpr std::string_view MainLobbyName = "ZarnLobby";
    static constexpr std::string_view _connectSettings = "0.6";
    static constexpr std::string_view EducationSceneName = "Training_Scene";
    static constexpr std::int32_t ManagerViewId = 999;
    // Settings of the service, applied at creation.
    static constexpr int SendRate = 25;
    static constexpr int SerializationRate = 15;
    static constexpr double BackgroundTimeout = 10;
    // The profile level below which a player is a beginner, and the first level past the post-beginner.
    static constexpr int BeginnerLevel = 3;
    static constexpr int PostBeginnerEndLevel = 5;
    static constexpr int CountSlotsForCalculate = 3;
    // A connection, search or creation still without a room after this long gives up (back to the menu);
    // a taken room name is drawn again this many times.
    static constexpr double RoomWaitSeconds = 30;
    static constexpr int CreateRoomAttempts = 5;

    // Room keys.
    static constexpr std::string_view MapKey = "C0";
    static constexpr std::string_view ModeKey = "C1";
    static constexpr std::string_view TierKey = "C3";
    static constexpr std::string_view ExpKey = "C4";
    static constexpr std::string_view RatingKey = "C9";
    static constexpr std::string_view HeroesKey = "H";
    static constexpr std::string_view NamesKey = "NTR";
    static constexpr std::string_view SeedKey = "RM";
    static constexpr std::string_view EducationModeCode = "EE";
    // Player keys.
    static constexpr std::string_view NickKey = "Nick";
    static constexpr std::string_view PlayerRatingKey = "Rating";
    static constexpr std::string_view IdKey = "ID";
    static constexpr std::string_view CharacterPowerKey = "CP";
    static constexpr std::string_view WeaponPowerKey = "WP";

    // The start handshake, on the manager's view: only the master client sends its steps.
    static constexpr Net::RpcDecl StartPrepareCall{"StartPrepareGameStateRPC", Net::RpcSender::Master};
    static constexpr Net::RpcDecl ReadyForStartCall{"OnReadyForStartRPC", Net::RpcSender::Master};
    static constexpr Net::RpcDecl StartGameCall{"StartGameRPC", Net::RpcSender::Master};

    // How far this client has come through the handshake of the current room.
    enum class HandshakeStage { None = 0, Preparing = 1, Prepared = 2, Ready = 3, Started = 4 };

    static MultiplayerManager* Instance();

    // The analytics events sent before a room is created; the analytics layer sets them.
    struct Analytics {
        std::function<void(int playerLevel)> createRoom;
        std::function<void()> tutorialFirstBattle;
    };
    static void SetAnalytics(Analytics analytics);

    // Settings of the manager's object.
    std::vector<MapToLoad> _mapToLoad;
    bool fullLog = true;
    // Where the signed-in player is read from; the player data by default.
    std::function<std::optional<MatchmakingPlayer>()> playerSource = &ReadSignedInPlayer;

    GameModeType currentGameMode = GameModeType::Escort;

    void JoinToMapByMode(GameModeType mode);
    void RestartCurrentGame() { JoinToMapByMode(currentGameMode); }
    void JoinFilteredRoom();
    GameModeType GetCurrentGameMode() const { return currentGameMode; }
    static constexpr int GetMaxPlayers(GameModeType mode) {
        switch (mode) {
            case GameModeType::Escort:
                return ESCORT_MODE_MAX_PLAYER;
            case GameModeType::Arena:
                return ARENA_MODE_MAX_PLAYER;
            default:
                return SOME_MODE_MAX_PLAYER;
        }
    }
    // The room size a search asks for: the mode's maximum, but the sandbox's rooms hold six, and a search
    // for rooms of two would never find one.
    static constexpr int SearchRoomSize(GameModeType mode) {
        return mode == GameModeType::BattleTest ? ESCORT_MODE_MAX_PLAYER : GetMaxPlayers(mode);
    }
    bool IsEducationComplete() const;
    // Leaves the room and disconnects.
    void LeaveRoom();

    // The countdown's starting value for the room just joined: 20 s for the battle test, 5 s while the
    // first menu tutorial is not complete, 10 s for a beginner, 20 s else.
    float GetJoinTime() const;
    HandshakeStage Stage() const { return handshakeStage; }

    // Raised once a second with the connectivity: in a room, whether the transport's acknowledgements
    // still come; outside, whether the check host resolves.
    Engine::Event<bool> OnCheckForPing;
    bool GetConnectedStatus();
    // The answer of the last lookup of the check host (connected before the first), and a new lookup
    // started when none is under way: the frame never waits for the resolver.
    static bool IsInternetConnectionAvailable();

    bool InRoom() const { return _inRoom; }
    const std::string& CurrentGameLevelName() const { return _currentGameLevelName; }
    bool IsPlayerBeginner() const { return _isPlayerBeginner; }
    bool IsPlayerPostBeginner() const { return _isPlayerPostBeginner; }
    // The short id this client published in the current room (0 before).
    std::int16_t MyShortId() const { return _myShortId; }

    // The pieces of matchmaking, for the tests and the developer tools.
    static std::string GetRoomSearchFilter(GameModeType mode, const MatchmakingPlayer& player);
    static int RoomRating(int rating);
    static int GetExpirienceDispersion(TypeDispersion type, int exp, int tier);
    static std::optional<MapToLoad> ChooseRandomMap(const std::vector<MapToLoad>& maps);
    static int GetMapWeight(const MapToLoad& map) { return map.weight; }
    // The maps of the mode the player may get: every Oil map, and the Green ones from the map-pack rank.
    std::vector<MapToLoad> GetAvailableMapByGameMode(GameModeType mode, int playerLevel) const;
    static PlayerPower CalculatePlayerPower(const std::vector<MatchmakingPlayer::Slot>& slots);
    static std::string CreateRandomName();
    // The player as the player data hold it; none until a profile has been entered.
    static std::optional<MatchmakingPlayer> ReadSignedInPlayer();

    bool IsBattleTutorial() const override { return currentGameMode == GameModeType::EscortEducation; }
    int MaxPlayersInGame() const override { return GetMaxPlayers(currentGameMode); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    bool WantsFrameCalls() const override { return true; }

private:
    // The handshake (master: the countdown, prepare, ready and start; every client: the steps).
    Engine::Routine RunCountdown(float countdown);
    void StartPrepareGameState();
    void StartPrepareGameStateRPC();
    Engine::Routine StartPrepareGameStateAsync();
    void StartReadyState();
    void OnReadyForStartRPC();
    Engine::Routine ReadyStageAsync();
    void StartGame();
    Engine::Routine StartGameIfAllReady();
    void StartGameRPC();
    Engine::Routine StartGameAsync();
    void ResetHandshake();
    void OnMasterClientSwitched(const Net::PlayerPtr& newMaster);
    void CheckForPing(bool inRoom);

    void SetNetworkSettings();
    Engine::Routine CheckPlayerBeginnerStatus();
    Engine::Routine WaitForRoom(std::uint64_t request);
    Engine::Routine WaitForFillPlayers();
    MatchmakingPlayer Player() const;
    void MyOnConnectedToMaster();
    void MyOnRandomJoinFailed(const Net::ValueArray& codeAndMessage);
    void MyOnCreateRoomFailed(const Net::ValueArray& codeAndMessage);
    void MyOnJoinedRoom();
    void OnDisconnected();
    void OnPlayerPropertiesChanged(const Net::PlayerPtr& player, const Net::Hashtable& changed);
    void StartEducationBattle();
    void CreateEducationRoom(Net::RoomOptions options);
    void CreateRoom();
    void CreateBattleTestRoom();
    void FillEscortModeOptions(Net::RoomOptions& options) const;
    void FillArenaModeOptions(Net::RoomOptions& options) const;
    void CreateMatchmakingRoom(Net::RoomOptions options);
    bool SendCreateRoom();
    void FillMyStats();
    void FillStatsByGameMode();
    std::int16_t DrawShortId() const;
    // Back to the main menu with a log: the battle cannot be reached.
    void GiveUp(const std::string& why);

    std::string _currentGameLevelName;
    bool _inRoom = false;
    bool _isAllReadyToGame = false;
    HandshakeStage handshakeStage = HandshakeStage::None;
    // The handshake's routines of this room; stopped when the room is left or the handshake restarts.
    std::vector<Engine::RoutineHandle> handshakeRoutines;
    Engine::Connection prepareBinding;
    Engine::Connection readyBinding;
    float _checkInternetTimer = 0;
    std::int32_t _lastACKTime = 0;
    double _lastACKTimeReceived = 0;
    bool _isEducationComplete = false;
    bool _isPlayerBeginner = false;
    bool _isPlayerPostBeginner = false;
    Engine::Ref<Net::NetworkView> _networkView;
    Net::TypedLobby _mainLobby{std::string(MainLobbyName), Net::LobbyType::SqlLobby};
    std::int16_t _myShortId = 0;
    // The room being created, drawn again under a new name when the name is taken.
    std::optional<Net::RoomOptions> pendingCreate;
    int createAttempts = 0;
    std::uint64_t request = 0;
    std::vector<Engine::Event<>::Connection> connections;
    Engine::Event<const Net::ValueArray&>::Connection randomJoinFailed;
    Engine::Event<const Net::ValueArray&>::Connection createRoomFailed;
    Engine::Event<const Net::PlayerPtr&, const Net::Hashtable&>::Connection propertiesChanged;
    Engine::Connection masterSwitched;
    Engine::Connection playerLeft;
};

}  // namespace Quornix::Battle
