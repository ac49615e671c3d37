#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/net/Value.h"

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

    // A prop's turn travels with the prop as its instantiation data: this place's rotate flag and the
    // master's draw, so that every client turns its copy alike (the others' copies have no place).
    Net::ValueArray TurnData() const;
    // The turn in whole degrees in [-angle, angle - 1] that `data` sends; none when it is no place's.
    static std::optional<int> SentTurn(const Net::ValueArray& data, int angle);

protected:
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Foundation
