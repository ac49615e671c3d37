/*
 * Accepts a message from the local client for a view it holds itself, otherwise only from the
 * owner, or from the master client when the owner number is 0.
 */
#include "heroes/PeerInput.h"

#include "platform/net/Network.h"

namespace Quornix::Heroes {

bool PeerInput::FromController(const Net::NetworkView& view, const Net::MessageInfo& info) {
    auto& client = Net::Network::Client();
    const auto local = client.LocalPlayer();
    if (local && info.senderActor == local->actorNumber && view.IsMine()) return true;
    const std::int32_t owner = view.OwnerActorNumber();
    if (owner != 0) return info.senderActor == owner;
    const auto master = client.MasterClient();
    return master && info.senderActor == master->actorNumber;
}

}  // namespace Quornix::Heroes
