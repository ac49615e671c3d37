/*
 * Start creates the dots as children, from the template or as bare objects when no template is
 * named, and Update lays them out again each frame around a circle from a start angle it carries
 * over.
 */
#include "foundation/visuals/DotSignController.h"

#include <cmath>

#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/core/Time.h"

namespace Quornix::Foundation {

void DotSignController::Start() {
    Dots.clear();
    for (int k = 0; k < DotsCount; ++k) {
        Engine::GameObject* dot =
            SignDotTemplate.empty()
                ? Engine::GameObject::Create("Dot")
                : Engine::Application::Require().GetResources().Instantiate(SignDotTemplate);
        if (!dot) continue;
        dot->transform()->SetParent(transform(), false);
        Dots.emplace_back(dot->transform());
    }
}

void DotSignController::Update() {
    float a = Engine::Mathf::Repeat(
        _CurrentStartAngle + SignRotationSpeed * static_cast<float>(Engine::Time::DeltaTime()), 360);
    _CurrentStartAngle = a;
    // A ring without dots has no step between them.
    if (DotsCount <= 0) return;
    // Dots may hold fewer entries than DotsCount, since a failed instantiation is skipped.
    for (int k = 0; k < DotsCount && k < static_cast<int>(Dots.size()); ++k) {
        if (auto* dot = Dots[static_cast<std::size_t>(k)].Get()) {
            dot->SetLocalPosition({std::cos(a) * Radius, std::sin(a) * Radius, 0});
            // Each dot is turned a quarter turn past its radius: at a = 0 it sits at (Radius, 0),
            // rotated by 90 degrees.
            dot->SetLocalRotation(Engine::Quat::Euler(0, 0, a * 57.29578f + 90));
        }
        a += 2 * 3.14159265f / static_cast<float>(DotsCount);
    }
}

}  // namespace Quornix::Foundation
