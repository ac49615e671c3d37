/*
 * Each callback is passed on at once as the matching event, and nothing is kept between calls.
 * Awake must have run before callbacks can arrive here, since it registers the object as the
 * target, and OnDestroy undoes that. A callback that comes while its event has no listener is
 * dropped, not queued, so a component has to subscribe before the moment it waits for.
 */
#include "battle/net/NetworkMessageInterceptor.h"

#include "foundation/util/SceneInstance.h"
#include "platform/engine/core/Application.h"
#include "platform/net/Network.h"

namespace Quornix::Battle {

namespace {
// The arguments are built before the listener test, so a failure callback makes its array even
// when nobody listens.
template <class E, class... A>
void RaiseIfHeard(E& event, A&&... args) {
    if (event.HasListeners()) event.Invoke(std::forward<A>(args)...);
}

// The order is fixed, as listeners read by index: code 7 with "full" becomes [7, "full"], the code
// as a 32-bit integer.
Net::ValueArray CodeAndMessage(int code, const std::string& message) {
    return {Net::Value(static_cast<std::int32_t>(code)), Net::Value(message)};
}
}  // namespace

NetworkMessageInterceptor* NetworkMessageInterceptor::Instance() {
    return Foundation::GetInstance<NetworkMessageInterceptor>();
}

void NetworkMessageInterceptor::Awake() {
    Foundation::SetInstance(this);
    Net::Network::Get().SetCallbackTargets({gameObject()});
}

void NetworkMessageInterceptor::OnDestroy() {
    Foundation::ClearInstance(this);
    // With no current application there is no network to reach, so the targets are then left
    // alone.
    if (auto* app = Engine::Application::Current()) Net::Network::Of(*app).ClearCallbackTargets();
}

void NetworkMessageInterceptor::OnMasterClientSwitched(const Net::PlayerPtr& newMasterClient) {
    RaiseIfHeard(MasterClientSwitchedEvent, newMasterClient);
}
void NetworkMessageInterceptor::OnDisconnectedFromServer() {
    RaiseIfHeard(DisconnectedFromServerEvent);
}
void NetworkMessageInterceptor::OnJoinedRoom() {
    RaiseIfHeard(JoinedRoomEvent);
}
void NetworkMessageInterceptor::OnPlayerConnected(const Net::PlayerPtr& newPlayer) {
    RaiseIfHeard(PlayerConnectedEvent, newPlayer);
}
void NetworkMessageInterceptor::OnPlayerDisconnected(const Net::PlayerPtr& otherPlayer) {
    RaiseIfHeard(PlayerDisconnectedEvent, otherPlayer);
}
void NetworkMessageInterceptor::OnRandomJoinFailed(int code, const std::string& message) {
    // The array is a temporary that ends with this call; a listener that needs it later must keep
    // a copy.
    RaiseIfHeard(RandomJoinFailedEvent, CodeAndMessage(code, message));
}
void NetworkMessageInterceptor::OnCreateRoomFailed(int code, const std::string& message) {
    RaiseIfHeard(CreateRoomFailedEvent, CodeAndMessage(code, message));
}
void NetworkMessageInterceptor::OnConnectedToMaster() {
    RaiseIfHeard(ConnectedToMasterEvent);
}
void NetworkMessageInterceptor::OnCustomRoomPropertiesChanged(const Net::Hashtable& propertiesThatChanged) {
    RaiseIfHeard(CustomRoomPropertiesChangedEvent, propertiesThatChanged);
}
void NetworkMessageInterceptor::OnPlayerPropertiesChanged(const Net::PlayerPtr& player,
                                                          const Net::Hashtable& changed) {
    // The player may be none (it has left); the table still goes out.
    RaiseIfHeard(PlayerPropertiesChangedEvent, player, changed);
}

}  // namespace Quornix::Battle
