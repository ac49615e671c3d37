/*
 * Packs a prop's turn for the network and reads it back: TurnData sends the rotate flag with a raw
 * random draw, and SentTurn reduces that draw to an angle, so equal data give equal turns on every
 * client.
 */
#include "foundation/props/RandomObject.h"

#include "platform/engine/core/Random.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Foundation {

namespace {
constexpr std::int32_t TurnDraws = 1 << 30;
}

Net::ValueArray RandomObject::TurnData() const {
    return TurnPayload.Write(rotate, static_cast<std::int32_t>(Engine::Random::RangeInt(0, TurnDraws)));
}

std::optional<int> RandomObject::SentTurn(const Net::NetworkView& view, int angle) {
    if (view.InstantiationData().empty()) return std::nullopt;
    const auto data = view.Payload(TurnPayload);
    if (!data) return std::nullopt;
    const auto& [turns, draw] = *data;
    if (!turns || angle <= 0) return 0;
    // For angle 45 a draw of 100 gives 100 % 90 - 45 = -35. The 64-bit product keeps a large angle
    // from overflowing when doubled.
    return static_cast<int>(draw % (2 * static_cast<std::int64_t>(angle))) - angle;
}

}  // namespace Quornix::Foundation
