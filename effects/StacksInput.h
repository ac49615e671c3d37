#pragma once
#include <memory>

#include "effects/core/ITemporary.h"
#include "effects/core/StackType.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"

namespace Quornix::Effects {

// A hero's source of effect stacks: sends (kind, amount) to its listeners while input is enabled.
// The battle events that feed it (hits, kills, deaths, ulta starts) are wired by the stacks' activation;
// here is what other effects hand it directly.
class StacksInput : public Engine::Component {
public:
    using Kind = std::shared_ptr<const Core::StackType<>>;
    // The kind of the end of a damage over time that this hero threw, keyed by the ended link.
    using DotKind = Core::StackType<std::shared_ptr<Core::ITemporary>>;

    Engine::Event<const Kind&, int> Stack;

    bool InputEnabled() const { return inputEnabled; }
    void SetInputEnabled(bool value) { inputEnabled = value; }

    // Sent only while input is enabled and somebody listens.
    void OnStack(const Kind& type, int value);
    void StackDot(std::shared_ptr<const DotKind> stackType) { OnStack(std::move(stackType), 1); }

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    bool inputEnabled = true;
};

}  // namespace Quornix::Effects
