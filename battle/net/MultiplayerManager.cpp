/*
 * Takes this client from a mode request to a running battle. JoinToMapByMode connects, and from
 * then on the interceptor's events move things along: reaching the master server starts a room
 * search, a failed search creates a room, a taken name creates it again, and entering the room
 * publishes the player's properties. On the master client a countdown then sends prepare, ready
 * and start to the room over the network view, and handshakeStage makes each client take those
 * steps in that order. GiveUp is the shared way back to the menu, while LeaveRoom and
 * ResetHandshake clear the state one room would otherwise pass on to the next.
 */
#include "battle/net/MultiplayerManager.h"

#include <algorithm>
#include <set>

#include "backend/records/TutorialRecords.h"
#include "battle/LevelModeControllerAbstract.h"
#include "battle/net/BattleNetworkTypes.h"
#include "battle/net/NetworkMessageInterceptor.h"
#include "battle/net/RoomKeyOwners.h"
#include "data/ItemUtilites.h"
#include "data/ServerData.h"
#include "data/UserData.h"
#include "foundation/scenes/LevelLoader.h"
#include "foundation/start/StartupSettings.h"
#include "foundation/util/ConnectionState.h"
#include "foundation/util/SceneInstance.h"
#include "foundation/util/StaticUtilites.h"
#include "platform/engine/core/AppServices.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/core/Time.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Battle {

namespace {
constexpr std::string_view LogPrefix = "[Multiplayer] ";
using Foundation::LevelLoader;
using VantrelLab::Nivorn::RarityLevel;

void Info(const std::string& text) {
    Engine::Log::Info(std::string(LogPrefix) + text);
}
void Error(const std::string& text) {
    Engine::Log::Error(std::string(LogPrefix) + text);
}

Net::NetworkClient& Client() {
    return Net::Network::Client();
}

std::string Key(std::string_view key) {
    return std::string(key);
}

// The same code goes into the room's properties and into the search filter, so both sides must
// take it from here. Null means the mode has no matchmaking code; callers replace it with an empty
// string, because a std::string must not be built from a null pointer.
const char* ModeCode(GameModeType mode) {
    switch (mode) {
        case GameModeType::Escort:
            return "E";
        case GameModeType::Arena:
            return "A";
        case GameModeType::BattleTest:
            return "BT";
        case GameModeType::EscortEducation:
            break;
    }
    return nullptr;
}

// Pieces of the filter: each takes the key and the value.
std::string Piece(std::string_view format, std::string_view key, const std::string& value) {
    // With key C9 and value 600, "{0} = {1}" becomes "C9 = 600". Both markers must be present in
    // the format: find would otherwise return npos and replace would throw.
    std::string out(format);
    out.replace(out.find("{0}"), 3, key);
    out.replace(out.find("{1}"), 3, value);
    return out;
}
// The text is not escaped, so it must not contain a quote of its own; the filter passes only mode
// codes.
std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// The level's random seed every client draws its random objects from.
Net::Value DrawSeed() {
    return Net::Value(static_cast<std::int32_t>(Engine::Random::RangeInt(1000, 9999)));
}

// One empty record per place of the room: the heroes' statistics of the mode and their names.
template <class HeroData>
void FillPlaces(Net::RoomOptions& options) {
    // maxPlayers must already be set when this runs, since it sizes both arrays. A room for 3 gets
    // three hero records and three name records.
    const std::size_t places = options.maxPlayers;
    // This assignment replaces the whole property table, so the mode, map and other keys have to
    // be added after the places are filled.
    options.customRoomProperties = {
        {Key(MultiplayerManager::HeroesKey),
         Net::Value::CustomArray(HeroData::NetworkTypeCode, std::vector<HeroData>(places))},
        {Key(MultiplayerManager::NamesKey),
         Net::Value::CustomArray(HeroNameTeamRatingData::NetworkTypeCode,
                                 std::vector<HeroNameTeamRatingData>(places))},
        {Key(MultiplayerManager::SeedKey), DrawSeed()}};
}

// Held apart from the manager, so the static SetAnalytics works without an instance. Either
// function may be empty, which is why the callers test it before the call.
struct AnalyticsSlot {
    MultiplayerManager::Analytics analytics;
};

}  // namespace

MultiplayerManager* MultiplayerManager::Instance() {
    return Foundation::GetInstance<MultiplayerManager>();
}

void MultiplayerManager::SetAnalytics(Analytics analytics) {
    Engine::AppStatic<AnalyticsSlot>::Get().analytics = std::move(analytics);
}

void MultiplayerManager::Awake() {
    BattleJoinInfo::Awake();
    Foundation::SetInstance(this);
    // A view already on the object is reused, so the handlers below and the fixed id end up on a
    // single view.
    auto* view = GetComponent<Net::NetworkView>();
    if (!view) view = gameObject()->AddComponent<Net::NetworkView>();
    // A scene view every client knows under this id.
    view->SetViewId(ManagerViewId);
    _networkView.Reset(view);
    SetNetworkSettings();
    // Registration comes before any request for a room, because the room's property table carries
    // arrays of these types by their type code. A clash is only logged, and the set-up goes on.
    if (!RegisterBattleNetworkTypes(Client())) Error("a battle network type code is taken by another type");
    view->On(this, StartPrepareCall, [this] { StartPrepareGameStateRPC(); });
    view->On(this, ReadyForStartCall, [this] { OnReadyForStartRPC(); });
    view->On(this, StartGameCall, [this] { StartGameRPC(); });
}

