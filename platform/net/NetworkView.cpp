/*
 * Ties a component on a game object to the network client under a view id, and routes remote calls
 * and state streams between that client and the object's other components. The id comes either
 * from scene data or from the instantiation being built when the component awakes; until it has
 * one, the view is not registered and sends nothing. Incoming calls pass through the endpoint,
 * which tests the sender and arguments of declared methods before running handlers. The same
 * sender rule is applied before sending, so both ends judge by one function. Streams are split
 * among the observers in list order.
 */
#include "platform/net/NetworkView.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Resources.h"
#include "platform/net/Network.h"
#include "platform/net/PeerLog.h"

namespace Quornix::Net {

// A template without "viewId" gives a view with no fixed id, and an unusable one is logged while
// the component is still returned.
void NetworkView::RegisterComponentType(Engine::Resources& resources) {
    resources.RegisterComponentType(
        "NetworkView", [](Engine::GameObject& go, const nlohmann::json& j) -> Engine::Component* {
            auto* view = go.AddComponent<NetworkView>();
            const auto id = j.find("viewId");
            if (id == j.end()) return view;
            // Read as 64 bits so that a large number is not narrowed before the range test: 999 is
            // accepted, while 0 and 1000 are refused.
            if (id->is_number_integer() && id->get<std::int64_t>() > 0 &&
                id->get<std::int64_t>() < FirstDynamicViewId)
                view->SetViewId(id->get<std::int32_t>());
            else
                Engine::Log::Error("[Net] " + go.Name() + ": fixed view id " + id->dump() +
                                   " is not between 1 and " + std::to_string(FirstDynamicViewId - 1));
            return view;
        });
}

// While an object is being built from the network, its view takes its id and record here; at other
// times this does nothing and the id has to come through SetViewId.
void NetworkView::Awake() {
    Network& network = Network::Get();
    if (network.building) {
        instantiation = network.client.SharedInstantiation(network.building->viewId);
        // The client's record is shared only when it is the very one being built; otherwise the
        // view keeps its own copy, so its data does not depend on how long `building` stays valid.
        if (instantiation.get() != network.building)
            instantiation = std::make_shared<const InstantiateInfo>(*network.building);
        viewId = instantiation->viewId;
        Register();
    }
}

// Views that were not instantiated get one shared empty record, so callers can read it without a
// null test.
const InstantiateInfo& NetworkView::Instantiation() const {
    static const InstantiateInfo none;
    return instantiation ? *instantiation : none;
}

void NetworkView::OnDestroy() {
    Unregister();
}

// Unregister must run before the id changes, because it removes the endpoint under the current
// `viewId`. Setting 0 leaves the view unregistered.
void NetworkView::SetViewId(std::int32_t id) {
    Unregister();
    viewId = id;
    Register();
}

// Does nothing without an id or when already registered, so repeated calls do not track the view
// twice.
void NetworkView::Register() {
    if (viewId == 0 || registered) return;
    Network& network = Network::Get();
    network.client.RegisterView(viewId, &endpoint);
    network.Track(this);
    registered = true;
}

void NetworkView::Unregister() {
    if (!registered) return;
    registered = false;
    // With no current application there is no network to leave, and only the flag is cleared.
    if (auto* app = Engine::Application::Current()) {
        Network& network = Network::Of(*app);
        network.client.UnregisterView(viewId, &endpoint);
        network.Untrack(this);
    }
}

bool NetworkView::IsMine() const {
    return viewId != 0 && Network::Client().IsMine(viewId);
}

std::int32_t NetworkView::OwnerActorNumber() const {
    return Network::Client().OwnerOf(viewId);
}

PlayerPtr NetworkView::Owner() const {
    NetworkClient& client = Network::Client();
    const std::int32_t owner = client.OwnerOf(viewId);
    // OwnerOf gives 0 for room objects and -1 for unknown views; both fall back to the master
    // here.
    return owner > 0 ? client.FindPlayer(owner) : client.MasterClient();
}

bool NetworkView::RPC(std::string method, RpcTarget target, ValueArray arguments) {
    if (viewId == 0) return Unnumbered(method);
    return Network::Client().Rpc(viewId, std::move(method), target, std::move(arguments));
}

NetworkClient& NetworkView::SendingClient() {
    return Network::Client();
}

bool NetworkView::Unnumbered(std::string_view method) {
    Engine::Log::Error("[Net] call " + std::string(method) + " on a view without an id");
    return false;
}

// Unlike the call by target kind, a missing id or player gives false without a log line.
bool NetworkView::RPC(std::string method, const PlayerPtr& target, ValueArray arguments) {
    if (viewId == 0 || !target) return false;
    return Network::Client().Rpc(viewId, std::move(method), target->actorNumber, std::move(arguments));
}

bool NetworkView::Allows(RpcSender sender, std::int32_t actor) const {
    return sender == RpcSender::Anyone || Allows(Network::Client(), sender, actor);
}

// Every call on a view asks this, sent or received: the master is looked up only when it decides.
bool NetworkView::Allows(const NetworkClient& client, RpcSender sender, std::int32_t actor) const {
    const auto fromMaster = [&] {
        const auto master = client.MasterClient();
        return master && actor == master->actorNumber;
    };
    switch (sender) {
        case RpcSender::Anyone:
            return true;
        case RpcSender::ViewOwner:
            // A room object's owner is 0, so this rule does not let the master through for one;
            // ViewOwnerOrMaster does.
            return actor == client.OwnerOf(viewId);
        case RpcSender::Master:
            return fromMaster();
        case RpcSender::ViewOwnerOrMaster: {
            // The local client's own calls on its views count even while an ownership change is on its way.
            if (const auto local = client.LocalPlayer();
                local && actor == local->actorNumber && viewId != 0 && client.IsMine(viewId))
                return true;
            // The master counts only where the owner is 0. On a view owned by actor 7, actor 7
            // passes and a master numbered 1 does not; an unknown view gives -1, which matches
            // neither.
            const std::int32_t owner = client.OwnerOf(viewId);
            return owner != 0 ? actor == owner : fromMaster();
        }
    }
    return false;
}

const char* NetworkView::SenderRule(RpcSender sender) {
    switch (sender) {
        case RpcSender::Anyone:
            return "anyone";
        case RpcSender::ViewOwner:
            return "the view's owner";
        case RpcSender::Master:
            return "the master client";
        case RpcSender::ViewOwnerOrMaster:
            return "the view's owner (the master for a room object)";
    }
    return "nobody";
}

// A view without an instantiation record shows an empty name and actor 0, as in "view 5 () of
// actor 0".
std::string NetworkView::Describe() const {
    return "view " + std::to_string(viewId) + " (" + Instantiation().prefabName + ") of actor " +
           std::to_string(Instantiation().creatorActor);
}

void NetworkView::Declare(std::string_view method, RpcSender sender, std::shared_ptr<const Receiver> check,
                          ValueArray (*shape)()) {
    // The first declaration of a method stands; later ones leave its sender rule, check and
    // prepared call as they are.
    if (declared.contains(method)) return;
    declared.emplace(CallName(method), Declared{sender, std::move(check)});
    Network::Client().ExpectCall(method, shape);
}

// The sender rule is tested before `refusal`, so a client not entitled to send gets the info line
// rather than the argument warning. With no local player the sender test is skipped.
bool NetworkView::MaySend(const char* method, RpcSender sender,
                          const std::optional<std::string>& refusal) const {
    if (sender != RpcSender::Anyone) {
        const NetworkClient& client = Network::Client();
        if (const auto local = client.LocalPlayer(); local && !Allows(client, sender, local->actorNumber)) {
            // Every receiver would refuse it; the one allowed sends its own.
            Engine::Log::Info(std::string("[Net] ") + method + " is sent only by " + SenderRule(sender));
            return false;
        }
    }
    if (refusal) {
        Engine::Log::Warning(std::string("[Net] ") + method + " not sent: " + *refusal);
        return false;
    }
    return true;
}

void NetworkView::RegisterRpc(Engine::Component* owner, std::string method, RpcHandler handler) {
    Add(owner, method,
        std::allocate_shared<FunctionCall>(Engine::PoolAllocator<FunctionCall>(), std::move(handler)));
}

// The owner is kept beside the handler so that dispatch can skip the handler once its component is
// gone.
void NetworkView::Add(Engine::Component* owner, std::string_view method, std::shared_ptr<Receiver> call) {
    handlers.emplace(CallName(method), Handler{Engine::Ref<Engine::Component>(owner), std::move(call)});
}

void NetworkView::Endpoint::OnNetworkRpc(const std::string& method, const ValueArray& arguments,
                                         const MessageInfo& info) {
    // `why` doubles as the verdict: it stays empty when sender and arguments pass, and any text in
    // it stops the call before a handler runs.
    if (auto declared = view.declared.find(method); declared != view.declared.end()) {
        std::string why;
        if (!view.Allows(declared->second.sender, info.senderActor))
            why = std::string("the sender is not ") + SenderRule(declared->second.sender);
        else
            declared->second.check->Check(arguments, why);
        if (!why.empty()) {
            // Once per call, reason and sender for a while: a peer that repeats itself does not flood the
            // log.
            Network::Client().LogPeerRefusal(method + ": " + why, info.senderActor,
                                             "[Net] ignored " + method + " from actor " +
                                                 std::to_string(info.senderActor) + " on view " +
                                                 std::to_string(view.viewId) + ": " + why);
            return;
        }
    }
    auto [begin, end] = view.handlers.equal_range(method);
    bool handled = false;
    // Copies, so that a handler may register or destroy freely; the first is kept apart, so the usual
    // call with one handler makes no list.
    std::shared_ptr<Receiver> first;
    std::vector<std::shared_ptr<Receiver>> more;
    for (auto it = begin; it != end; ++it) {
        if (!it->second.owner) continue;
        if (!first)
            first = it->second.call;
        else
            more.push_back(it->second.call);
    }
    if (first) {
        handled = true;
        first->Run(arguments, info);
    }
    for (const auto& call : more) call->Run(arguments, info);
    // After handlers have run, `view` is not read again: this branch is taken only when none ran,
    // so a handler may destroy the view.
    if (!handled)
        PeerLog::Write(Engine::LogLevel::Error, "unknown method", info.senderActor,
                       "[Net] no handler for call " + method + " on view " + std::to_string(view.viewId),
                       Network::Client().Time());
}

void NetworkView::Endpoint::OnNetworkSerialize(NetworkStream& stream, const MessageInfo& info) {
    if (stream.IsWriting()) {
        // Parts append to one list with no separators, so the receiver needs the same observer
        // order to split it correctly.
        for (auto& observer : view.observers)
            if (observer.owner) observer.part->Write(stream.Values());
        return;
    }
    // Each part takes its own values in order, the last one the rest; every part is checked before any
    // takes its values, so a write is applied whole or not at all.
    const ValueArray& values = stream.Values();
    StreamPart* last = nullptr;
    for (auto& observer : view.observers)
        if (observer.owner) last = observer.part.get();
    // With no live observer the received write is dropped.
    if (!last) return;
    std::size_t offset = 0;
    for (auto& observer : view.observers) {
        if (!observer.owner) continue;
        StreamPart& part = *observer.part;
        const std::size_t left = values.size() - offset;
        // `size` never exceeds `left`, so `offset` cannot pass the end. With 10 values and parts
        // counting 3 and 4 before the last, the split is 3, 4 and 3; with 5 values it is 3, 2 and
        // 0, and each Check judges whether its share is enough.
        const std::size_t size = &part == last ? left : std::min(part.Count(), left);
        if (auto why = part.Check(view, values.data() + offset, size, info)) {
            PeerData::RefuseStream(part.Name(), info, *why);
            return;
        }
        offset += size;
    }
    // Apply is handed no values, so each part works from what it took in during Check; the two
    // loops must visit the same parts.
    for (auto& observer : view.observers)
        if (observer.owner) observer.part->Apply(info);
}

}  // namespace Quornix::Net
