/*
 * Serves the escort mode's spawn points and brings bots back on the master client. Awake registers
 * the two remote calls, reads the points from the map if the scene set none, and waits for the
 * mode so that the round's end can hide the losers' markers. A delayed bot goes from AddBotToPlan
 * into the queue, waits in SpawnBotWithDelay and ends in RespawnBot, which takes a point,
 * activates it and instantiates the bot. TeamSet picks the list in use, and the replacement flag
 * switches team 2 to its second set.
 */
#include "battle/RespawnSystem.h"

#include <algorithm>

#include "battle/LevelModeControllerAbstract.h"
#include "battle/net/NetworkMessageInterceptor.h"
#include "foundation/util/SceneInstance.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/navigation/MapLoader.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Battle {

RespawnSystem* RespawnSystem::Instance() {
    return Foundation::GetInstance<RespawnSystem>();
}

void RespawnSystem::Awake() {
    Foundation::SetInstance<RespawnSystem>(this);
}

void RespawnSystem::OnDestroy() {
    Foundation::ClearInstance<RespawnSystem>(this);
}

// ---- escort ----

void EscortRespawnSystem::Awake() {
    RespawnSystem::Awake();
    _networkView.Reset(GetComponent<Net::NetworkView>());
    if (_networkView) {
        _networkView->On(this, SpawnBotWithDelayCall,
                         [this](std::int64_t delay) { StartCoroutine(SpawnBotWithDelay(delay)); });
        _networkView->On(this, ReplaceRespawnPointsCall, [this](const Net::MessageInfo& info) {
            const LevelModeControllerAbstract* mode = LevelModeControllerAbstract::Instance();
            // A refused call is not kept for later: this client's points then change only with
            // another call or with its own ReplaceRespawnPoints. Having no mode yet counts as a
            // refusal too.
            if (mode && mode->RespawnPointsMayMove()) return ReplaceRespawnPointsRPC();
            Net::Network::Client().LogPeerRefusal(ReplaceRespawnPointsCall.name, info.senderActor,
                                                  "[Respawn] ignored ReplaceRespawnPointsRPC from actor " +
                                                      std::to_string(info.senderActor) +
                                                      ": the crab has not come far enough");
        });
    } else {
        Engine::Log::Error(
            "[Respawn] the respawn system has no network view: bots respawn without delay calls");
    }
    // One filled start list is enough to keep the map from being read. The replaced list is not
    // tested, so map points are added behind any the scene put there.
    if (_respawnPointsTeamOne.empty() && _respawnPointsTeamTwo.empty()) ReadPointsFromMap();
    if (NetworkMessageInterceptor* interceptor = NetworkMessageInterceptor::Instance())
        masterBinding = interceptor->MasterClientSwitchedEvent.Connect([this](const Net::PlayerPtr& master) {
            if (master && master->isLocal) OnBecameMaster();
        });
    StartCoroutine(BindToMode());
}

void EscortRespawnSystem::OnDestroy() {
    masterBinding.Disconnect();
    winBinding.Disconnect();
    RespawnSystem::OnDestroy();
}

void EscortRespawnSystem::ReadPointsFromMap() {
    std::vector<Engine::MapPoint*> points = Engine::GameObject::FindObjectsOfType<Engine::MapPoint>(true);
    std::stable_sort(points.begin(), points.end(), [](const Engine::MapPoint* a, const Engine::MapPoint* b) {
        return a->index < b->index;
    });
    for (Engine::MapPoint* point : points) {
        // Other teams have no list. A team 2 point whose group is anything but "replaced" goes to
        // the start set.
        if (point->team != 1 && point->team != 2) continue;
        RespawnPoint* respawn = point->GetComponent<RespawnPoint>();
        if (!respawn) respawn = point->gameObject()->AddComponent<RespawnPoint>();
        Engine::Ref<RespawnPoint> ref(respawn);
        if (point->team == 1)
            _respawnPointsTeamOne.push_back(ref);
        else if (point->group == "replaced")
            _respawnPointsReplacedTeamTwo.push_back(ref);
        else
            _respawnPointsTeamTwo.push_back(ref);
    }
}

// The mode may appear after this system's Awake, so the binding looks for it once a frame until it
// exists.
Engine::Routine EscortRespawnSystem::BindToMode() {
    while (!LevelModeControllerAbstract::Instance()) co_await Engine::NextFrame{};
    winBinding = LevelModeControllerAbstract::Instance()->OnEndRoundTeamWin.Connect(
        [this](int winner) { HideSpawnPoints(winner); });
}

std::vector<Engine::Ref<RespawnPoint>>& EscortRespawnSystem::TeamSet(int team) {
    if (team == 1) return _respawnPointsTeamOne;
    return _replaceSpawnPoint ? _respawnPointsReplacedTeamTwo : _respawnPointsTeamTwo;
}

