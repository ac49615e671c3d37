#pragma once
#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/net/RpcDecl.h"

namespace Quornix::Battle {

// A place where heroes and bots enter the battle: its world position as it was when the point was
// made, a marker shown while the point serves its team, and an activation played on every client when
// a bot comes out of it.
class RespawnPoint : public Engine::Component {
public:
    // Only the master client respawns bots, so only it plays the activation for all.
    static constexpr Net::RpcDecl ActivateCall{"Activate", Net::RpcSender::Master};
    static constexpr const char* ActivateTrigger = "Activate";

    const Engine::Vector3& Position() const { return position; }
    Engine::Quaternion Rotation() const;
    // Shows or hides the marker (a child object of the scene's, when it set one).
    void SwitchPoint(bool on);
    bool MarkerShown() const { return markerShown; }
    // Sends "Activate" to all clients through the point's own view; without one, only here.
    void RPC_Activate();
    int Activations() const { return activations; }

    Engine::Ref<Engine::GameObject> marker;

protected:
    void Awake() override;
    bool WantsFrameCalls() const override { return false; }

private:
    void Activate();

    Engine::Vector3 position{0};
    bool markerShown = true;
    int activations = 0;
};

}  // namespace Quornix::Battle
