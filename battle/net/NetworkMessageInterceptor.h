#pragma once
#include <string>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/net/NetworkCallbacks.h"
#include "platform/net/Value.h"

namespace Quornix::Battle {

// The one receiver of the multiplayer service's callbacks: it makes its own object the service's only
// callback target and raises each callback again as a plain event, so game components subscribe to
// events instead of receiving the callbacks themselves.
class NetworkMessageInterceptor : public Engine::Component, public Net::NetworkCallbacks {
public:
    using PlayerConnectedDelegate = Engine::Event<const Net::PlayerPtr&>;
    using PlayerDisconnectedDelegate = Engine::Event<const Net::PlayerPtr&>;
    // The player is none when the callback did not name one.
    using PlayerPropertiesChangedDelegate = Engine::Event<const Net::PlayerPtr&, const Net::Hashtable&>;
    using MasterClientSwitchedDelegate = Engine::Event<const Net::PlayerPtr&>;
    using JoinedRoomDelegate = Engine::Event<>;
    // The service's code and message, as an array.
    using RandomJoinFailedDelegate = Engine::Event<const Net::ValueArray&>;
    using CreateRoomFailedDelegate = Engine::Event<const Net::ValueArray&>;
    using ConnectedToMasterDelegate = Engine::Event<>;
    using DisconnectedFromServerDelegate = Engine::Event<>;
    using CustomRoomPropertiesChangedDelegate = Engine::Event<const Net::Hashtable&>;

    static NetworkMessageInterceptor* Instance();

    PlayerConnectedDelegate PlayerConnectedEvent;
    PlayerDisconnectedDelegate PlayerDisconnectedEvent;
    PlayerPropertiesChangedDelegate PlayerPropertiesChangedEvent;
    MasterClientSwitchedDelegate MasterClientSwitchedEvent;
    JoinedRoomDelegate JoinedRoomEvent;
    RandomJoinFailedDelegate RandomJoinFailedEvent;
    // A room could not be created (its name is taken); the manager draws another.
    CreateRoomFailedDelegate CreateRoomFailedEvent;
    ConnectedToMasterDelegate ConnectedToMasterEvent;
    DisconnectedFromServerDelegate DisconnectedFromServerEvent;
    CustomRoomPropertiesChangedDelegate CustomRoomPropertiesChangedEvent;

    void OnMasterClientSwitched(const Net::PlayerPtr& newMasterClient) override;
    void OnDisconnectedFromServer() override;
    void OnJoinedRoom() override;
    void OnPlayerConnected(const Net::PlayerPtr& newPlayer) override;
    void OnPlayerDisconnected(const Net::PlayerPtr& otherPlayer) override;
    void OnRandomJoinFailed(int code, const std::string& message) override;
    void OnCreateRoomFailed(int code, const std::string& message) override;
    void OnConnectedToMaster() override;
    void OnCustomRoomPropertiesChanged(const Net::Hashtable& propertiesThatChanged) override;
    void OnPlayerPropertiesChanged(const Net::PlayerPtr& player, const Net::Hashtable& changed) override;

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Battle
