#pragma once
#include <cstdint>

namespace Quornix::Engine {
class Resources;
}

namespace Quornix::Battle {

// The battle maps' props as data template types: the hit-reacting prop, whose looks and timed parts
// are named by child, the barrel's blast and the drowning water.
struct LevelPropTypes {
    static void Register(Engine::Resources& resources);
    // The props of the scene now built whose views have no id take fixed ids from `first` on, in scene
    // order, so that every client's copy of a prop hears the same hits. Returns the next free id.
    static std::int32_t NumberPropViews(std::int32_t first);
};

}  // namespace Quornix::Battle
