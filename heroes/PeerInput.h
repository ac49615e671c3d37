#pragma once
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Heroes {

// Checks on what peers send: remote-call arguments of the wrong count, type or a non-finite number are
// logged and the call ignored; some calls count only from the object's controller.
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
    static bool FromController(const Net::NetworkView& view, const Net::MessageInfo& info);
    // A finite float argument.
    static std::optional<float> FiniteFloat(const Net::ValueArray& args, std::size_t index) {
        auto v = Net::NetworkView::Arg<float>(args, index);
        if (!v || !std::isfinite(*v)) return std::nullopt;
        return v;
    }
};

}  // namespace Quornix::Heroes
