#pragma once
#include <cstdint>
#include <string_view>

namespace Quornix::Net {

using PeerId = std::uint32_t;

// View ids below this are fixed ids of scene-placed views, the same on every client; the relay hands out
// the ids above it in blocks.
constexpr std::int32_t FirstDynamicViewId = 1000;
constexpr std::int32_t ViewIdBlockSize = 1000;

// The player's name travels as this reserved key of a player-property update.
constexpr std::string_view NickNameKey = "@nick";

// Codes of failed operations (OperationFailed) and of the client's failure callbacks.
enum class ErrorCode : std::int32_t {
    NoMatchFound = 1,
    RoomExists = 2,
    RoomFull = 3,
    RoomClosed = 4,
    RoomMissing = 5,
    BadFilter = 6,
    AlreadyInRoom = 7,
    NotConnected = 8,
};

}  // namespace Quornix::Net
