/*
 * Sizes, places and tints the marks that show where a hero aims. The gun sight casts a ray and
 * stretches along its local z to the hit or to its full range, while the grenade sight is scaled
 * by a radius and moved to a given point; both take their tint from the shared base.
 */
#include "heroes/aiming/Sights.h"

#include "foundation/settings/RuntimeValues.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/rendering/Material.h"

namespace Quornix::Heroes {

void BaseSight::SetEnemyInTarget(bool isEnemy) {
    // Without a renderer the flag keeps its old value too, not just the colour.
    if (!_visualSight) return;
    _isEnemy = isEnemy;
    if (auto material = _visualSight->GetMaterial())
        material->SetColor(TINT_COLOR, isEnemy ? _colorEnemy : _colorNormal);
}

void GunSightVisual::SetDistance(float distance) {
    Engine::Transform* t = transform();
    t->SetLocalScale(Engine::Vector3(_width, t->LocalScale().y, distance));
    Engine::Vector3 p = t->LocalPosition();
    // The centre moves out as the sprite grows: a distance of 9 gives a local z of 5.
    t->SetLocalPosition(Engine::Vector3(p.x, p.y, distance / 1.8f));
}

void GunSightVisual::ClampDistance(const Engine::Vector3& start, const Engine::Vector3& direction) {
    Engine::RaycastHit hit;
    if (Engine::Physics::Raycast(start, direction, hit, _maxDistance,
                                 Foundation::RuntimeValues::Layers().TerrainBittableVertical))
        SetDistance(hit.distance);
    else
        SetDistance(_maxDistance);
}

void GrenadeSightVisual::SetSightParametres(float radius) {
    Engine::Transform* t = transform();
    t->SetLocalScale(Engine::Vector3(2 * radius, t->LocalScale().y, 2 * radius));
}

void GrenadeSightVisual::Move(const Engine::Vector3& position) {
    transform()->SetPosition(position + Engine::Vec::Up() * Y_OFFSET);
}

}  // namespace Quornix::Heroes
