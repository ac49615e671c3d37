#pragma once
#include "heroes/HeroGlobalData.h"

namespace Quornix::Engine {
class GameObject;
}

namespace Quornix::Effects {

// Whom a thrower hands its effect: only the teams of the thrower and of the target count.
using ThrowTargetValidator = bool (*)(const Heroes::HeroGlobalData& source,
                                      const Heroes::HeroGlobalData& target);

struct ThrowTargets {
    static bool Enemy(const Heroes::HeroGlobalData& s, const Heroes::HeroGlobalData& t) {
        return s.team != t.team;
    }
    static bool Ally(const Heroes::HeroGlobalData& s, const Heroes::HeroGlobalData& t) {
        return s.team == t.team;
    }
    // The object's identity, or the empty one (team Standalone) when it has none.
    static Heroes::HeroGlobalData HeroDataOf(const Engine::GameObject* object);
};

}  // namespace Quornix::Effects