void MultiplayerManager::SetNetworkSettings() {
    Net::NetworkSettings& settings = Client().Settings();
    settings.sendRate = SendRate;
    settings.serializationRate = SerializationRate;
    settings.backgroundTimeout = BackgroundTimeout;
    // The search and the creation each name their lobby themselves, so no separate lobby step is
    // needed after connecting.
    settings.autoJoinLobby = false;
    settings.autoCleanUpPlayerObjects = true;
}

void MultiplayerManager::Start() {
    // Without the interceptor none of the events below is connected. A request could still
    // connect, but no search would follow it, and WaitForRoom would end it after its time limit.
    NetworkMessageInterceptor* interceptor = NetworkMessageInterceptor::Instance();
    if (!interceptor) {
        Error("no network message interceptor: the manager hears nothing of the service");
        return;
    }
    connections.push_back(interceptor->JoinedRoomEvent.Connect([this] { MyOnJoinedRoom(); }));
    connections.push_back(interceptor->ConnectedToMasterEvent.Connect([this] { MyOnConnectedToMaster(); }));
    connections.push_back(interceptor->DisconnectedFromServerEvent.Connect([this] { OnDisconnected(); }));
    randomJoinFailed = interceptor->RandomJoinFailedEvent.Connect(
        [this](const Net::ValueArray& a) { MyOnRandomJoinFailed(a); });
    createRoomFailed = interceptor->CreateRoomFailedEvent.Connect(
        [this](const Net::ValueArray& a) { MyOnCreateRoomFailed(a); });
    propertiesChanged = interceptor->PlayerPropertiesChangedEvent.Connect(
        [this](const Net::PlayerPtr& player, const Net::Hashtable& changed) {
            OnPlayerPropertiesChanged(player, changed);
        });
    masterSwitched = interceptor->MasterClientSwitchedEvent.Connect(
        [this](const Net::PlayerPtr& master) { OnMasterClientSwitched(master); });
    // A client that leaves no longer holds the ready count back.
    playerLeft = interceptor->PlayerDisconnectedEvent.Connect([this](const Net::PlayerPtr&) {
        // Ready is the only stage that passes both tests, so the count is checked again only
        // between this client's ready step and the start of the battle.
        LevelModeControllerAbstract* mode = LevelModeControllerAbstract::Instance();
        if (mode && handshakeStage >= HandshakeStage::Ready && handshakeStage != HandshakeStage::Started)
            mode->CheckAllReady();
    });
}

void MultiplayerManager::OnDestroy() {
    // The connections let go of the interceptor's events whether it still exists or not.
    connections.clear();
    // The callbacks hold a bare this, so a connection left open would call into a destroyed
    // manager.
    randomJoinFailed.Disconnect();
    createRoomFailed.Disconnect();
    propertiesChanged.Disconnect();
    masterSwitched.Disconnect();
    playerLeft.Disconnect();
    prepareBinding.Disconnect();
    readyBinding.Disconnect();
    BattleJoinInfo::OnDestroy();
    Foundation::ClearInstance(this);
}

// ---- the player ----

std::optional<MatchmakingPlayer> MultiplayerManager::ReadSignedInPlayer() {
    const Data::ProfileController* profiles = Data::UserData::profileController();
    // No profile gives nullopt, not an empty player: CheckPlayerBeginnerStatus relies on the
    // difference to go on waiting.
    if (!profiles || !profiles->CurrentProfile()) return std::nullopt;
    const auto& profile = *profiles->CurrentProfile();
    MatchmakingPlayer player;
    player.level = Data::UserData::CurrentLevel();
    player.exp = profile.Exp;
    player.tier = profile.Tier;
    player.rating = profile.EloRating;
    player.nickname = profile.Name.value_or("");
    player.educationComplete =
        profiles->IsTutorialComplete(VantrelLab::Nivorn::Tutorial::TutorialVariants::BattleAndChest);
    if (const Data::SlotsController* slots = Data::UserData::slotsController()) {
        for (const auto& slot : slots->GetData()) {
            // Null slots are dropped, but a slot without a hero is still added with hasHero false,
            // so the stored order is kept and CalculatePlayerPower does the skipping.
            if (!slot) continue;
            MatchmakingPlayer::Slot s;
            s.hasHero = slot->CharacterId.has_value();
            if (s.hasHero) {
                s.heroLevel =
                    Data::ItemUtilites::GetMyItemLevelByGuid(Data::ItemType::Char, slot->CharacterId);
                s.heroRarity = Data::ServerData::GetRarityByGuid(Data::ItemType::Char, slot->CharacterId);
            }
            // The weapon is read whether or not the slot has a hero; the power calculation later
            // ignores the weapon of a slot without one.
            if (slot->WeaponId) {
                s.weaponLevel =
                    Data::ItemUtilites::GetMyItemLevelByGuid(Data::ItemType::Weapon, slot->WeaponId);
                s.weaponRarity = Data::ServerData::GetRarityByGuid(Data::ItemType::Weapon, slot->WeaponId);
            }
            player.slots.push_back(s);
        }
    }
    return player;
}

