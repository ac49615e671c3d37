/*
 * Runs one input through decoding and re-encoding without a registry, with a one-type registry and
 * as a relay, then compares the bytes of the first and last runs.
 */
#include "platform/net/MessageFuzz.h"

#include <cstdlib>

#include "platform/net/ByteReader.h"
#include "platform/net/MessageCodec.h"
#include "platform/net/RoomFilter.h"

namespace Quornix::Net {

int FuzzMessageDecoder(const std::uint8_t* data, std::size_t size) {
    CustomTypes types;
    types.Register<std::int32_t>(
        'i',
        [](const std::int32_t& v) {
            ByteWriter w;
            w.I32(v);
            return w.Take();
        },
        [](const Bytes& b) -> std::optional<std::int32_t> {
            ByteReader r(b);
            std::int32_t v = 0;
            // A payload too short for an int gives no value, which exercises the failing path of a
            // custom type.
            if (!r.I32(v)) return std::nullopt;
            return v;
        });
    const CustomTypes* registries[] = {nullptr, &types};
    Bytes read;
    for (const CustomTypes* registry : registries) {
        auto decoded = MessageCodec::Decode(data, size, registry);
        Bytes again;
        for (const auto& message : decoded.messages) MessageCodec::Append(again, message, registry);
        // Only the run without a registry is kept, because the relay run below has none either.
        if (!registry) read = std::move(again);
        if (auto* join =
                decoded.messages.empty() ? nullptr : std::get_if<Msg::JoinRandomRoom>(&decoded.messages[0]))
            RoomFilter::Parse(join->sqlFilter);
    }
    // A relay, which passes value lists on unread, must take and write back exactly what a reader does.
    MessageCodec::Scratch relayed;
    // Zero reserves no room; the call is made for the flag it sets.
    relayed.PassValuesOn(0);
    Bytes passed;
    MessageCodec::DecodeEach(
        data, size, nullptr,
        {{}, [&](Message& m) { MessageCodec::Append(passed, m, nullptr); }, [](std::string) {}}, relayed);
    if (passed != read) std::abort();
    return 0;
}

}  // namespace Quornix::Net
