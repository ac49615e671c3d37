/*
 * Turns particle collisions into blood marks on the map's decals. Start looks up the particle
 * system and fixes the paint colour once; after that each collision event is extended into a short
 * ray along the particle's flight, and the decal surface it finds is painted at the hit's texture
 * coordinate. Without a particle system or a colour, collisions are ignored.
 */
#include "heroes/bloodSystem.h"

#include <array>
#include <span>
#include <string>

#include "foundation/decals/DecalsTextureAssign.h"
#include "foundation/decals/MapDecals.h"
#include "foundation/settings/RuntimeValues.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"

namespace Quornix::Heroes {

std::optional<Engine::Color> bloodSystem::PaintColorOf(DrawType type) {
    switch (type) {
        case DrawType::blood_red:
            return Engine::Color{0.421f, 0.021f, 0.021f, 1};
        case DrawType::blood_green:
            return Engine::Color{0.333f, 0.87f, 0.262f, 1};
        case DrawType::blood_black:
            return Engine::Color{0.1f, 0.1f, 0.1f, 1};
    }
    // An enum variable can hold a number outside its enumerators, for instance 7 from stored data,
    // and such a value ends up here.
    return std::nullopt;
}

void bloodSystem::Start() {
    particles.Reset(GetComponent<Engine::ParticleSystem>());
    collisionEvents.reserve(EventRoom);
    // The colour is read once, so changing drawType after Start does not change the paint.
    paintColor = PaintColorOf(drawType);
    if (!paintColor)
        Engine::Log::Error("[Blood] ArgumentOutOfRangeException: drawType " +
                           std::to_string(static_cast<int>(drawType)) + " on " + gameObject()->Name() +
                           "; this blood paints nothing");
}

Engine::LayerMask bloodSystem::Mask() {
    return Foundation::RuntimeValues::Layers().Terrain |
           Engine::LayerMask::OfLayer(Foundation::DecalsTextureAssign::DecalLayer);
}

void bloodSystem::OnParticleCollision(Engine::GameObject* other) {
    auto* system = particles.Get();
    if (!system || !paintColor) return;
    const int count = system->GetCollisionEvents(other, collisionEvents);
    for (int i = 0; i < count; ++i) {
        const auto& e = collisionEvents[static_cast<std::size_t>(i)];
        const float speed = Engine::Vec::Magnitude(e.velocity);
        // A particle at rest gives no direction and would divide by zero below. Written as a
        // negation, the test also skips a NaN speed.
        if (!(speed > 0)) continue;
        // The decal layer is looked at with the terrain so that the mark lands on the decal ground.
        // The nearest hits are enough: the mark looks only at the surfaces at the nearest one's distance.
        std::array<Engine::RaycastHit, 8> nearest;
        // Only the first found entries of the array are filled, so the span below is cut to that
        // length.
        const int found =
            Engine::Physics::RaycastNonAlloc(e.intersection, e.velocity / speed, nearest, RayLength, Mask());
        Foundation::MapDecals* decals = nullptr;
        if (const auto* hit = Foundation::MapDecals::DecalHitOnNearestSurface(
                std::span<const Engine::RaycastHit>(nearest.data(), static_cast<std::size_t>(found)),
                &decals))
            decals->SetBlood(hit->textureCoord, *paintColor);
    }
}

}  // namespace Quornix::Heroes
