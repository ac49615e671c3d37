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
    // The reach at which a walking creature stops: its attack range less 2.
    static constexpr float AttackRange = 3.5f;
    static void Register(Engine::Resources& resources);
};

}  // namespace Quornix::AI
