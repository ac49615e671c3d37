#pragma once
#include <optional>

#include "heroes/HeroSeams.h"
#include "platform/engine/core/Component.h"
#include "platform/net/RpcDecl.h"

namespace Quornix::Net {
class NetworkView;
}
namespace Quornix::Heroes {
class CharacterAnimatorController;
class SkinController;
}  // namespace Quornix::Heroes

namespace Quornix::Battle {

// Switches a hero's dance and stun animation flags on every client.
class SyncAnimatorAccessor : public Engine::Component, public Heroes::AnimatorFlagSync {
public:
    // Every client's resolver runs for its copy of the hero; the owner's (the master's for room objects)
    // is the one that switches the flags everywhere.
    static constexpr Net::RpcDecl DanceCall{"SyncSetDanceRPC", Net::RpcSender::ViewOwnerOrMaster,
                                            Net::RpcArg<bool>{}};
    static constexpr Net::RpcDecl StunCall{"SyncSetStunRPC", Net::RpcSender::ViewOwnerOrMaster,
                                           Net::RpcArg<bool>{}};

    void SyncSetDance(bool value) override;
    void SyncSetStun(bool value) override;
    void SyncSetDanceRPC(bool value);
    void SyncSetStunRPC(bool value);

protected:
    void Awake() override;
    bool WantsFrameCalls() const override { return false; }

private:
    // The flag of a received call; none (logged) when the call is malformed.
    // The animation controller of the skin now shown; taken again when the skin has changed.
    Heroes::CharacterAnimatorController* Animator();

    Engine::Ref<Net::NetworkView> _networkView;
    Engine::Ref<Heroes::SkinController> _skinController;
    Engine::Ref<Heroes::CharacterAnimatorController> _characterAnimator;
};

}  // namespace Quornix::Battle
