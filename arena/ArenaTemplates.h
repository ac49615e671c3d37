#pragma once

namespace Quornix::Engine {
class GameObject;
class Resources;
}  // namespace Quornix::Engine

namespace Quornix::Arena {

// The arena's objects built in code: the creature and rescued-character templates, and the HUD over the
// battle interface's arena object.
struct ArenaTemplates {
    // Round circles and ribbons: one per round number up to the last round plus one.
    static constexpr int CircleCount = 10;
    // Chest displays: one per chest round.
    static constexpr int ChestShowerCount = 3;

    static void Register(Engine::Resources& resources);
    // The HUD's parts and components on the interface's arena object.
    static void BuildHud(Engine::GameObject& arenaObject);
};

}  // namespace Quornix::Arena
