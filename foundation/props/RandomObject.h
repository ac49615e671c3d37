#pragma once
#include <string>
#include <vector>

#include "platform/engine/core/Component.h"

namespace Quornix::Foundation {

// One candidate prop: a networked scene-object template and its weight.
struct RandomObjectSettings {
    std::string templateName;
    float probability = 0;
};

// A place on a battle map where the random-props controller puts one prop drawn from its list.
class RandomObject : public Engine::Component {
public:
    std::vector<RandomObjectSettings> objectGradation;
    // Off: a prop created here keeps the turn it was made with.
    bool rotate = true;

protected:
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Foundation
