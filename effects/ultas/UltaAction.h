#pragma once
#include "effects/actions/ConflictableAction.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Object.h"

namespace Quornix::Effects::Ulta {
class UltaController;
}

namespace Quornix::Effects::ActionResolver {

// The hero's ulta as a control action: enabling it starts the ulta, disabling it asks for the ulta's
// forced end, and it finishes once the ulta has ended (or was refused).
class UltaAction final : public ConflictableAction {
public:
    explicit UltaAction(int priority) : ConflictableAction(priority) {}
    ~UltaAction() override { Dispose(); }

    bool IsFinished() const override;
    void Enable(Engine::GameObject& hero) override;
    void Disable() override;
    void Update() override;
    std::shared_ptr<ConflictableAction> Clone() const override { return std::make_shared<UltaAction>(Priority()); }

    void UltaWork(bool working) { _isFinished = !working; }
    void Dispose() { ultaWork.Disconnect(); }

private:
    Engine::Ref<Ulta::UltaController> _ultaController;
    bool _isFinished = false;
    bool _disableCalled = false;
    Engine::Connection ultaWork;
};

}  // namespace Quornix::Effects::ActionResolver
