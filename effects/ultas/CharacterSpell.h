#pragma once
#include <memory>
#include <optional>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"

namespace Quornix::Effects::Ulta {

// A hero's passive rule, chosen from its hero type.
class CharacterSpell {
public:
    class NoneSpell;
    virtual ~CharacterSpell() = default;
    // The one shared spell that does nothing.
    static std::shared_ptr<CharacterSpell> NONE();

    virtual void OnCreate(Engine::GameObject& /*hero*/) {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnDestroy() {}
};

class CharacterSpell::NoneSpell final : public CharacterSpell {};

// The Dator hero's ulta outranks stuns and fear.
class PredatorSpell final : public CharacterSpell {
public:
    static constexpr int PredatorUltaPriority = 3000;
    void OnCreate(Engine::GameObject& hero) override;
};

// Gives the hero its spell at its creation, before the ulta can be asked for.
class CharacterSpellHandler : public Engine::Component {
public:
    static constexpr int LastCharType = 17;
    static constexpr int DatorCharType = 7;
    // None (and an error logged) for a type outside the heroes' range.
    static std::optional<std::shared_ptr<CharacterSpell>> CharTypeToSpell(int charType);
    const std::shared_ptr<CharacterSpell>& Spell() const { return _spell; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::optional<int> GetCharType() const;
    std::shared_ptr<CharacterSpell> _spell = CharacterSpell::NONE();
};

}  // namespace Quornix::Effects::Ulta
