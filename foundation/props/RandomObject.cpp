#include "foundation/props/RandomObject.h"

#include "platform/engine/core/Random.h"

namespace Quornix::Foundation {

namespace {
constexpr std::int32_t TurnDraws = 1 << 30;
}

Net::ValueArray RandomObject::TurnData() const {
    return {Net::Value(rotate),
            Net::Value(static_cast<std::int32_t>(Engine::Random::RangeInt(0, TurnDraws)))};
}

std::optional<int> RandomObject::SentTurn(const Net::ValueArray& data, int angle) {
    if (data.size() != 2) return std::nullopt;
    const auto rotate = data[0].As<bool>();
    const auto draw = data[1].As<std::int32_t>();
    if (!rotate || !draw || *draw < 0) return std::nullopt;
    if (!*rotate || angle <= 0) return 0;
    return static_cast<int>(*draw % (2 * static_cast<std::int64_t>(angle))) - angle;
}

}  // namespace Quornix::Foundation
