#pragma once
#include <string>

#include "platform/net/Player.h"

namespace Quornix::Net {

// The service's callbacks; a callback target overrides those it needs. All run on the main thread,
// during the client's service step.
class NetworkCallbacks {
public:
    virtual ~NetworkCallbacks() = default;
    virtual void OnConnectedToMaster() {}
    virtual void OnDisconnectedFromServer() {}
    // Refused after the attempt had started (the relay is unreachable or refused the greeting).
    virtual void OnFailedToConnect(int /*code*/, const std::string& /*message*/) {}
    virtual void OnJoinedRoom() {}
    virtual void OnLeftRoom() {}
    virtual void OnCreateRoomFailed(int /*code*/, const std::string& /*message*/) {}
    virtual void OnJoinRoomFailed(int /*code*/, const std::string& /*message*/) {}
    virtual void OnRandomJoinFailed(int /*code*/, const std::string& /*message*/) {}
    virtual void OnPlayerConnected(const PlayerPtr& /*player*/) {}
    virtual void OnPlayerDisconnected(const PlayerPtr& /*player*/) {}
    virtual void OnMasterClientSwitched(const PlayerPtr& /*newMaster*/) {}
    virtual void OnCustomRoomPropertiesChanged(const Hashtable& /*changed*/) {}
    virtual void OnPlayerPropertiesChanged(const PlayerPtr& /*player*/, const Hashtable& /*changed*/) {}
};

}  // namespace Quornix::Net
