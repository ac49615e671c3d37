#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/core/Application.h"
#include "platform/engine/core/BlockPool.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"
#include "platform/net/NetworkClient.h"

namespace Quornix::Net {

class NetworkView;

// The network service of one application: its client, serviced at the start of every frame and paced
// by the application's clock, and the scene side of networked views (instantiation from the
// application's templates, destruction, lookup by view id, callback target objects).
class Network final : public ViewHost, private NetworkCallbacks {
public:
    Network();
    ~Network() override;

    // The current application's service (it must exist).
    static Network& Get();
    static Network& Of(Engine::Application& app);
    static NetworkClient& Client() { return Get().client; }
    NetworkClient& GetClient() { return client; }

    // A networked object of the template at `prefabName`, owned by this client; none when not in a room.
    Engine::GameObject* Instantiate(const std::string& prefabName, const glm::vec3& position,
                                    const glm::quat& rotation, std::uint8_t group = 0,
                                    const ValueArray& data = {});
    // Owned by the room; master client only.
    Engine::GameObject* InstantiateSceneObject(const std::string& prefabName, const glm::vec3& position,
                                               const glm::quat& rotation, std::uint8_t group = 0,
                                               const ValueArray& data = {});
    // An object made for the hero (or other object) of `owner`, owned as it is: by the player that owns it,
    // or by the room when it is a room object, so the object leaves with its hero's owner. Only the client
    // that controls `owner` makes it (its owner, the master for room objects); any other gets none, logged.
    Engine::GameObject* InstantiateFor(const NetworkView& owner, const std::string& prefabName,
                                       const glm::vec3& position, const glm::quat& rotation,
                                       std::uint8_t group = 0, const ValueArray& data = {});
    // Destroys a networked object on every client (its owner, or the master for room objects).
    bool Destroy(NetworkView* view);
    bool Destroy(Engine::GameObject* object);
    NetworkView* FindView(std::int32_t viewId) const;

    // Objects whose components implementing NetworkCallbacks receive the callbacks; nothing else does.
    void SetCallbackTargets(const std::vector<Engine::GameObject*>& objects);
    void ClearCallbackTargets() { targets.clear(); }

    // ViewHost
    bool OnNetworkInstantiate(const InstantiateInfo& info) override;
    void OnNetworkDestroy(std::int32_t viewId) override;

private:
    friend class NetworkView;
    void Attach(Engine::Application& app);
    void Track(NetworkView* view);
    void Untrack(NetworkView* view);
    template <class F>
    void ForTargets(F&& call);

    void OnConnectedToMaster() override;
    void OnDisconnectedFromServer() override;
    void OnFailedToConnect(int code, const std::string& message) override;
    void OnJoinedRoom() override;
    void OnLeftRoom() override;
    void OnCreateRoomFailed(int code, const std::string& message) override;
    void OnJoinRoomFailed(int code, const std::string& message) override;
    void OnRandomJoinFailed(int code, const std::string& message) override;
    void OnPlayerConnected(const PlayerPtr& player) override;
    void OnPlayerDisconnected(const PlayerPtr& player) override;
    void OnMasterClientSwitched(const PlayerPtr& newMaster) override;
    void OnCustomRoomPropertiesChanged(const Hashtable& changed) override;
    void OnPlayerPropertiesChanged(const PlayerPtr& player, const Hashtable& changed) override;

    NetworkClient client;
    Engine::Application* app = nullptr;
    int hook = 0;
    // Set while a networked instantiation builds its object, read by the new view's Awake.
    const InstantiateInfo* building = nullptr;
    // Its nodes from the block pool: views made and gone every few seconds cost no heap.
    std::unordered_map<std::int32_t, Engine::Ref<NetworkView>, std::hash<std::int32_t>, std::equal_to<>,
                       Engine::PoolAllocator<std::pair<const std::int32_t, Engine::Ref<NetworkView>>>>
        viewsById;
    std::vector<Engine::Ref<Engine::GameObject>> targets;
};

}  // namespace Quornix::Net
