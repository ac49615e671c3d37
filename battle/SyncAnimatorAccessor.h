#pragma once
#include <optional>

#include "heroes/HeroSeams.h"
#include "platform/engine/Component.h"
#include "platform/net/Value.h"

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
    static constexpr const char* DANCE_RPC = "SyncSetDanceRPC";
    static constexpr const char* STUN_RPC = "SyncSetStunRPC";

    void SyncSetDance(bool value) override;
    void SyncSetStun(bool value) override;
    void SyncSetDanceRPC(bool value);
    void SyncSetStunRPC(bool value);

protected:
    void Awake() override;
    bool WantsFrameCalls() const override { return false; }

private:
    void Send(const char* method, bool value);
    // The flag of a received call; none (logged) when the call is malformed.
    static std::optional<bool> Flag(const Net::ValueArray& args, const char* method);
    // The animation controller of the skin now shown; taken again when the skin has changed.
    Heroes::CharacterAnimatorController* Animator();

    Engine::Ref<Net::NetworkView> _networkView;
    Engine::Ref<Heroes::SkinController> _skinController;
    Engine::Ref<Heroes::CharacterAnimatorController> _characterAnimator;
};

}  // namespace Quornix::Battle
