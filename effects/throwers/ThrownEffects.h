#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "effects/core/EffectGuid.h"
#include "effects/core/ITemporary.h"

namespace Quornix::Engine {
class GameObject;
}
namespace Quornix::Effects::Core {
class TemporaryEffectHandler;
}

namespace Quornix::Effects {

// What a thrown chain is made of: its effect record and level. With it the client that owns the hero hit
// makes the chain again and runs it there, where the hero's movement, weapon and resolver live.
struct ThrowRecipe {
    Core::EffectGuid recordId;
    int level = 0;
    // The level of its damage-over-time rows (the thrower's weapon level by rarity).
    int dotLevel = 0;
};

// Whether a hero takes one more copy of a thrown chain.
enum class ThrowGate : int {
    // Always.
    Always = 0,
    // Only when it neither runs nor waits to start one equal to it.
    NotCarried = 1,
    // Only while it runs fewer equal ones than the limit.
    FewerCopies = 2,
};

// How this client makes a thrown chain again from its record; per application. Unless set otherwise, the
// effect factory makes it from the game data's records.
class ThrowableCatalogue {
public:
    using Builder = std::function<std::shared_ptr<Core::ITemporary>(const ThrowRecipe& recipe)>;
    static void Set(Builder builder);
    // None when the record is unknown here or makes none.
    static std::shared_ptr<Core::ITemporary> Build(const ThrowRecipe& recipe);

private:
    Builder builder;
};

// Hands thrown chains to the object they reach. A hero another client owns gets it on that client (when
// the chain has a recipe); everything else, here.
struct ThrownEffects {
    // A clone of `throwable` from `source`, when the gate admits it.
    static void Hand(Engine::GameObject& target, const std::shared_ptr<Core::ITemporary>& throwable,
                     const std::optional<ThrowRecipe>& recipe, ThrowGate gate, int copyLimit,
                     Engine::GameObject* source);
    // Takes one chain equal to `throwable` off the target.
    static void Withdraw(Engine::GameObject& target, const Core::ITemporary& throwable,
                         const std::optional<ThrowRecipe>& recipe);
    static bool Admits(const Core::TemporaryEffectHandler& handler, const Core::ITemporary& throwable,
                       ThrowGate gate, int copyLimit);
};

}  // namespace Quornix::Effects
