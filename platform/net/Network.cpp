/*
 * Ties a network client to one application and its scene. A frame hook services the client, and
 * the events it raises come back to this object, which passes them on to the NetworkCallbacks
 * components of the target objects. Views are tracked by id in one map, through which objects are
 * found after instantiation and for destruction. Of must attach the application before the service
 * is used, since the clock and the hook are set there.
 */
#include "platform/net/Network.h"

#include "platform/engine/core/Log.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/core/Time.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Net {

Network::Network() {
    // The client is given this object's address, so the service must stay where it was built.
    client.SetViewHost(this);
    client.AddCallbackTarget(this);
}

Network::~Network() {
    // The hook captures `this`, so it has to go before the client is destroyed. A hook of 0 means
    // none was added.
    if (app && hook) app->RemoveHook(hook);
}

Network& Network::Get() {
    return Of(Engine::Application::Require());
}

Network& Network::Of(Engine::Application& application) {
    Network& network = application.Static<Network>();
    // Attaches once for each application; a second hook would service the client twice a frame.
    if (!network.app) network.Attach(application);
    return network;
}

void Network::Attach(Engine::Application& application) {
    app = &application;
    Engine::Clock* clock = &application.GetClock();
    // The clock is captured by pointer and must outlive the client's use of it.
    client.SetTimeSource([clock] { return clock->UnixMilliseconds(); });
    // Messages are delivered at frame boundaries, before the frame's components run.
    hook = application.AddHook(Engine::Application::Phase::FrameStart, [this] { client.Service(); });
}

void Network::Track(NetworkView* view) {
    // A later view with the same id takes over the entry.
    viewsById[view->ViewId()] = Engine::Ref<NetworkView>(view);
}

void Network::Untrack(NetworkView* view) {
    auto it = viewsById.find(view->ViewId());
    // If view B has taken over id 7 from view A, untracking A must leave B's entry alone. An entry
    // whose reference has gone empty is removed whichever view asks.
    if (it != viewsById.end() && (it->second.Get() == view || !it->second)) viewsById.erase(it);
}

NetworkView* Network::FindView(std::int32_t viewId) const {
    // An entry can outlive its view, so null means either an unknown id or an empty reference.
    auto it = viewsById.find(viewId);
    return it == viewsById.end() ? nullptr : it->second.Get();
}

bool Network::OnNetworkInstantiate(const InstantiateInfo& info) {
    // Building an object can instantiate another from within, so the outer info is put back
    // afterwards. At the outermost level that is null, which also keeps `building` from pointing
    // at an info whose call has ended.
    const InstantiateInfo* previous = building;
    building = &info;
    Engine::GameObject* object =
        app->GetResources().Instantiate(info.prefabName, info.position, info.rotation);
    building = previous;
    if (!object) return false;
    if (!object->GetComponent<NetworkView>()) {
        Engine::Log::Error("[Net] template " + info.prefabName + " has no NetworkView");
        // Without a view the object has no id to be found or destroyed by, so it is removed again
        // and the failure returned.
        Engine::Object::Destroy(object);
        return false;
    }
    return true;
}

void Network::OnNetworkDestroy(std::int32_t viewId) {
    // The whole game object goes, not just its view; an id with no view is ignored.
    if (NetworkView* view = FindView(viewId)) Engine::Object::Destroy(view->gameObject());
}

Engine::GameObject* Network::Instantiate(const std::string& prefabName, const glm::vec3& position,
                                         const glm::quat& rotation, std::uint8_t group,
                                         const ValueArray& data) {
    // The object is looked up by the id the client returns, so the result is null unless a view is
    // tracked under that id by now.
    NetworkView* view = FindView(client.Instantiate(prefabName, position, rotation, group, data));
    return view ? view->gameObject() : nullptr;
}

Engine::GameObject* Network::InstantiateSceneObject(const std::string& prefabName, const glm::vec3& position,
                                                    const glm::quat& rotation, std::uint8_t group,
                                                    const ValueArray& data) {
    NetworkView* view = FindView(client.InstantiateSceneObject(prefabName, position, rotation, group, data));
    return view ? view->gameObject() : nullptr;
}

