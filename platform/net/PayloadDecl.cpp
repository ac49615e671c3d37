/*
 * Builds the log lines and reasons for refused instantiation data and stream writes, so the
 * header's templates need only forward declarations of the view and message info.
 */
#include "platform/net/PayloadDecl.h"

#include "platform/engine/core/Log.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Net {

void PeerData::RefusePayload(const char* name, std::string_view where, const std::string& why) {
    Engine::Log::Error(std::string("[Net] ") + name + " instantiation data of " + std::string(where) +
                       " refused: " + why);
}

void PeerData::RefuseStream(const char* name, const MessageInfo& info, const std::string& why) {
    // The kind leaves out the view id, so equal refusals on several views share it for one sender.
    Network::Client().LogPeerRefusal(std::string(name) + " stream: " + why, info.senderActor,
                                     std::string("[Net] ignored the ") + name + " stream from actor " +
                                         std::to_string(info.senderActor) + " on view " +
                                         std::to_string(info.viewId) + ": " + why);
}

std::optional<std::string> PeerData::SenderRefusal(const NetworkView& view, RpcSender sender,
                                                   const MessageInfo& info) {
    // StreamDecl::Check asks this before decoding, so a refused sender's values stay unread.
    if (view.Allows(sender, info.senderActor)) return std::nullopt;
    return std::string("the sender is not ") + NetworkView::SenderRule(sender);
}

}  // namespace Quornix::Net
