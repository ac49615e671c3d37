#include "platform/net/TransformStreamView.h"

#include <cmath>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/net/NetworkStream.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Net {

namespace {
bool Finite(const Engine::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(const Engine::Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
}  // namespace

void TransformStreamView::Awake() {
    if (auto* view = GetComponent<NetworkView>())
        view->Observe(this, [this](NetworkStream& s, const MessageInfo& i) { Serialize(s, i); });
    else
        Engine::Log::Error("[Net] a transform stream without a network view on " + gameObject()->Name());
}

void TransformStreamView::Serialize(NetworkStream& stream, const MessageInfo& info) {
    if (stream.IsWriting()) {
        stream.SendNext(transform()->Position());
        stream.SendNext(transform()->Rotation());
        return;
    }
    const auto position = stream.ReceiveNextAs<Engine::Vector3>();
    const auto rotation = stream.ReceiveNextAs<Engine::Quaternion>();
    auto* view = GetComponent<NetworkView>();
    if (!view || !view->Allows(RpcSender::ViewOwnerOrMaster, info.senderActor)) return;
    if (!position || !rotation || !Finite(*position) || !Finite(*rotation)) {
        Engine::Log::Warning("[Net] a transform stream update with bad values from actor " +
                             std::to_string(info.senderActor) + " ignored");
        return;
    }
    if (!Enabled()) {
        ++skipped;
        return;
    }
    ++applied;
    if (syncPosition) transform()->SetPosition(*position);
    const float length = glm::length(*rotation);
    if (syncRotation && length > 1e-3f) transform()->SetRotation(*rotation / length);
}

}  // namespace Quornix::Net
