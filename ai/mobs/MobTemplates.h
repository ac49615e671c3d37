#pragma once
#include <string_view>

namespace Quornix::Engine {
class Resources;
}

namespace Quornix::AI {

// The creature families' object templates and the effects their bodies and spawners take from the local
// pool.
struct MobTemplates {
    static constexpr std::string_view Crow = "Mobs/Crow";
    static constexpr std::string_view Duck = "Mobs/Duck";
    static constexpr std::string_view Griffin = "Mobs/Griffin";
    static constexpr std::string_view Worm = "Mobs/Worm";
    // The griffin's explosion clip, which ends with the end-attack event.
    static constexpr double GriffinExplosionLength = 0.8;
    // The reach at which a walking creature stops: its attack range less 2.
    static constexpr float AttackRange = 3.5f;
    static void Register(Engine::Resources& resources);
};

}  // namespace Quornix::AI
