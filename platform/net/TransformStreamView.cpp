/*
 * Hooks the object's transform into the NetworkView beside it: Awake registers a callback that
 * samples position and rotation and one that hands received pairs to Take; without a view it logs
 * an error and streams nothing.
 */
#include "platform/net/TransformStreamView.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Net {

void TransformStreamView::Awake() {
    if (auto* view = GetComponent<NetworkView>())
        view->Observe(
            this, Stream, [this] { return std::tuple(transform()->Position(), transform()->Rotation()); },
            [this](const Engine::Vector3& position, const Engine::Quaternion& rotation) {
                Take(position, rotation);
            });
    else
        Engine::Log::Error("[Net] a transform stream without a network view on " + gameObject()->Name());
}

void TransformStreamView::Take(const Engine::Vector3& position, const Engine::Quaternion& rotation) {
    if (!Enabled()) {
        ++skipped;
        return;
    }
    ++applied;
    if (syncPosition) transform()->SetPosition(position);
    // Dividing by the length restores a unit quaternion; near zero there is no direction to keep,
    // so the old rotation stays.
    const float length = glm::length(rotation);
    if (syncRotation && length > 1e-3f) transform()->SetRotation(rotation / length);
}

}  // namespace Quornix::Net
