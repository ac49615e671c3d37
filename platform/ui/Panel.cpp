/*
 * Works out a panel's clip rectangle in world space and gathers the panels below an object.
 */
#include "platform/ui/Panel.h"

namespace Quornix::UI {

std::vector<Engine::Vector3> Panel::WorldCorners() const {
    const float cx = baseClipRegion.x + clipOffset.x;
    const float cy = baseClipRegion.y + clipOffset.y;
    // The region stores full sizes, so the default 300 by 200 reaches 150 and 100 units from its
    // centre, which is itself shifted by clipOffset.
    const float hw = baseClipRegion.z * 0.5f;
    const float hh = baseClipRegion.w * 0.5f;
    const Engine::Transform* t = transform();
    return {t->TransformPoint({cx - hw, cy - hh, 0}), t->TransformPoint({cx - hw, cy + hh, 0}),
            t->TransformPoint({cx + hw, cy + hh, 0}), t->TransformPoint({cx + hw, cy - hh, 0})};
}

std::vector<Panel*> Panel::FindPanels(Engine::GameObject& root) {
    return root.GetComponentsInChildren<Panel>(false);
}

}  // namespace Quornix::UI