MatchmakingPlayer MultiplayerManager::Player() const {
    // The source is read afresh on each call, so the search and a later room creation can see
    // different values if the profile changes in between. The fallback player has level, tier,
    // experience and rating 0.
    if (auto player = playerSource ? playerSource() : std::nullopt) return *player;
    Error("no signed-in profile: matchmaking reads an empty one");
    return {};
}

bool MultiplayerManager::IsEducationComplete() const {
    // Asks the source directly, unlike GetJoinTime and the tutorial choice, which use the flag
    // stored for the current request.
    auto player = playerSource ? playerSource() : std::nullopt;
    return player && player->educationComplete;
}

Engine::Routine MultiplayerManager::CheckPlayerBeginnerStatus() {
    // Polls once a frame until a profile exists; until then the three flags keep their earlier
    // values. Levels up to 2 count as beginner, 3 and 4 as post-beginner, and from 5 on as
    // neither.
    while (true) {
        if (auto player = playerSource ? playerSource() : std::nullopt) {
            _isPlayerBeginner = player->level < BeginnerLevel;
            _isPlayerPostBeginner = player->level >= BeginnerLevel && player->level < PostBeginnerEndLevel;
            _isEducationComplete = player->educationComplete;
            co_return;
        }
        co_await Engine::NextFrame{};
    }
}

// ---- the battle request ----

void MultiplayerManager::JoinToMapByMode(GameModeType mode) {
    // Started ahead of the connection because MyOnConnectedToMaster chooses between the tutorial
    // room and a search by the education flag this routine sets.
    StartCoroutine(CheckPlayerBeginnerStatus());
    currentGameMode = mode;
    JoinFilteredRoom();
    LevelLoader::LoadLevel();
}

void MultiplayerManager::JoinFilteredRoom() {
    // Between battles the client is disconnected; a request made in a room leaves it first.
    if (Client().IsConnected()) LeaveRoom();
    Client().Settings().fullLog = fullLog;
    // A creation left over from an earlier request must not be sent again under this one, and the
    // count of tried names starts over with it.
    pendingCreate.reset();
    createAttempts = 0;
    // The new number retires the waits of earlier requests: each WaitForRoom holds the number it
    // was started with and ends when the two differ.
    const std::uint64_t current = ++request;
    if (!Client().ConnectUsingSettings(std::string(_connectSettings))) {
        Error("the connection request was refused");
        LevelLoader::FailLoadInternal();
        return;
    }
    StartCoroutine(WaitForRoom(current));
}

Engine::Routine MultiplayerManager::WaitForRoom(std::uint64_t current) {
    // Counted in unscaled time, so a slowed or paused game clock does not stretch the limit.
    double waited = 0;
    while (!_inRoom && waited <= RoomWaitSeconds) {
        co_await Engine::NextFrame{};
        waited += Engine::Time::UnscaledDeltaTime();
        // Tested right after each frame, before the time limit, so a wait that belongs to an older
        // request cannot give up on a newer one.
        if (current != request) co_return;
    }
    // The limit covers connecting, searching and creating together. A room entered in the very
    // frame that passes the limit still counts as success.
    if (!_inRoom) GiveUp("no room after " + std::to_string(static_cast<int>(RoomWaitSeconds)) + " s");
}

void MultiplayerManager::GiveUp(const std::string& why) {
    Error(why + "; back to the main menu");
    // Raising the number ends the WaitForRoom still running for this request, which would
    // otherwise reach its limit and give up a second time.
    ++request;
    pendingCreate.reset();
    LeaveRoom();
    LevelLoader::FailLoadInternal();
}

void MultiplayerManager::MyOnConnectedToMaster() {
    // An unfinished tutorial takes precedence over the requested mode, except for the battle test.
    // currentGameMode keeps the requested value, so later code such as GetJoinTime recognises the
    // tutorial by the flag and not by the mode.
    if (!_isEducationComplete && currentGameMode != GameModeType::BattleTest) {
        StartEducationBattle();
        return;
    }
    const std::string filter = GetRoomSearchFilter(currentGameMode, Player());
    Info("searching a room: " + filter);
    // The filter carries all the conditions, so the table of expected properties stays empty. A
    // search without a match comes back through MyOnRandomJoinFailed; a false result here means
    // nothing was sent and no answer will come, so the request is given up at once.
    if (!Client().JoinRandomRoom({}, static_cast<std::uint8_t>(SearchRoomSize(currentGameMode)),
                                 Net::MatchmakingMode::SerialMatching, _mainLobby, filter))
        GiveUp("the room search could not be sent");
}

void MultiplayerManager::StartEducationBattle() {
    const Analytics& analytics = Engine::AppStatic<AnalyticsSlot>::Get().analytics;
    if (analytics.tutorialFirstBattle) analytics.tutorialFirstBattle();
    Net::RoomOptions options;
    options.isVisible = true;
    options.isOpen = false;
    // Set before the options are filled, so the table gets one hero record and one name record.
    // The room is closed as well, so the player is alone in it.
    options.maxPlayers = 1;
    FillEscortModeOptions(options);
    CreateEducationRoom(std::move(options));
}

