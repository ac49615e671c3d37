#include "heroes/projectiles/ProjectileTransformView.h"

#include "heroes/PeerInput.h"
#include "platform/engine/core/GameObject.h"
#include "platform/net/NetworkStream.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Heroes {

void ProjectileTransformView::Awake() {
    if (auto* view = GetComponent<Net::NetworkView>())
        view->Observe(this, [this](Net::NetworkStream& s, const Net::MessageInfo& i) { Serialize(s, i); });
}

void ProjectileTransformView::Serialize(Net::NetworkStream& stream, const Net::MessageInfo& info) {
    if (stream.IsWriting()) {
        stream.SendNext(transform()->Position());
        stream.SendNext(transform()->Rotation());
        return;
    }
    auto* view = GetComponent<Net::NetworkView>();
    if (!view || !PeerInput::FromController(*view, info))
        return PeerInput::Reject("projectile stream", info, "not the owner");
    auto position = stream.ReceiveNextAs<Engine::Vector3>();
    auto rotation = stream.ReceiveNextAs<Engine::Quaternion>();
    if (!position || !rotation || !PeerInput::Finite(*position) || !PeerInput::Finite(*rotation))
        return PeerInput::Reject("projectile stream", info, "values");
    const float length = glm::length(*rotation);
    if (!(length > 1e-3f)) return PeerInput::Reject("projectile stream", info, "zero rotation");
    transform()->SetPositionAndRotation(*position, *rotation / length);
}

}  // namespace Quornix::Heroes
