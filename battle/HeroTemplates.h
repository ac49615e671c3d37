#pragma once
#include <string_view>

namespace Quornix::Engine {
class Resources;
}

namespace Quornix::Heroes {

// The object templates of heroes in battle, by resource path: the hero, its default skin and the
// pooled effects its health and death use. The hero is put together here, above the layers whose parts
// it carries (its own, the effects' and the battle's); it keeps the heroes' namespace.
struct HeroTemplates {
    static constexpr std::string_view Hero = "Heroes/Hero";
    static constexpr std::string_view Skin = "Character/Hero";
    // One sprite widget per effect icon shown over a hero.
    static constexpr std::string_view EffectIcon = "UI/EffectIcon";

    // Body collider of the hero (a capsule standing on the hero's origin).
    static constexpr float BodyRadius = 0.4f;
    static constexpr float BodyHeight = 1.8f;
    // Skin clip timings in seconds; the attack clip fires "StartAttackEvent" at AttackEventTime.
    static constexpr double IdleLength = 1.0;
    static constexpr double RunLength = 0.66;
    static constexpr double AttackLength = 0.5;
    static constexpr double AttackEventTime = 0.1;
    static constexpr double DeathLength = 1.5;
    static constexpr double VictoryLength = 2.0;
    // The ulta start clip; its end event hands the hero to the ulta logic.
    static constexpr double UltaStartLength = 1.0;
    static constexpr double UltaStartEventTime = 0.95;
    // The sights lie just above the ground; their sprite takes the tint.
    static constexpr float SightHeight = 0.05f;
    static constexpr const char* SightShader = "Particles/Additive";
    // A looping shot and a one-shot can sound at once.
    static constexpr int WeaponAudioSources = 2;

    // Registers every template with the application's resources (once per application).
    static void Register(Engine::Resources& resources);
    // The stand-in skin for every hero of the catalogue loaded now (again after a later load).
    static void RegisterSkins(Engine::Resources& resources);
};

}  // namespace Quornix::Heroes
