// libFuzzer entry for a client's handling of what other peers send: an honest client in a room with one
// networked object of its own, and a peer that sends the input through the relay, a chunk a frame. Each
// chunk is a 16-bit length and that many bytes of messages after the protocol byte. The honest client
// must never crash, hang or leak, and its log stays within one line per kind and sender per interval.
// Corpus: tests/fixtures/fuzz/PeerMessages/.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "fuzz/QuietLog.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Resources.h"
#include "platform/net/InProcessNetwork.h"
#include "platform/net/MessageCodec.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkView.h"

namespace Engine = Quornix::Engine;
namespace Net = Quornix::Net;

namespace {

constexpr const char* Box = "Fuzz/Box";

// Takes its calls and its stream as a game object would: reads the values it expects.
class Receiver : public Engine::Component {
    static constexpr Net::StreamDecl MarkStream{"mark", Net::RpcSender::ViewOwnerOrMaster,
                                                Net::RpcArg<std::int32_t>{}};

protected:
    void Awake() override {
        auto* view = GetComponent<Net::NetworkView>();
        view->RegisterRpc(this, "Mark", [this](const Net::ValueArray& args, const Net::MessageInfo&) {
            if (!args.empty()) marks += args[0].Get<std::int32_t>() ? 1 : 0;
        });
        view->Observe(
            this, MarkStream, [] { return std::tuple(std::int32_t{1}); }, [this](std::int32_t) { ++marks; });
    }
    bool WantsFrameCalls() const override { return false; }

private:
    int marks = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto hub = std::make_shared<Net::InProcessNetwork>();
    std::int64_t lines = 0;
    {
        Engine::Application app;
        app.GetLog().SetSink([&](Engine::LogLevel, std::string_view) { ++lines; });
        Engine::Application::Scope scope(app);
        app.GetResources().RegisterTemplate(Box, [](Engine::GameObject& g) {
            g.AddComponent<Net::NetworkView>();
            g.AddComponent<Receiver>();
        });
        Net::NetworkClient& client = Net::Network::Of(app).GetClient();
        client.Settings().inProcess = hub;
        client.ConnectUsingSettings("0.6");
        for (int f = 0; f < 3; ++f) app.Step(0.02);
        client.CreateRoom("R", {}, {"L"});
        for (int f = 0; f < 3; ++f) app.Step(0.02);
        Net::Network::Of(app).Instantiate(Box, {0, 0, 0}, glm::quat(1, 0, 0, 0));

        std::int64_t peerNow = 0;
        auto peer = hub->CreateLink([&] { return peerNow; });
        peer->Open();
        const auto say = [&](const Net::Message& m) { peer->Send(Net::MessageCodec::Encode(m, nullptr)); };
        say(Net::Msg::Hello{"0.6", "peer"});
        say(Net::Msg::JoinRoom{"R", {}});
        app.Step(0.02);
        std::vector<Net::TransportEvent> events;
        std::size_t at = 0;
        int frames = 0;
        while (at + 2 <= size) {
            const std::size_t length = data[at] | (std::size_t{data[at + 1]} << 8);
            at += 2;
            const std::size_t take = length < size - at ? length : size - at;
            Net::Bytes packet{Net::MessageCodec::ProtocolVersion};
            packet.insert(packet.end(), data + at, data + at + take);
            at += take;
            peer->Send(std::move(packet));
            peerNow += 20;
            app.Step(0.02);
            ++frames;
            events.clear();
            peer->Poll(events);
        }
        client.HoldCallsForMissingViews(false);
        app.Step(0.02);
        // Peer-caused lines are throttled by kind and sender: never one per message.
        if (lines > 64 + 16 * static_cast<std::int64_t>(frames)) std::abort();
    }
    return 0;
}
