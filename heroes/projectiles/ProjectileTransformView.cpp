/*
 * Streams the owner's position and rotation of a projectile through its network view and sets what
 * arrives on the receiving copies.
 */
#include "heroes/projectiles/ProjectileTransformView.h"

#include "platform/engine/core/GameObject.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Heroes {

void ProjectileTransformView::Awake() {
    if (auto* view = GetComponent<Net::NetworkView>())
        view->Observe(
            this, Stream, [this] { return std::tuple(transform()->Position(), transform()->Rotation()); },
            [this](const Engine::Vector3& position, const Engine::Quaternion& rotation) {
                // Dividing by the length keeps the rotation a unit quaternion.
                transform()->SetPositionAndRotation(position, rotation / glm::length(rotation));
            });
}

}  // namespace Quornix::Heroes
