#include "effects/ultas/UltaAction.h"

#include "effects/ultas/UltaController.h"
#include "platform/engine/core/GameObject.h"

namespace Quornix::Effects::ActionResolver {

bool UltaAction::IsFinished() const {
    auto* ulta = _ultaController.Get();
    return _isFinished && !(ulta && ulta->IsUsingNow());
}

void UltaAction::Enable(Engine::GameObject& hero) {
    auto* ulta = hero.GetComponent<Ulta::UltaController>();
    _ultaController.Reset(ulta);
    // Without an ulta there is nothing to wait for.
    if (!ulta || !ulta->HasUlta()) {
        _isFinished = true;
        return;
    }
    ultaWork = ulta->OnUltaWork.Connect([this](bool working) { UltaWork(working); });
    // A refused start (the hero is afraid) never raises the ulta's end, so the action ends here.
    if (!ulta->UnsafeStartUlta()) _isFinished = true;
}

void UltaAction::Disable() {
    if (_disableCalled) return;
    _disableCalled = true;
    if (auto* ulta = _ultaController.Get()) ulta->InstantEndUlta();
}

void UltaAction::Update() {
    if (IsFinished()) Dispose();
}

}  // namespace Quornix::Effects::ActionResolver
