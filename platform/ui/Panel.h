#pragma once
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace Quornix::UI {

enum class PanelClipping { None, SoftClip };

// A drawing panel: widgets under it draw in its depth order, faded by its alpha, clipped by its region.
class Panel : public Engine::Component {
public:
    int depth = 0;
    float alpha = 1;
    PanelClipping clipping = PanelClipping::None;
    // Centre (x, y) and size (z, w) of the clip region, in the panel's local units.
    Engine::Vector4 baseClipRegion{0, 0, 300, 200};
    Engine::Vector2 clipOffset{0, 0};

    // The clip region's corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::vector<Engine::Vector3> WorldCorners() const;

    // The panels on `root` and its active descendants, root first, depth first.
    static std::vector<Panel*> FindPanels(Engine::GameObject& root);

protected:
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::UI