void MultiplayerManager::CreateEducationRoom(Net::RoomOptions options) {
    // Added after FillEscortModeOptions, which replaces the table. Unlike CreateMatchmakingRoom,
    // no property is listed for the lobby, since nobody else can join this room.
    options.customRoomProperties[Key(ModeKey)] = Net::Value(std::string(EducationModeCode));
    options.customRoomProperties[Key(MapKey)] = Net::Value(std::string(EducationSceneName));
    pendingCreate = std::move(options);
    SendCreateRoom();
}

// The reason for the failure is not looked at: whatever stopped the search, the client goes on to
// create a room of its own.
void MultiplayerManager::MyOnRandomJoinFailed(const Net::ValueArray&) {
    CreateRoom();
}

void MultiplayerManager::CreateRoom() {
    if (currentGameMode == GameModeType::BattleTest) {
        CreateBattleTestRoom();
        return;
    }
    Net::RoomOptions options;
    options.isVisible = true;
    // A beginner's room stays closed: the battle fills with bots after the countdown.
    options.isOpen = !_isPlayerBeginner;
    const int max = GetMaxPlayers(currentGameMode);
    // The halving is an integer division: a post-beginner's Escort room has 6 / 2 = 3 places and
    // an Arena room 3 / 2 = 1. This has to precede the fill calls below, which size their arrays
    // by it.
    options.maxPlayers = static_cast<std::uint8_t>(_isPlayerPostBeginner ? max / 2 : max);
    if (currentGameMode == GameModeType::Escort) FillEscortModeOptions(options);
    if (currentGameMode == GameModeType::Arena) FillArenaModeOptions(options);
    const Analytics& analytics = Engine::AppStatic<AnalyticsSlot>::Get().analytics;
    if (analytics.createRoom) analytics.createRoom(Player().level);
    CreateMatchmakingRoom(std::move(options));
}

void MultiplayerManager::CreateBattleTestRoom() {
    Net::RoomOptions options;
    options.isVisible = true;
    options.isOpen = true;
    options.maxPlayers = static_cast<std::uint8_t>(SearchRoomSize(GameModeType::BattleTest));
    // Only the seed is stored at this point; no hero or name records are laid out for this mode.
    options.customRoomProperties = {{Key(SeedKey), DrawSeed()}};
    CreateMatchmakingRoom(std::move(options));
}

void MultiplayerManager::FillEscortModeOptions(Net::RoomOptions& options) const {
    FillPlaces<EscortHeroData>(options);
}

void MultiplayerManager::FillArenaModeOptions(Net::RoomOptions& options) const {
    FillPlaces<ArenaHeroData>(options);
}

void MultiplayerManager::CreateMatchmakingRoom(Net::RoomOptions options) {
    const MatchmakingPlayer player = Player();
    // Only the room's creator draws a map. Clients that join read its scene name from the room in
    // MyOnJoinedRoom.
    const std::optional<MapToLoad> map =
        ChooseRandomMap(GetAvailableMapByGameMode(currentGameMode, player.level));
    if (!map || map->sceneName.empty()) {
        GiveUp("no map for the mode " + std::to_string(static_cast<int>(currentGameMode)));
        return;
    }
    // A reference into options, used to add to what the fill step stored there; it must not be
    // used after options is moved below.
    auto& table = options.customRoomProperties;
    const char* code = ModeCode(currentGameMode);
    table[Key(ModeKey)] = Net::Value(std::string(code ? code : ""));
    table[Key(TierKey)] = Net::Value(static_cast<std::int32_t>(player.tier));
    // The bucket is stored, not the raw rating, because the filter compares for equality: players
    // rated 450 and 780 both use 600 and can meet.
    table[Key(RatingKey)] = Net::Value(static_cast<std::int32_t>(RoomRating(player.rating)));
    table[Key(MapKey)] = Net::Value(map->sceneName);
    table[Key(ExpKey)] = Net::Value(static_cast<std::int32_t>(player.exp));
    // These are the keys GetRoomSearchFilter compares. A key added to the filter has to be listed
    // here too, or searches cannot match on it; the map and the seed are read only inside the
    // room.
    options.customRoomPropertiesForLobby = {Key(ModeKey), Key(TierKey), Key(RatingKey), Key(ExpKey)};
    pendingCreate = std::move(options);
    SendCreateRoom();
}

bool MultiplayerManager::SendCreateRoom() {
    // pendingCreate is the order this works from, so a caller must fill it first. A refused send
    // already ends in GiveUp, which is why callers can ignore the result.
    if (!pendingCreate) return false;
    ++createAttempts;
    pendingCreate->masterKeys = RoomKeyOwners::Master();
    const std::string name = CreateRandomName();
    Info("creating the room " + name);
    // The options are passed without being moved from, so pendingCreate remains complete for
    // another attempt under a new name.
    if (Client().CreateRoom(name, *pendingCreate, _mainLobby)) return true;
    GiveUp("the room " + name + " could not be asked for");
    return false;
}

