#pragma once
#include <vector>

#include "heroes/HeroGlobalData.h"
#include "heroes/HeroSeams.h"
#include "platform/engine/core/Component.h"

namespace Quornix::Battle {

// A map prop's reaction to hits. Least form: records the impacts; the props of the battle maps sway
// or break on them.
class InteractiveObjectRuler : public Engine::Component, public Heroes::ImpactReceiver {
public:
    struct Impact {
        int weaponId;
        Heroes::HeroGlobalData source;
    };
    void TryApplyImpact(int weaponId, const Heroes::HeroGlobalData& source) override {
        impacts.push_back({weaponId, source});
    }
    const std::vector<Impact>& Impacts() const { return impacts; }

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    std::vector<Impact> impacts;
};

}  // namespace Quornix::Battle
