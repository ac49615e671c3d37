/*
 * Maps a percentage to a position on a spline and builds line lists for two circles around the
 * resulting place. The two halves meet only in the transform: the update writes its position, the
 * gizmo call reads it as centre.
 */
#include "devtools/desktools/SplineMoverEditor.h"

#include <cmath>
#include <numbers>

#include "battle/escort/SavePointController.h"
#include "platform/engine/core/Spline.h"
#include "platform/engine/core/Transform.h"

namespace Quornix::DevTools {

void SplineMoverEditor::Update() {
    // The clamped value is written back to the field, so an entry of 130 with a maximum of 100
    // stays 100.
    splineFactor = Engine::Mathf::Clamp(splineFactor, 0, static_cast<float>(MAX_PERCENT));
    // The maximum is a divisor, hence the check above zero. A factor of 25 out of 100 asks the
    // spline for its point at 0.25.
    if (const Engine::Spline* path = spline.Get(); path && MAX_PERCENT > 0)
        transform()->SetPosition(path->GetPoint(splineFactor / static_cast<float>(MAX_PERCENT)));
}

std::vector<GizmoLine> SplineMoverEditor::OnDrawGizmos() const {
    std::vector<GizmoLine> lines;
    const auto* points = Battle::Escort::SavePointController::Instance();
    if (!points) return lines;
    const Engine::Vector3 centre = transform()->Position();
    const auto circle = [&](float radius, const Engine::Color& color) {
        // With 40 segments each step is 9 degrees. The last segment ends at a full turn, which
        // closes the circle, and y stays 0, so the circle lies flat at the object's height.
        const float step = 2 * std::numbers::pi_v<float> / CircleSegments;
        for (int i = 0; i < CircleSegments; ++i) {
            const float a = step * static_cast<float>(i), b = step * static_cast<float>(i + 1);
            lines.push_back({centre + Engine::Vector3(std::cos(a), 0, std::sin(a)) * radius,
                             centre + Engine::Vector3(std::cos(b), 0, std::sin(b)) * radius, color});
        }
    };
    circle(points->maxKrabDistance, {0, 1, 0, 1});
    circle(points->minKrabDistance, {1, 0, 0, 1});
    return lines;
}

}  // namespace Quornix::DevTools