void MultiplayerManager::MyOnCreateRoomFailed(const Net::ValueArray& codeAndMessage) {
    // The first element is the error code and the second the message. An empty list or a code of
    // another type gives nullopt, which matches no error code and so ends in GiveUp.
    const auto code = codeAndMessage.empty() ? std::nullopt : codeAndMessage[0].As<std::int32_t>();
    const bool nameTaken = code == static_cast<std::int32_t>(Net::ErrorCode::RoomExists);
    // createAttempts counts the names already sent: with a limit of 5, the first four clashes draw
    // another name and the fifth gives up.
    if (pendingCreate && nameTaken && createAttempts < CreateRoomAttempts) {
        Info("the room name is taken; drawing another");
        SendCreateRoom();
        return;
    }
    GiveUp("the room could not be created (" +
           (codeAndMessage.size() > 1 ? ToString(codeAndMessage[1]) : "") + ")");
}

// ---- in the room ----

void MultiplayerManager::MyOnJoinedRoom() {
    pendingCreate.reset();
    // Clears stage, flag and routines before this room's own begin, so its handshake starts from
    // None.
    ResetHandshake();
    const Net::Room* room = Client().CurrentRoom();
    // The name comes from the room's properties, so every client in the room loads the map its
    // creator drew.
    _currentGameLevelName = room ? room->Get<std::string>(MapKey).value_or("") : "";
    if (room) Info("in the room " + room->name);
    // This is what ends WaitForRoom without giving up, and what lets OnDisconnected treat a lost
    // connection as leaving a battle.
    _inRoom = true;
    StartCoroutine(WaitForFillPlayers());
}

Engine::Routine MultiplayerManager::WaitForFillPlayers() {
    while (!Client().InRoom()) co_await Engine::NextFrame{};
    FillMyStats();
    LevelLoader::SetLevelForLoad(_currentGameLevelName);
    // Other clients only answer the steps sent to them. If the master leaves before the start,
    // OnMasterClientSwitched runs the countdown on the new one.
    if (!Client().IsMasterClient()) co_return;
    handshakeRoutines.push_back(StartCoroutine(RunCountdown(GetJoinTime())));
}

float MultiplayerManager::GetJoinTime() const {
    // The battle test comes first because it skips the tutorial room: a player with the tutorial
    // unfinished still gets 20 s here and not 5.
    if (currentGameMode == GameModeType::BattleTest) return TIME_FOR_JOIN_ROOM_GENERAL;
    if (!_isEducationComplete) return TIME_FOR_JOIN_ROOM_EDUCATION;
    return _isPlayerBeginner ? TIME_FOR_JOIN_ROOM_BEGINNER : TIME_FOR_JOIN_ROOM_GENERAL;
}

// ---- the start handshake ----

Engine::Routine MultiplayerManager::RunCountdown(float countdown) {
    // The room fills while the countdown runs, whatever the number of players; the mode fills the rest.
    bool prepareSent = false;
    while (countdown > 0) {
        // A countdown of 20 sends the prepare step after about 16 s. The subtraction comes before
        // the test in the same turn, so even a frame long enough to take the value from above 4 to
        // below 0 still sends it before the loop ends.
        countdown -= static_cast<float>(Engine::Time::SmoothDeltaTime());
        if (countdown < TIME_FOR_PREPARE && !prepareSent) {
            prepareSent = true;
            // The room is hidden and closed before the prepare step goes out, so that no one joins
            // halfway through the handshake. A room already hidden, for instance by a master that
            // has since left, is left as it is.
            if (const Net::Room* room = Client().CurrentRoom(); room && room->IsVisible()) {
                Client().SetRoomVisible(false);
                Client().SetRoomOpen(false);
            }
            StartPrepareGameState();
        }
        co_await Engine::NextFrame{};
    }
    handshakeRoutines.push_back(StartCoroutine(StartGameIfAllReady()));
}

void MultiplayerManager::StartPrepareGameState() {
    // Sent to all clients, the master included, so the master goes through the same steps as the
    // rest.
    if (_networkView) _networkView->Send(StartPrepareCall, Net::RpcTarget::All);
}

void MultiplayerManager::StartPrepareGameStateRPC() {
    // A restarted handshake prepares again; the earlier wait for the mode, if any, gives way.
    readyBinding.Disconnect();
    prepareBinding.Disconnect();
    // Set here and not in the routine, so that a ready step arriving while the scene still loads
    // finds Preparing and waits; at None it would simply end.
    handshakeStage = HandshakeStage::Preparing;
    handshakeRoutines.push_back(StartCoroutine(StartPrepareGameStateAsync()));
}

Engine::Routine MultiplayerManager::StartPrepareGameStateAsync() {
    // The battle scene may still be loading here: the step waits for its mode.
    while (!LevelModeControllerAbstract::Instance()) co_await Engine::NextFrame{};
    // Two prepare messages can leave two routines waiting for the scene. The first to go on moves
    // the stage to Prepared, and the second ends here.
    if (handshakeStage != HandshakeStage::Preparing) co_return;
    LevelModeControllerAbstract* mode = LevelModeControllerAbstract::Instance();
    // A restarted handshake reaches this with reports from the earlier round, so the count is
    // reset before the step begins.
    mode->ResetReadyPlayers();
    handshakeStage = HandshakeStage::Prepared;
    if (Client().IsMasterClient())
        prepareBinding = mode->OnEndPrepareStage.Connect([this] { StartReadyState(); });
    mode->StartPrepareState();
}

