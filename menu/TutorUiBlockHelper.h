#pragma once
#include "platform/engine/core/Component.h"

namespace Quornix::Menu {

// Blocks the interface's input during tutorial moments by taking the UI layer out of the interface
// camera's event mask, and puts it back.
class TutorUiBlockHelper : public Engine::Component {
public:
    // Both do nothing when the scene has no helper (or no interface camera).
    static void TryBlock();
    static void TryUnlock();

    static TutorUiBlockHelper* Instance();

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Menu