RespawnPoint* EscortRespawnSystem::GetRespawnPoint(int team) {
    if (team != 1 && team != 2) return nullptr;
    auto& points = TeamSet(team);
    if (points.empty()) return nullptr;
    // With three points the index runs 1, 2, 0, so the third request gets the first point. Team 2
    // keeps its index when its set is replaced: an index of 3 carried into a list of 2 fails the
    // bounds test and wraps to 0.
    int& index = team == 1 ? _indexPointTeamOne : _indexPointTeamTwo;
    // The index moves first: with several points the first creation takes the second one.
    index = index < static_cast<int>(points.size()) - 1 ? index + 1 : 0;
    return points[static_cast<std::size_t>(index)].Get();
}

RespawnPoint* EscortRespawnSystem::GetRandomRespawnPoint(int team) {
    if (team != 1 && team != 2) return nullptr;
    auto& points = TeamSet(team);
    if (points.empty()) return nullptr;
    return points[static_cast<std::size_t>(Engine::Random::RangeInt(0, static_cast<int>(points.size())))]
        .Get();
}

void EscortRespawnSystem::SpawnBot(const BotRespawnRecord& bot) {
    RespawnBot(bot);
}

void EscortRespawnSystem::AddBotToPlan(const BotRespawnRecord& bot) {
    _botRespawnPlan.push_back(bot);
    // The bot is queued before this send, because the call also reaches the sender, whose wait
    // ends by taking from that queue. The clamp keeps the delay within the call's declared range:
    // 900 goes out as 600, -5 as 0.
    if (Net::Network::Client().IsMasterClient() && _networkView)
        _networkView->Send(SpawnBotWithDelayCall, Net::RpcTarget::All,
                           std::clamp<std::int64_t>(bot.respawnTime, 0, MaxRespawnDelay));
}

Engine::Routine EscortRespawnSystem::SpawnBotWithDelay(std::int64_t delay) {
    co_await Engine::WaitForSeconds{static_cast<double>(delay)};
    // A finished wait takes the oldest entry, whichever bot its delay came from. A client with an
    // empty plan stops here.
    if (_botRespawnPlan.empty()) co_return;
    BotRespawnRecord bot = std::move(_botRespawnPlan.front());
    _botRespawnPlan.pop_front();
    RespawnBot(bot);
}

void EscortRespawnSystem::OnBecameMaster() {
    if (!waitingBots) return;
    // The old plan is dropped first, or bots still in it would be queued twice. Without a
    // waitingBots function the plan stays as it is.
    _botRespawnPlan.clear();
    for (const BotRespawnRecord& bot : waitingBots()) AddBotToPlan(bot);
}

void EscortRespawnSystem::RespawnBot(const BotRespawnRecord& bot) {
    Net::NetworkClient& client = Net::Network::Client();
    // Tested after the wait, so a client that has lost the master role meanwhile takes the entry
    // off its plan but creates nothing.
    if (!client.IsMasterClient()) return;
    RespawnPoint* point = GetRespawnPoint(bot.team);
    if (!point) {
        Engine::Log::Error("[Respawn] no respawn point for the bot " + std::to_string(bot.ID) + " of team " +
                           std::to_string(bot.team));
        return;
    }
    point->RPC_Activate();
    if (!client.IsConnected()) return;
    Engine::GameObject* object = Net::Network::Get().InstantiateSceneObject(
        BotTemplate, point->Position(), Engine::Quat::Identity(), 0, bot.data);
    if (object) OnBotRespawned.Invoke(bot, object);
}

void EscortRespawnSystem::ReplaceRespawnPoints() {
    // The local points move at once, without waiting for the network, which is why the master's
    // call goes to Others only.
    ReplaceRespawnPointsRPC();
    if (_networkView && Net::Network::Client().IsMasterClient())
        _networkView->Send(ReplaceRespawnPointsCall, Net::RpcTarget::Others);
}

void EscortRespawnSystem::ReplaceRespawnPointsRPC() {
    _replaceSpawnPoint = true;
    for (auto& point : _respawnPointsTeamTwo)
        if (point) point->SwitchPoint(false);
    for (auto& point : _respawnPointsReplacedTeamTwo)
        if (point) point->SwitchPoint(true);
}

void EscortRespawnSystem::HideSpawnPoints(int winnerTeam) {
    // Disconnecting here makes the handler run for one round end only, whatever winner it reports.
    winBinding.Disconnect();
    if (winnerTeam != 1 && winnerTeam != 2) return;
    // 3 minus the winner is the loser: 3 - 1 = 2 and 3 - 2 = 1, so other values must return first.
    // For team 2 only the set in use is hidden.
    for (auto& point : TeamSet(3 - winnerTeam))
        if (point) point->SwitchPoint(false);
}

}  // namespace Quornix::Battle