void MultiplayerManager::StartReadyState() {
    // Dropped before sending, so the mode raising the event again does not send the ready step
    // twice.
    prepareBinding.Disconnect();
    if (_networkView) _networkView->Send(ReadyForStartCall, Net::RpcTarget::All);
}

void MultiplayerManager::OnReadyForStartRPC() {
    handshakeRoutines.push_back(StartCoroutine(ReadyStageAsync()));
}

Engine::Routine MultiplayerManager::ReadyStageAsync() {
    // The ready step runs only after this client's own prepare step, however late its scene loaded.
    while (handshakeStage == HandshakeStage::Preparing) co_await Engine::NextFrame{};
    LevelModeControllerAbstract* mode = LevelModeControllerAbstract::Instance();
    // Any stage but Prepared ends the step: Ready or Started means it has been done already, None
    // that the handshake was reset.
    if (handshakeStage != HandshakeStage::Prepared || !mode) co_return;
    handshakeStage = HandshakeStage::Ready;
    // Connected before StartReadyStage, so an end raised during that very call is still heard.
    // Only the master listens, as only it sends the start.
    if (Client().IsMasterClient()) readyBinding = mode->OnEndReadyStage.Connect([this] { StartGame(); });
    mode->StartReadyStage();
}

void MultiplayerManager::StartGame() {
    readyBinding.Disconnect();
    // Only raises a flag. StartGameIfAllReady reads it after the countdown, so clients that are
    // ready early do not cut the countdown short.
    _isAllReadyToGame = true;
}

Engine::Routine MultiplayerManager::StartGameIfAllReady() {
    double waited = 0;
    // If the flag was raised during the countdown, the loop is skipped and the start goes out at
    // once.
    while (!_isAllReadyToGame && waited <= HANDSHAKE_TIMEOUT) {
        co_await Engine::NextFrame{};
        waited += Engine::Time::UnscaledDeltaTime();
    }
    if (!_isAllReadyToGame)
        Engine::Log::Warning(std::string(LogPrefix) + "not every client reported ready in " +
                             std::to_string(static_cast<int>(HANDSHAKE_TIMEOUT)) + " s; the battle starts");
    // Flag and binding are both cleared before the start is sent, so a ready report that comes in
    // after the timeout has no effect.
    _isAllReadyToGame = false;
    readyBinding.Disconnect();
    if (_networkView) _networkView->Send(StartGameCall, Net::RpcTarget::All);
}

void MultiplayerManager::StartGameRPC() {
    if (handshakeStage == HandshakeStage::Started) return;
    handshakeRoutines.push_back(StartCoroutine(StartGameAsync()));
}

Engine::Routine MultiplayerManager::StartGameAsync() {
    // The start follows this client's own ready step (the master sends them in order; a restarted
    // handshake sends them again).
    while (handshakeStage != HandshakeStage::Ready && handshakeStage != HandshakeStage::Started)
        co_await Engine::NextFrame{};
    // Several start messages may have left several routines waiting. The first sets Started, and
    // the others end here, so the battle begins once.
    if (handshakeStage == HandshakeStage::Started) co_return;
    handshakeStage = HandshakeStage::Started;
    if (LevelLoader* loader = LevelLoader::Instance()) loader->OnStartGame();
    if (LevelModeControllerAbstract* mode = LevelModeControllerAbstract::Instance()) mode->StartInternal();
}

void MultiplayerManager::ResetHandshake() {
    // Stopping the routines matters, not just resetting the stage: StartGameAsync goes on waiting
    // at None, so one left from an earlier room would start the next battle as soon as that one
    // reached Ready.
    for (const Engine::RoutineHandle& routine : handshakeRoutines) StopCoroutine(routine);
    handshakeRoutines.clear();
    prepareBinding.Disconnect();
    readyBinding.Disconnect();
    _isAllReadyToGame = false;
    handshakeStage = HandshakeStage::None;
}

void MultiplayerManager::OnMasterClientSwitched(const Net::PlayerPtr& newMaster) {
    // The master that ran the countdown has gone before the start: the new one runs the handshake again,
    // from a countdown that closes the room and prepares at once.
    if (!_inRoom || !newMaster || !newMaster->isLocal || handshakeStage == HandshakeStage::Started) return;
    Info("the master client left before the start; the handshake restarts here");
    // Resets this client only; the others return to Preparing when the repeated prepare step
    // reaches them.
    ResetHandshake();
    handshakeRoutines.push_back(StartCoroutine(RunCountdown(TIME_FOR_HANDSHAKE_RESTART)));
}

// ---- connectivity ----

void MultiplayerManager::Update() {
    CheckForPing(_inRoom);
}

