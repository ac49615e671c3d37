#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/engine/core/BlockPool.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/PayloadDecl.h"
#include "platform/net/RpcDecl.h"
#include "platform/net/TextMap.h"

namespace Quornix::Engine {
class Resources;
}

namespace Quornix::Net {

// The networked view of a scene object: its view id, its owner, its instantiation data, the remote calls
// its components receive and the state stream they write. A view made by networked instantiation takes
// its id at creation; a scene-placed view is given a fixed id (below FirstDynamicViewId) that is the same
// on every client.
class NetworkView : public Engine::Component {
public:
    using RpcHandler = std::function<void(const ValueArray& arguments, const MessageInfo& info)>;

    // The "NetworkView" component of templates and map descriptions. A scene-placed view names its fixed
    // id as scene data ("viewId", 1 to 999); an id out of that range is refused with a log and the view
    // stays without one.
    static void RegisterComponentType(Engine::Resources& resources);

    std::int32_t ViewId() const { return viewId; }
    // Gives a scene-placed view its fixed id and registers it.
    void SetViewId(std::int32_t id);
    bool IsMine() const;
    // 0 for objects owned by the room and fixed scene views (the master controls them).
    std::int32_t OwnerActorNumber() const;
    PlayerPtr Owner() const;
    bool IsSceneView() const { return viewId > 0 && viewId < FirstDynamicViewId; }
    bool IsRoomObject() const { return Instantiation().sceneObject; }
    const ValueArray& InstantiationData() const { return Instantiation().data; }
    // The instantiation data as its declaration types it, or none: a malformed array is logged once for
    // the view, however many of its components read it.
    template <class... A>
    std::optional<std::tuple<A...>> Payload(const PayloadDecl<A...>& decl) const {
        if (payloadRefused) {
            std::string why;
            return decl.Decode(InstantiationData(), why);
        }
        auto typed = decl.Read(InstantiationData(), Describe());
        payloadRefused = !typed;
        return typed;
    }
    const std::string& PrefabName() const { return Instantiation().prefabName; }

    // The name and arguments are taken, so a call made from temporaries (every declared call) copies
    // neither.
    bool RPC(std::string method, RpcTarget target, ValueArray arguments = {});
    bool RPC(std::string method, const PlayerPtr& target, ValueArray arguments = {});
    template <class... A>
    bool Call(const std::string& method, RpcTarget target, A&&... arguments) {
        return RPC(method, target, ValueArray{Value(std::forward<A>(arguments))...});
    }

    // Sends a declared call; values the receivers would refuse, and calls the local client may not send,
    // are logged and not sent.
    // The arguments are written into a call the client keeps, so a steady stream of them makes nothing.
    template <class... A>
    bool Send(const RpcDecl<A...>& decl, RpcTarget target, const std::type_identity_t<A>&... values) {
        return Permitted(decl, values...) &&
               SendKept(decl.name, target, [&](ValueArray& out) { decl.EncodeInto(out, values...); });
    }
    template <class... A>
    bool Send(const RpcDecl<A...>& decl, const PlayerPtr& target, const std::type_identity_t<A>&... values) {
        return Permitted(decl, values...) &&
               SendKept(decl.name, target, [&](ValueArray& out) { decl.EncodeInto(out, values...); });
    }
    // Sends a declared call from an argument array the sender keeps (a bucket), checked as Send checks.
    template <class... A>
    bool SendArray(const RpcDecl<A...>& decl, RpcTarget target, const ValueArray& values) {
        std::string why;
        const bool valid = decl.Decode(values, why).has_value();
        return MaySend(decl.name, decl.sender, valid ? std::nullopt : std::optional<std::string>(why)) &&
               SendKept(decl.name, target, [&](ValueArray& out) { out = values; });
    }

