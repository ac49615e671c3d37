#pragma once
#include <cmath>
#include <string>
#include <string_view>

#include "platform/engine/core/Log.h"
#include "platform/engine/core/Math.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Heroes {

// Checks on the state streams peers send (remote calls are checked by their declarations): values of the
// wrong type or non-finite are logged and the update ignored; streams count only from the object's
// controller.
struct PeerInput {
    static void Reject(std::string_view method, const Net::MessageInfo& info, std::string_view why) {
        Engine::Log::Warning("[Hero] ignored " + std::string(method) + " from actor " +
                             std::to_string(info.senderActor) + ": " + std::string(why));
    }
    static bool Finite(float v) { return std::isfinite(v); }
    static bool Finite(const Engine::Vector3& v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    }
    static bool Finite(const Engine::Quaternion& q) {
        return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
    }
    // The object's owner, or the master client for objects owned by the room; the local client's own
    // calls always count.
    static bool FromController(const Net::NetworkView& view, const Net::MessageInfo& info) {
        return view.Allows(Net::RpcSender::ViewOwnerOrMaster, info.senderActor);
    }
};

}  // namespace Quornix::Heroes
