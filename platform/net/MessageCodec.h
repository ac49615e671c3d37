#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/net/ByteWriter.h"
#include "platform/net/CustomTypes.h"
#include "platform/net/Message.h"
#include "platform/net/TextMap.h"

namespace Quornix::Net {

template <class V>
struct AsTuple;
template <class... M>
struct AsTuple<std::variant<M...>> {
    using Type = std::tuple<M...>;
};

// Packets: one protocol byte, then messages, each a kind byte, a u32 body length and the body.
// The same bytes travel in process and over ENet.
struct MessageCodec {
    static constexpr std::uint8_t ProtocolVersion = 1;
    // Larger packets are refused whole.
    static constexpr std::size_t MaxPacketSize = 4 * 1024 * 1024;
    // Larger messages are dropped undecoded; the packet's other messages still count.
    static constexpr std::size_t MaxMessageSize = 256 * 1024;

    // Appends one message to a packet (starting the packet when empty). False, and the packet unchanged,
    // when a value cannot be written (a custom type the registry does not know).
    static bool Append(Bytes& packet, const Message& message, const CustomTypes* types);
    // The same for a remote call, written from the sender's own record of it (the hot path: no message is
    // made for it).
    static bool Append(Bytes& packet, const Msg::Rpc& call, const CustomTypes* types);
    static bool Append(Bytes& packet, const Msg::Stream& stream, const CustomTypes* types);
    static bool Append(Bytes& packet, const Msg::Instantiate& instantiate, const CustomTypes* types);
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

    // Decodes a packet one message at a time, so only one message's values are held at once.
    struct Sink {
        // Judges a message by its kind before its body is decoded; empty accepts every kind.
        std::function<bool(std::size_t kind)> accepts;
        std::function<void(Message&)> message;
        std::function<void(std::string)> error;  // one per dropped message, or for a broken packet
    };
    static void DecodeEach(const std::uint8_t* data, std::size_t size, const CustomTypes* types,
                           const Sink& sink);
    // What a decoder keeps from packet to packet: the message last read, and one message of every other
    // kind set aside while others are read, so each keeps the room its texts and values took.
    struct Scratch {
        // Methods whose argument lists are kept; a peer that makes up more names gets no more.
        static constexpr std::size_t MaxKeptMethods = 256;
        // The map's room for every kept method and the room of a long method name, taken up front: a
        // method first called in battle costs the block pool, not the heap.
        Scratch() {
            arguments.reserve(MaxKeptMethods);
            argumentsOf.reserve(64);
        }
        Message message;
        AsTuple<Message>::Type aside;
        // The argument lists of the calls read, by method, so each is read over values of its own types;
        // `argumentsOf` names the one the call holds now.
        PooledTextMap<ValueArray> arguments;
        std::string argumentsOf;
        bool holdsKept = false;
        // Set by a relay: value lists are kept as their bytes (the messages' `valuesAsRead`), not read.
        bool passValuesOn = false;
        // The same, with room for lists of `bytes` in every kind of message that carries one, so a relay's
        // first calls, instantiations and streams of a kind read into room it has.
        void PassValuesOn(std::size_t bytes);
    };
    // Keeps an argument list for `method`, of the kinds `shape` makes, before its first call is read.
    static void Expect(Scratch& scratch, std::string_view method, ValueArray (*shape)());
    // The same into the caller's `scratch`: a message of a kind read before is read in place, into the
    // room its texts and lists already have (the values over the values, as ValueCodec::ReadInto reads).
    static void DecodeEach(const std::uint8_t* data, std::size_t size, const CustomTypes* types,
                           const Sink& sink, Scratch& scratch);
    static void DecodeEach(const std::uint8_t* data, std::size_t size, const CustomTypes* types,
                           const Sink& sink, Message& scratch);

    static const char* KindName(std::size_t kind);
    // The kind byte of message type T.
    template <class T, std::size_t I = 0>
    static constexpr std::size_t KindOf() {
        if constexpr (std::is_same_v<std::variant_alternative_t<I, Message>, T>)
            return I;
        else
            return KindOf<T, I + 1>();
    }
};

}  // namespace Quornix::Net