    // A component's handler of a declared call, given the typed arguments (and the message's info when it
    // takes it last). The view checks the sender and the arguments first and logs a refusal once; a
    // refused call reaches no handler of its name. Dropped when the component is destroyed.
    template <class... A, class F>
    void On(Engine::Component* owner, const RpcDecl<A...>& decl, F handler) {
        auto call = std::allocate_shared<TypedCall<F, A...>>(Engine::PoolAllocator<TypedCall<F, A...>>(),
                                                             decl, std::move(handler));
        Declare(decl.name, decl.sender, call, &RpcDecl<A...>::Shape);
        Add(owner, decl.name, std::move(call));
    }

    // Whether `actor` may send a call of this kind on this view.
    bool Allows(RpcSender sender, std::int32_t actor) const;
    // Who a rule admits, for the log.
    static const char* SenderRule(RpcSender sender);

    // A component's handler of a call by method name; dropped when the component is destroyed.
    void RegisterRpc(Engine::Component* owner, std::string method, RpcHandler handler);
    // A component's part of the state stream, declared once and written and read in registration order.
    // `write` gives the values to send (an empty optional sends nothing this time); `read` takes them
    // typed, with the message's info when it takes it last, once every part of the write has passed its
    // declaration's checks. A write that fails any part is ignored whole, with one log line. Dropped when
    // the component is destroyed.
    template <class... A, class W, class R>
    void Observe(Engine::Component* owner, const StreamDecl<A...>& decl, W write, R read) {
        observers.push_back({Engine::Ref<Engine::Component>(owner),
                             std::make_unique<Part<W, R, A...>>(decl, std::move(write), std::move(read))});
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
    // A handler of a call, with the checks of its declaration. Made in the block pool: the views of
    // objects made and dropped every few seconds (grenades) declare their calls without the heap.
    struct Receiver {
        virtual ~Receiver() = default;
        virtual void Run(const ValueArray& values, const MessageInfo& info) = 0;
        // Whether the declaration takes the values, with its reason when not.
        virtual bool Check(const ValueArray& values, std::string& why) const = 0;
    };
    struct FunctionCall final : Receiver {
        explicit FunctionCall(RpcHandler handler) : handler(std::move(handler)) {}
        void Run(const ValueArray& values, const MessageInfo& info) override { handler(values, info); }
        bool Check(const ValueArray&, std::string&) const override { return true; }
        RpcHandler handler;
    };
    template <class F, class... A>
    struct TypedCall final : Receiver {
        // The typed arguments are made with the handler, a text with its room, so a first call in battle
        // is decoded over them like every later one.
        TypedCall(const RpcDecl<A...>& decl, F handler)
            : decl(decl), handler(std::move(handler)), kept(std::in_place) {
            std::apply([](A&... a) { (ReserveArgRoom(a), ...); }, *kept);
        }
        bool Check(const ValueArray& values, std::string& why) const override {
            return decl.Check(values, why);
        }
        void Run(const ValueArray& values, const MessageInfo& info) override {
            const auto run = [&](const std::tuple<A...>& typed) {
                if constexpr (std::is_invocable_v<F&, const A&..., const MessageInfo&>)
                    std::apply([&](const A&... a) { handler(a..., info); }, typed);
                else
                    std::apply([&](const A&... a) { handler(a...); }, typed);
            };
            std::string why;
            // The typed arguments are decoded over the last call's, so a text argument keeps its room; a
            // call that reaches the handler again while it runs gets arguments of its own.
            if (busy) {
                if (auto typed = decl.Decode(values, why)) run(*typed);
                return;
            }
            if (!decl.DecodeInto(values, why, kept)) return;
            busy = true;
            const struct Release {
                bool& busy;
                ~Release() { busy = false; }
            } release{busy};
            run(*kept);
        }

        RpcDecl<A...> decl;
        F handler;
        std::optional<std::tuple<A...>> kept;
        bool busy = false;
    };
    struct Handler {
        Engine::Ref<Engine::Component> owner;
        // Shared, so a call takes the handlers it runs without copying what they captured.
        std::shared_ptr<Receiver> call;
    };
    // One declared part of the stream, typed.
    struct StreamPart {
        virtual ~StreamPart() = default;
        virtual const char* Name() const = 0;
        virtual std::size_t Count() const = 0;
        virtual void Write(ValueArray& out) = 0;
        // Decodes and holds the part's values; the reason when they are refused.
        virtual std::optional<std::string> Check(const NetworkView& view, const Value* values,
                                                 std::size_t size, const MessageInfo& info) = 0;
        virtual void Apply(const MessageInfo& info) = 0;
    };
    template <class W, class R, class... A>
    struct Part final : StreamPart {
        Part(const StreamDecl<A...>& decl, W write, R read)
            : decl(decl), write(std::move(write)), read(std::move(read)) {}
        const char* Name() const override { return decl.name; }
        std::size_t Count() const override { return sizeof...(A); }
        void Write(ValueArray& out) override {
            auto values = write();
            if constexpr (requires { values.has_value(); }) {
                if (values) std::apply([&](const A&... a) { decl.Write(out, a...); }, *values);
            } else {
                std::apply([&](const A&... a) { decl.Write(out, a...); }, values);
            }
        }
        std::optional<std::string> Check(const NetworkView& view, const Value* values, std::size_t size,
                                         const MessageInfo& info) override {
            return decl.Check(view, values, size, info, held);
        }
        void Apply(const MessageInfo& info) override {
            if (!held) return;
            if constexpr (std::is_invocable_v<R&, const A&..., const MessageInfo&>)
                std::apply([&](const A&... a) { read(a..., info); }, *held);
            else
                std::apply([&](const A&... a) { read(a...); }, *held);
            held.reset();
        }

        StreamDecl<A...> decl;
        W write;
        R read;
        std::optional<std::tuple<A...>> held;
    };
    struct Observer {
        Engine::Ref<Engine::Component> owner;
        std::unique_ptr<StreamPart> part;
    };
    struct Declared {
        RpcSender sender;
        std::shared_ptr<const Receiver> check;
    };
    // Call names in the block pool too, however long.
    using CallName = PooledText;
    template <class V>
    using ByName = PooledTextMap<V>;
    template <class V>
    using AllByName = std::unordered_multimap<CallName, V, TextHash, TextEqual,
                                              Engine::PoolAllocator<std::pair<const CallName, V>>>;
    void Register();
    void Unregister();
    // The client's record of the view's instantiation; an empty one for a scene-placed view.
    const InstantiateInfo& Instantiation() const;
    // "view 1001 (Hero) of actor 2", for the log.
    std::string Describe() const;
    // The first declaration of a name checks its calls.
    // `shape` makes a list of the arguments' kinds, for the client to keep for the method.
    void Declare(std::string_view method, RpcSender sender, std::shared_ptr<const Receiver> check,
                 ValueArray (*shape)());
    void Add(Engine::Component* owner, std::string_view method, std::shared_ptr<Receiver> call);
    bool Allows(const NetworkClient& client, RpcSender sender, std::int32_t actor) const;
    // Logs and refuses a send the receivers would refuse.
    bool MaySend(const char* method, RpcSender sender, const std::optional<std::string>& refusal) const;
    template <class... A>
    bool Permitted(const RpcDecl<A...>& decl, const std::type_identity_t<A>&... values) const {
        return MaySend(decl.name, decl.sender, decl.Refusal(values...));
    }
    // A call as RPC makes it, its arguments written by `fill` into the client's kept call.
    template <class F>
    bool SendKept(const char* method, RpcTarget target, F&& fill) {
        if (viewId == 0) return Unnumbered(method);
        return SendingClient().RpcWith(viewId, method, target, fill);
    }
    template <class F>
    bool SendKept(const char* method, const PlayerPtr& target, F&& fill) {
        if (viewId == 0 || !target) return false;
        return SendingClient().RpcWith(viewId, method, target->actorNumber, fill);
    }
    static NetworkClient& SendingClient();
    // Logs a call on a view without an id; false.
    static bool Unnumbered(std::string_view method);

    std::int32_t viewId = 0;
    std::shared_ptr<const InstantiateInfo> instantiation;
    Endpoint endpoint{*this};
    AllByName<Handler> handlers;
    ByName<Declared> declared;
    std::vector<Observer> observers;
    bool registered = false;
    mutable bool payloadRefused = false;
};

}  // namespace Quornix::Net
