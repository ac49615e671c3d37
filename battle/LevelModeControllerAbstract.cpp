/*
 * Holds what the game modes share: the published instance, the interface link, the ready stage,
 * deaths and team assignment. Each client announces itself with ReadyForGame; the calls collect in
 * a set of actor numbers, and the master client raises OnEndReadyStage once the count reaches the
 * room's size. Deaths pass through the roster on the client that handles them, but only the master
 * scores them.
 */
#include "battle/LevelModeControllerAbstract.h"

#include "battle/net/MultiplayerManager.h"
#include "battle/ui/BattleModeLink.h"
#include "foundation/util/SceneInstance.h"
#include "platform/engine/core/Log.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Battle {

LevelModeControllerAbstract* LevelModeControllerAbstract::Instance() {
    return Foundation::GetInstance<LevelModeControllerAbstract>();
}

void LevelModeControllerAbstract::Awake() {
    BattleRoster::Awake();
    Foundation::SetInstance<LevelModeControllerAbstract>(this);
    // Without a view (the roster alone) the mode hears no ready calls.
    networkView.Reset(GetComponent<Net::NetworkView>());
    if (networkView)
        networkView->On(this, ReadyForGameCall,
                        [this](const Net::MessageInfo& info) { ReadyForGameRPC(info.senderActor); });
    // The interface reads the running mode through the link, looked up at each call: the mode of the
    // next battle scene takes over without the interface noticing.
    BattleModeLink& link = BattleModeLink::Current();
    // After this mode is destroyed and no other has taken over, Instance gives null and the answer
    // is false.
    link.isNeedForceRespawn = [] {
        const LevelModeControllerAbstract* mode = Instance();
        return mode && mode->isNeedForceRespawn;
    };
    link.localPlayerTeam = [] {
        const Net::PlayerPtr local = Net::Network::Client().LocalPlayer();
        // Zero covers both a missing local player and one whose team is not set yet.
        return local ? local->Get<std::int32_t>(std::string(TeamKey)).value_or(0) : 0;
    };
    // The connection is kept so that OnDestroy can cut it.
    linkStart = OnStartGame.Connect([] { BattleModeLink::Current().OnStartGame.Invoke(); });
}

void LevelModeControllerAbstract::OnDestroy() {
    // The mode's own cleanup comes first, while the instance is still published and the roster
    // still stands.
    OnDestroyInternal();
    linkStart.Disconnect();
    Foundation::ClearInstance<LevelModeControllerAbstract>(this);
    BattleRoster::OnDestroy();
}

void LevelModeControllerAbstract::OnSomebodyDead(std::int16_t killerId, std::int16_t deadId) {
    BattleRoster::OnSomebodyDead(killerId, deadId);
    if (Net::Network::Client().IsMasterClient()) KillDeathCounter(killerId, deadId);
}

void LevelModeControllerAbstract::ReadyForGame() {
    Engine::Log::Warning("ReadyForGame send RPC");
    // The sender is not marked ready here; it is counted when the call reaches its own handler.
    if (networkView) networkView->Send(ReadyForGameCall, Net::RpcTarget::All);
}

int LevelModeControllerAbstract::ReadyPlayersCount() const {
    // Only those still in the room count: a client that left is no longer waited for nor counted.
    int count = 0;
    // If actors 1, 2 and 3 were ready, 2 has left and 4 has joined, the list is 1, 3, 4 and the
    // count is 2 of 3.
    for (const auto& player : Net::Network::Client().PlayerList())
        if (player && readyActors.contains(player->actorNumber)) ++count;
    return count;
}

void LevelModeControllerAbstract::ReadyForGameRPC(std::int32_t actor) {
    // A repeated call from one actor cannot raise the count, since ReadyPlayersCount walks the
    // players, not this set.
    readyActors.insert(actor);
    CheckAllReady();
}

void LevelModeControllerAbstract::CheckAllReady() {
    const Net::NetworkClient& client = Net::Network::Client();
    if (client.IsMasterClient() && ReadyPlayersCount() >= static_cast<int>(client.PlayerList().size()))
        OnEndReadyStage.Invoke();
}

bool LevelModeControllerAbstract::IsCurrentGameMode(GameModeType mode) const {
    const MultiplayerManager* manager = MultiplayerManager::Instance();
    return manager && manager->GetCurrentGameMode() == mode;
}

void LevelModeControllerAbstract::AddPlayerToTeam(int actorNumber, int team) {
    Net::NetworkClient& client = Net::Network::Client();
    for (const auto& player : client.PlayerList()) {
        // An actor who is not in the room is passed over, and nothing is written.
        if (!player || player->actorNumber != actorNumber) continue;
        // Stored as an int32 because the link's localPlayerTeam reads the property back as that
        // type.
        client.SetPlayerCustomProperties(
            actorNumber, {{std::string(TeamKey), Net::Value(static_cast<std::int32_t>(team))}});
        return;
    }
}

}  // namespace Quornix::Battle
