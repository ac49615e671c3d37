/*
 * Searches a sphere around the target when fired and hands the throwable to the hits that pass the
 * team rule, judged from the source's hero data.
 */
#include "effects/throwers/AoeThrower.h"

#include "foundation/settings/RuntimeValues.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/physics/Physics.h"

namespace Quornix::Effects {

std::shared_ptr<AoeThrower> AoeThrower::AoeEnemy(std::shared_ptr<Core::ITemporary> throwable, float radius) {
    return std::make_shared<AoeThrower>(IS_ENEMY, std::move(throwable), radius);
}

std::shared_ptr<AoeThrower> AoeThrower::AoeAlly(std::shared_ptr<Core::ITemporary> throwable, float radius) {
    return std::make_shared<AoeThrower>(IS_ALLY, std::move(throwable), radius);
}

void AoeThrower::Activate(Engine::GameObject* source, Engine::GameObject* target, float power) {
    if (!target) return;
    // The firing power scales the reach: radius 5 at power 0.5 searches 2.5 units.
    const int found =
        Engine::Physics::OverlapSphereNonAlloc(target->transform()->Position(), _radius * power, _colliders,
                                               Foundation::RuntimeValues::Layers().BittablePlayer);
    // Has to precede the loop, since TargetIsValid compares each hit with this stored value.
    _heroData = ThrowTargets::HeroDataOf(source);
    for (int i = 0; i < found; ++i) {
        Engine::GameObject* hit = _colliders[static_cast<std::size_t>(i)]->gameObject();
        if (!TargetIsValid(ThrowTargets::HeroDataOf(hit))) continue;
        ThrownEffects::Hand(*hit, _throwable, Recipe, ThrowGate::Always, 0, source);
    }
}

std::shared_ptr<Core::IProperty> AoeThrower::Clone() const {
    auto copy = std::make_shared<AoeThrower>(_validator, _throwable, _radius);
    copy->SetPower(power);
    // The constructor doesn't take the recipe, so without this line a clone would lose it.
    copy->Recipe = Recipe;
    return copy;
}

}  // namespace Quornix::Effects
