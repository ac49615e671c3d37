#pragma once
#include <glm/geometric.hpp>

#include "battle/net/RpcBucket.h"
#include "effects/ultas/UltaCuboVader.h"
#include "heroes/HeroSeams.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/net/RpcDecl.h"

namespace Quornix::Net {
class NetworkView;
}
namespace Quornix::Heroes {
class PlayerLogicRoot;
}

namespace Quornix::Battle {

// Pushes a hero's body on the client that owns the hero; the others see the push through the hero's
// movement sync.
class SyncRigidbody : public Engine::Component, public Heroes::BodyPush {
public:
    static constexpr float kGroundCheckOff = 0;
    static constexpr float kGroundCheckOn = 1;
    static constexpr double kGroundReturnDelay = 0.75;

    static bool IsKnownForceMode(const std::int32_t& mode) {
        return mode == 0 || mode == 1 || mode == 2 || mode == 5;
    }
    // The Vader ulta's push is the strongest the game sends on a hero; a little room for rounding.
    static constexpr float MaxPushForce = Effects::Ulta::UltaCuboVader::PushForce * 1.01f;
    static bool WithinLargestPush(const Engine::Vector3& force) { return glm::length(force) <= MaxPushForce; }
    // Any client may push any hero (the ultas push their enemies), never harder than the game itself
    // does; only the owner acts on it.
    static constexpr Net::RpcDecl AddForceCall{
        "AddForceRPC", Net::RpcSender::Anyone,
        Net::RpcArg<Engine::Vector3>{}.Finite().Known(&WithinLargestPush,
                                                      "stronger than any push of the game"),
        Net::RpcArg<std::int32_t>{}.Known(&IsKnownForceMode, "unknown force mode")};

    // Sends "AddForceRPC" to all clients, this one included.
    void AddForce(const Engine::Vector3& force, Engine::ForceMode mode) override;
    void AddForceRPC(const Engine::Vector3& force, std::int32_t mode);
    void ReturndGround();

    // Pushes applied on this client, for tests and the trace.
    int AppliedPushes() const { return appliedPushes; }

protected:
    void Awake() override;
    bool WantsFrameCalls() const override { return false; }

private:
    Engine::Ref<Net::NetworkView> _networkView;
    Engine::Ref<Engine::Rigidbody> _rigidbody;
    Engine::Ref<Heroes::PlayerLogicRoot> _plr;
    RpcBucket<Engine::Vector3, std::int32_t> _rpcBucket;
    int appliedPushes = 0;
};

}  // namespace Quornix::Battle
