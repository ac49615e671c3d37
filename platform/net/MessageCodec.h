#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/net/ByteWriter.h"
#include "platform/net/CustomTypes.h"
#include "platform/net/Message.h"

namespace Quornix::Net {

// Packets: one protocol byte, then messages, each a kind byte, a u32 body length and the body.
// The same bytes travel in process and over ENet.
struct MessageCodec {
    static constexpr std::uint8_t ProtocolVersion = 1;
    // Larger packets are refused whole.
    static constexpr std::size_t MaxPacketSize = 4 * 1024 * 1024;

    // Appends one message to a packet (starting the packet when empty). False, and the packet unchanged,
    // when a value cannot be written (a custom type the registry does not know).
    static bool Append(Bytes& packet, const Message& message, const CustomTypes* types);
    static Bytes Encode(const Message& message, const CustomTypes* types);

    struct Decoded {
        std::vector<Message> messages;
        std::vector<std::string> errors;  // one per dropped message, or for a broken packet
    };
    // Every decodable message of the packet; undecodable ones are skipped and described in `errors`.
    static Decoded Decode(const std::uint8_t* data, std::size_t size, const CustomTypes* types);
    static Decoded Decode(const Bytes& packet, const CustomTypes* types) {
        return Decode(packet.data(), packet.size(), types);
    }

    static const char* KindName(std::size_t kind);
};

}  // namespace Quornix::Net