Engine::GameObject* Network::InstantiateFor(const NetworkView& owner, const std::string& prefabName,
                                            const glm::vec3& position, const glm::quat& rotation,
                                            std::uint8_t group, const ValueArray& data) {
    if (!owner.IsMine()) {
        Engine::Log::Error("[Net] " + prefabName + " for view " + std::to_string(owner.ViewId()) +
                           " is made by the client that controls that view");
        return nullptr;
    }
    // Owner 0 means the room: a view with owner 0 leads to a scene object, while one owned by
    // player 3 leads to an object of player 3, who must be this client after the check above.
    if (owner.OwnerActorNumber() == 0)
        return InstantiateSceneObject(prefabName, position, rotation, group, data);
    return Instantiate(prefabName, position, rotation, group, data);
}

bool Network::Destroy(NetworkView* view) {
    return view && client.Destroy(view->ViewId());
}

bool Network::Destroy(Engine::GameObject* object) {
    // An object without a view passes null on, which the other overload turns into false.
    return object && Destroy(object->GetComponent<NetworkView>());
}

void Network::SetCallbackTargets(const std::vector<Engine::GameObject*>& objects) {
    // The new list replaces the old one rather than adding to it.
    targets.clear();
    for (auto* object : objects) targets.emplace_back(object);
}

template <class F>
void Network::ForTargets(F&& call) {
    // Works on a copy because a receiver may call SetCallbackTargets or ClearCallbackTargets,
    // which would break a loop over `targets` itself. A change made during the round counts from
    // the next event on.
    auto current = targets;
    for (auto& target : current) {
        Engine::GameObject* object = target.Get();
        // Targets destroyed since they were set, even by an earlier receiver in this round, are
        // skipped.
        if (!object) continue;
        for (auto* receiver : object->GetComponents<NetworkCallbacks>()) call(*receiver);
    }
}

void Network::OnConnectedToMaster() {
    ForTargets([](NetworkCallbacks& t) { t.OnConnectedToMaster(); });
}
void Network::OnDisconnectedFromServer() {
    ForTargets([](NetworkCallbacks& t) { t.OnDisconnectedFromServer(); });
}
void Network::OnFailedToConnect(int code, const std::string& message) {
    // Capturing by reference works because ForTargets makes all its calls before returning; a
    // receiver that needs the arguments later has to copy them.
    ForTargets([&](NetworkCallbacks& t) { t.OnFailedToConnect(code, message); });
}
void Network::OnJoinedRoom() {
    ForTargets([](NetworkCallbacks& t) { t.OnJoinedRoom(); });
}
void Network::OnLeftRoom() {
    ForTargets([](NetworkCallbacks& t) { t.OnLeftRoom(); });
}
void Network::OnCreateRoomFailed(int code, const std::string& message) {
    ForTargets([&](NetworkCallbacks& t) { t.OnCreateRoomFailed(code, message); });
}
void Network::OnJoinRoomFailed(int code, const std::string& message) {
    ForTargets([&](NetworkCallbacks& t) { t.OnJoinRoomFailed(code, message); });
}
void Network::OnRandomJoinFailed(int code, const std::string& message) {
    ForTargets([&](NetworkCallbacks& t) { t.OnRandomJoinFailed(code, message); });
}
void Network::OnPlayerConnected(const PlayerPtr& player) {
    ForTargets([&](NetworkCallbacks& t) { t.OnPlayerConnected(player); });
}
void Network::OnPlayerDisconnected(const PlayerPtr& player) {
    ForTargets([&](NetworkCallbacks& t) { t.OnPlayerDisconnected(player); });
}
void Network::OnMasterClientSwitched(const PlayerPtr& newMaster) {
    ForTargets([&](NetworkCallbacks& t) { t.OnMasterClientSwitched(newMaster); });
}
void Network::OnCustomRoomPropertiesChanged(const Hashtable& changed) {
    ForTargets([&](NetworkCallbacks& t) { t.OnCustomRoomPropertiesChanged(changed); });
}
void Network::OnPlayerPropertiesChanged(const PlayerPtr& player, const Hashtable& changed) {
    ForTargets([&](NetworkCallbacks& t) { t.OnPlayerPropertiesChanged(player, changed); });
}

}  // namespace Quornix::Net
