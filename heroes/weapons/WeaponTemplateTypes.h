#pragma once

namespace Quornix::Engine {
class Resources;
}

namespace Quornix::Heroes {

// The weapon components that data templates under assets/templates may name: the weapon model, the
// grenade kinds, the projectile kinds, the electric arc and line effects and the network view that makes
// grenades and projectiles networked.
struct WeaponTemplateTypes {
    static void Register(Engine::Resources& resources);
};

}  // namespace Quornix::Heroes
