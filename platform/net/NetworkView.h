#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/net/NetworkClient.h"

namespace Quornix::Net {

// The networked view of a scene object: its view id, its owner, its instantiation data, the remote calls
// its components receive and the state stream they write. A view made by networked instantiation takes
// its id at creation; a scene-placed view is given a fixed id (below FirstDynamicViewId) that is the same
// on every client.
class NetworkView : public Engine::Component {
public:
    using RpcHandler = std::function<void(const ValueArray& arguments, const MessageInfo& info)>;
    using Serializer = std::function<void(NetworkStream& stream, const MessageInfo& info)>;

    std::int32_t ViewId() const { return viewId; }
    // Gives a scene-placed view its fixed id and registers it.
    void SetViewId(std::int32_t id);
    bool IsMine() const;
    // 0 for objects owned by the room and fixed scene views (the master controls them).
    std::int32_t OwnerActorNumber() const;
    PlayerPtr Owner() const;
    bool IsSceneView() const { return viewId > 0 && viewId < FirstDynamicViewId; }
    bool IsRoomObject() const { return instantiation.sceneObject; }
    const ValueArray& InstantiationData() const { return instantiation.data; }
    const std::string& PrefabName() const { return instantiation.prefabName; }

    bool RPC(const std::string& method, RpcTarget target, const ValueArray& arguments = {});
    bool RPC(const std::string& method, const PlayerPtr& target, const ValueArray& arguments = {});
    template <class... A>
    bool Call(const std::string& method, RpcTarget target, A&&... arguments) {
        return RPC(method, target, ValueArray{Value(std::forward<A>(arguments))...});
    }

    // A component's handler of a call by method name; dropped when the component is destroyed.
    void RegisterRpc(Engine::Component* owner, std::string method, RpcHandler handler);
    // A component's part of the state stream, written and read in registration order.
    void Observe(Engine::Component* owner, Serializer serializer);

    // The argument as T, or none when missing or of another type.
    template <class T>
    static std::optional<T> Arg(const ValueArray& arguments, std::size_t index) {
        if (index >= arguments.size()) return std::nullopt;
        return arguments[index].As<T>();
    }

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return false; }

private:
    friend class Network;
    class Endpoint final : public ViewEndpoint {
    public:
        explicit Endpoint(NetworkView& view) : view(view) {}
        void OnNetworkRpc(const std::string& method, const ValueArray& arguments,
                          const MessageInfo& info) override;
        void OnNetworkSerialize(NetworkStream& stream, const MessageInfo& info) override;

    private:
        NetworkView& view;
    };
    struct Handler {
        Engine::Ref<Engine::Component> owner;
        RpcHandler handler;
    };
    struct Observer {
        Engine::Ref<Engine::Component> owner;
        Serializer serializer;
    };
    void Register();
    void Unregister();

    std::int32_t viewId = 0;
    InstantiateInfo instantiation;
    Endpoint endpoint{*this};
    std::unordered_multimap<std::string, Handler> handlers;
    std::vector<Observer> observers;
    bool registered = false;
};

}  // namespace Quornix::Net