void MultiplayerManager::CheckForPing(bool inRoom) {
    // Nobody listening (no battle interface, no chest screen): no host lookups are made for nobody.
    if (_checkInternetTimer > INTERVAL_INTERNET_CHECK) {
        // In a room the check runs even with no listener, because GetConnectedStatus has to keep
        // following the acknowledgements for its timing to hold.
        if (inRoom || OnCheckForPing.HasListeners())
            OnCheckForPing.Invoke(inRoom ? GetConnectedStatus() : IsInternetConnectionAvailable());
        _checkInternetTimer = 0;
    }
    _checkInternetTimer += static_cast<float>(Engine::Time::DeltaTime());
}

bool MultiplayerManager::GetConnectedStatus() {
    const std::int32_t ack = Client().LastAckTimestamp();
    const double now = Client().Time();
    // The timestamp is only tested for change; its age is measured on the client's clock from the
    // moment the change was noticed. If a new one is seen at 100.0 and then none, a check at 101.1
    // still answers connected and one at 102.2 does not. Before the first change the stored time
    // is 0, which counts as connected.
    if (ack != _lastACKTime) {
        _lastACKTime = ack;
        _lastACKTimeReceived = now;
        return true;
    }
    return !(_lastACKTimeReceived != 0 && now - _lastACKTimeReceived > 2 * INTERVAL_INTERNET_CHECK);
}

bool MultiplayerManager::IsInternetConnectionAvailable() {
    // One look-up at a time, shared with the other screens; taken as connected until it first answers.
    Foundation::ConnectionState& state = Foundation::ConnectionState::Current();
    state.Check();
    return state.Answers() == 0 || state.IsInternetConnectionAvailable();
}

std::int16_t MultiplayerManager::DrawShortId() const {
    // Holds only the other players' ids, so this client's own current id does not block the draw.
    std::set<std::int16_t> taken;
    for (const auto& other : Client().PlayerList())
        if (!other->isLocal)
            if (auto id = other->Get<std::int16_t>(IdKey)) taken.insert(*id);
    // 999 ids for at most a handful of players: a free one is always there.
    std::int16_t id = 0;
    do {
        // The draw starts at 1, which keeps 0 free to mean that no id has been drawn yet.
        id = static_cast<std::int16_t>(Engine::Random::RangeInt(1, 1000));
    } while (taken.contains(id) && taken.size() < 999);
    return id;
}

void MultiplayerManager::FillMyStats() {
    const MatchmakingPlayer player = Player();
    // Stored before it is published, so OnPlayerPropertiesChanged can already compare it with the
    // ids of the others.
    _myShortId = DrawShortId();
    Client().SetNickName(player.nickname);
    Client().SetLocalPlayerCustomProperties(
        {{Key(NickKey), Net::Value(player.nickname)},
         {Key(PlayerRatingKey), Net::Value(static_cast<std::int32_t>(player.rating))},
         {Key(IdKey), Net::Value(_myShortId)}});
    FillStatsByGameMode();
}

void MultiplayerManager::FillStatsByGameMode() {
    // Power is published for these two modes only, so readers of the properties must expect them
    // to be absent in the others.
    if (currentGameMode != GameModeType::Escort && currentGameMode != GameModeType::Arena) return;
    const PlayerPower power = CalculatePlayerPower(Player().slots);
    Client().SetLocalPlayerCustomProperties({{Key(CharacterPowerKey), Net::Value(power.characterPower)},
                                             {Key(WeaponPowerKey), Net::Value(power.weaponPower)}});
}

void MultiplayerManager::OnPlayerPropertiesChanged(const Net::PlayerPtr& player,
                                                   const Net::Hashtable& changed) {
    // Of two players that drew the same short id, the later joiner draws again.
    const auto local = Client().LocalPlayer();
    if (!player || !local || player->isLocal || _myShortId == 0) return;
    auto it = changed.find(IdKey);
    // A value of another type reads as nullopt, which differs from any id and is ignored.
    if (it == changed.end() || it->second.As<std::int16_t>() != _myShortId) return;
    // If actors 2 and 5 both hold 417, actor 2 returns here and actor 5 goes on to draw again, so
    // the two do not both change.
    if (player->actorNumber > local->actorNumber) return;
    // Once the battle is being prepared the ids name the statistics: nobody makes this client draw again.
    if (handshakeStage != HandshakeStage::None) {
        Client().LogPeerRefusal("short id", player->actorNumber,
                                "[Multiplayer] kept the short id that actor " +
                                    std::to_string(player->actorNumber) +
                                    " took after the battle's prepare step");
        return;
    }
    _myShortId = DrawShortId();
    Info("short id taken by actor " + std::to_string(player->actorNumber) + "; now " +
         std::to_string(_myShortId));
    Client().SetLocalPlayerCustomProperties({{Key(IdKey), Net::Value(_myShortId)}});
}

void MultiplayerManager::LeaveRoom() {
    if (Client().InRoom()) Client().LeaveRoom();
    // Cleared before Disconnect, so that the disconnect event this causes finds OnDisconnected
    // with nothing to do and does not load the menu scene.
    _inRoom = false;
    ResetHandshake();
    // An attempt still connecting is dropped as well, so giving up early does not leave a
    // connection that completes later.
    if (Client().IsConnected() || Client().State() == Net::ClientState::Connecting) Client().Disconnect();
}

