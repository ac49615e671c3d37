#pragma once
#include <string_view>

namespace Quornix::Engine {
class Resources;
}

namespace Quornix::Battle {

// The battle interface's object templates, by resource path: the whole interface root with its HUD parts,
// menus, cards and countdowns, and the pieces it makes at run time (overhead panel, damage number,
// statistics row).
struct BattleUiTemplates {
    static constexpr std::string_view Root = "UI/BattleUIRoot";
    static constexpr std::string_view StarChief = "ParticleSystems/StarChief";
    // The hero categories that have a card, in the window's order.
    static constexpr int CardCount = 4;

    // Registers every template (once per application; a path already taken is left as it is).
    static void Register(Engine::Resources& resources);
};

}  // namespace Quornix::Battle
