#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"

namespace Quornix::Engine {
class Animator;
class GameObject;
}  // namespace Quornix::Engine

namespace Quornix::AI {

// Plays an animator state when its flag turns on: the boss's attack clips, whose events pace the
// attacks, start with the flags the animation sync sets on every client.
class AnimatorFlagStates : public Engine::Component {
public:
    Engine::Ref<Engine::Animator> animator;
    // Flag, state: a state plays once each time its flag turns on, after the attack state now playing;
    // the first flag (the death) plays at once.
    std::vector<std::pair<std::string, std::string>> states;

protected:
    void Awake() override;
    void Update() override;
    bool WantsFrameCalls() const override { return true; }

private:
    std::vector<bool> was;
    std::vector<bool> pending;
};

// The arena boss as a scene object: its body, brain, attacks, animation with the attack clips and their
// events, voice, effects, launch points and charge trigger.
struct BossTemplates {
    struct Boss {
        std::string name;
        std::string bossServerName = "Boss";
        // A volley of four instead of the single rocket.
        bool fourRockets = false;
        float speedMultiplier = 2.5f;
    };
    // The melee clip's two events: the cry, then the blow.
    static constexpr double MeleeClip = 1.0;
    static constexpr double MeleeCry = 0.4;
    static constexpr double MeleeBlow = 0.8;
    // The charge's wind-up ends with its event.
    static constexpr double WindUpClip = 0.6;
    // The throw's event launches the rocket.
    static constexpr double ThrowClip = 0.5;
    static constexpr double ThrowRelease = 0.4;

    // The boss's components onto `go`, whose network view is its first; the body comes last, as it hides
    // its object when it wakes.
    static void Build(Engine::GameObject& go, const Boss& boss);
};

}  // namespace Quornix::AI