void MultiplayerManager::OnDisconnected() {
    // Only a connection lost inside a room leads to the menu from here. One lost earlier is left
    // to the time limit in WaitForRoom.
    if (!_inRoom) return;
    LeaveRoom();
    Engine::Application::Require().Scenes().LoadScene(LevelLoader::kMainMenuScene);
}

// ---- filter, buckets and maps ----

std::string MultiplayerManager::GetRoomSearchFilter(GameModeType mode, const MatchmakingPlayer& player) {
    const char* code = ModeCode(mode);
    // The battle test matches on the mode alone, so players of any rating, tier or experience can
    // meet there.
    if (mode == GameModeType::BattleTest) return Piece("{0} = {1}", ModeKey, Quoted(code));
    std::string filter;
    // For Escort with rating 950, tier 2 and experience 1200 the whole filter reads C9 = 1000 AND
    // C3 = 2 AND C1 = "E" AND C4 > 700 AND C4 < 1700.
    filter += Piece("{0} = {1}", RatingKey, std::to_string(RoomRating(player.rating)));
    filter += Piece(" AND {0} = {1}", TierKey, std::to_string(player.tier));
    filter += Piece(" AND {0} = {1}", ModeKey, Quoted(code ? code : ""));
    filter += Piece(" AND {0} > {1}", ExpKey,
                    std::to_string(GetExpirienceDispersion(TypeDispersion::Min, player.exp, player.tier)));
    filter += Piece(" AND {0} < {1}", ExpKey,
                    std::to_string(GetExpirienceDispersion(TypeDispersion::Max, player.exp, player.tier)));
    return filter;
}

int MultiplayerManager::RoomRating(int rating) {
    // Each bucket is named by the middle of its band of 400: up to 400 gives 200, 401 to 800 gives
    // 600, and 801 to 1200 gives 1000. Subtracting 401 keeps 800 in the lower band, since 399 /
    // 400 is 0.
    if (rating <= 400) return 200;
    return 600 + 400 * ((rating - 401) / 400);
}

int MultiplayerManager::GetExpirienceDispersion(TypeDispersion type, int exp, int tier) {
    int window = 0;
    // With experience 1200, tier 1 or 2 gives the bounds 700 and 1700, and tier 3 gives 200 and
    // 2200. The filter compares strictly, so the bounds themselves fall outside.
    if (tier == 1 || tier == 2) window = 500;
    if (tier == 3) window = 1000;
    return type == TypeDispersion::Min ? exp - window : exp + window;
}

std::optional<MultiplayerManager::MapToLoad> MultiplayerManager::ChooseRandomMap(
    const std::vector<MapToLoad>& maps) {
    return Foundation::StaticUtilites::GetWeightedRandomItem<MapToLoad>(maps, &GetMapWeight);
}

std::vector<MultiplayerManager::MapToLoad> MultiplayerManager::GetAvailableMapByGameMode(
    GameModeType mode, int playerLevel) const {
    std::optional<int> packRank;
    if (const auto ranks = Data::ServerData::ProgressRanks()) {
        for (const auto& rank : *ranks)
            if (rank && rank->Event == VantrelLab::Nivorn::LevelUpEvents::UnlockMapPackOne) {
                // The first rank with this event decides, and later ones are not looked at.
                packRank = rank->Number;
                break;
            }
    }
    if (!packRank) Error("no rank unlocks the map pack: the Green maps stay locked");
    std::vector<MapToLoad> available;
    for (const MapToLoad& map : _mapToLoad) {
        if (map.gameModeType != mode) continue;
        // With the unlock at rank 4, a player of level 3 gets the Oil maps only and one of level 4
        // gets both themes. The result may be empty, which CreateMatchmakingRoom has to handle.
        if (map.mapTheme == MapTheme::Oil || (packRank && playerLevel >= *packRank)) available.push_back(map);
    }
    return available;
}

MultiplayerManager::PlayerPower MultiplayerManager::CalculatePlayerPower(
    const std::vector<MatchmakingPlayer::Slot>& slots) {
    int counted = 0;
    int heroSum = 0;
    int weaponSum = 0;
    for (const auto& slot : slots) {
        // Slots without a hero are passed over before the count is tested, so the first three
        // heroes count wherever they are stored.
        if (!slot.hasHero) continue;
        if (counted == CountSlotsForCalculate) break;
        ++counted;
        heroSum += slot.heroLevel + Foundation::StaticUtilites::GetOffsetRarity(slot.heroRarity);
        weaponSum += slot.weaponLevel + Foundation::StaticUtilites::GetOffsetRarity(slot.weaponRarity);
    }
    // With no hero there is nothing to divide by, and both powers stay 0.
    if (counted == 0) return {};
    // Both sums are divided by the number of heroes, so a hero without a weapon lowers the weapon
    // average. The division drops the remainder: hero values 10, 12 and 15 give 37 / 3 = 12.
    return {heroSum / counted, weaponSum / counted};
}

std::string MultiplayerManager::CreateRandomName() {
    // The client holds no lobby room list outside the lobby; a taken name fails the create, which
    // draws again.
    return "SK_" + std::to_string(Engine::Random::RangeInt(1, 1000));
}

}  // namespace Quornix::Battle
