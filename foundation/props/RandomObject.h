#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/net/PayloadDecl.h"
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
    static constexpr auto TurnPayload =
        Net::PayloadDecl{"prop turn", Net::RpcArg<bool>{}, Net::RpcArg<std::int32_t>{}.NotNegative()};
    Net::ValueArray TurnData() const;
    // The turn in whole degrees in [-angle, angle - 1] that a prop's view was made with; none when it was
    // made without data, and none, logged once, when its data is not a turn.
    static std::optional<int> SentTurn(const Net::NetworkView& view, int angle);

protected:
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Foundation
