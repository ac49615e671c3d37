#pragma once
#include <optional>
#include <string>

#include "effects/core/EffectGuid.h"
#include "effects/core/ITemporary.h"

namespace Quornix::Effects::Core {

// The timed innermost effect: finished once more than its lifetime has passed since activation.
class TemporaryBase : public ITemporary {
public:
    static constexpr const char* DefaultName = "TemporaryName";

    TemporaryBase() = default;
    explicit TemporaryBase(std::optional<EffectGuid> id) : id(id) {}

    const std::optional<EffectGuid>& Id() const { return id; }
    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    float Lifetime() const { return lifetime; }
    void SetLifetime(float value) { lifetime = value; }
    float PassedTime() const { return passedTime; }

    bool IsFinished() const override { return passedTime > lifetime; }
    void Update(float deltaTime) override { passedTime += deltaTime; }
    std::shared_ptr<ITemporary> CloneTemporary() const override;
    void Activate(GameObject* sourceObject, GameObject* targetObject, float power) override;
    void Deactivate() override {}

    // Both with equal ids, or both without an id and with equal names. Kinds of their own (other
    // innermost effects) never equal a timed effect.
    bool SameEffect(const ITemporary& otherInnermost) const override;
    std::size_t Hash() const override;
    std::string ToString() const override;

private:
    std::optional<EffectGuid> id;
    float passedTime = 0;
    std::string name = DefaultName;
    float lifetime = 0;
};

}  // namespace Quornix::Effects::Core
