#pragma once
#include "platform/engine/core/Component.h"

namespace Quornix::Battle {

// The developers' battle-test panel in the battle interface, hidden outside the battle test. The test
// tools derive their panel from it; the interface only shows, hides and hands it out.
class TestPanelBase : public Engine::Component {
protected:
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Battle
