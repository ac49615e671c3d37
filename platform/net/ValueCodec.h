#pragma once
#include <optional>

#include "platform/net/ByteReader.h"
#include "platform/net/ByteWriter.h"
#include "platform/net/CustomTypes.h"
#include "platform/net/Value.h"

namespace Quornix::Net {

// The wire form of values: a one-byte tag (ValueType), then the payload, big-endian.
// Without a registry (the relay) custom values travel as their code and bytes.
struct ValueCodec {
    // Arrays nest at most this deep; deeper input is refused.
    static constexpr int MaxDepth = 8;
    // Items of one array, table or text list; longer lists are refused.
    static constexpr std::uint32_t MaxListCount = 4096;

    static bool Write(ByteWriter& out, const Value& value, const CustomTypes* types);
    static std::optional<Value> Read(ByteReader& in, const CustomTypes* types, int depth = 0);
    // The same over `out`, reading into the room its text, list or custom value already has; false (and
    // `out` partly read) when the input is refused.
    static bool ReadInto(ByteReader& in, const CustomTypes* types, Value& out, int depth = 0);

    static bool WriteTable(ByteWriter& out, const Hashtable& table, const CustomTypes* types);
    static std::optional<Hashtable> ReadTable(ByteReader& in, const CustomTypes* types);
    static bool WriteArray(ByteWriter& out, const ValueArray& values, const CustomTypes* types);
    static std::optional<ValueArray> ReadArray(ByteReader& in, const CustomTypes* types, int depth = 0);
    // The same into `out`, whose room and values are kept (each read over as ReadInto does); false (and
    // `out` partly read) when the input is refused.
    static bool ReadArrayInto(ByteReader& in, const CustomTypes* types, ValueArray& out, int depth = 0);
    // Goes past one array, refusing what ReadArrayInto refuses (without a registry), and makes nothing:
    // a relay checks the lists it passes on this way.
    static bool SkipArray(ByteReader& in, int depth = 0);
    static bool Skip(ByteReader& in, int depth = 0);
};

}  // namespace Quornix::Net
