#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/net/RpcDecl.h"
#include "platform/net/Value.h"

namespace Quornix::Net {

class NetworkView;
struct MessageInfo;

// A rotation that can be normalised, for streams that turn their object.
inline bool IsTurn(const glm::quat& q) {
    return glm::length(q) > 1e-3f;
}

// What a refused payload or stream write leaves in the log, and whether a stream's sender may write it.
struct PeerData {
    // One error line: the payload's name, where it came from and why.
    static void RefusePayload(const char* name, std::string_view where, const std::string& why);
    // One warning per reason and sender for a while: streams arrive many times a second.
    static void RefuseStream(const char* name, const MessageInfo& info, const std::string& why);
    // Why `info`'s sender may not write a stream of this kind on `view`, or none.
    static std::optional<std::string> SenderRefusal(const NetworkView& view, RpcSender sender,
                                                    const MessageInfo& info);
};

// The instantiation data of a networked template, declared once: its entries' types and checks, the
// trailing entries some senders leave off. The creator writes it through Write; every reader decodes it
// through Decode or Read (NetworkView::Payload), so a malformed array is refused in one place.
template <class... A>
struct PayloadDecl {
    // What the data belongs to, for the log ("hero", "projectile").
    using Entries = std::tuple<A...>;
    const char* name;
    FieldList<A...> fields;

    constexpr PayloadDecl(const char* name, RpcArg<A>... checks)
        : name(name), fields{{checks...}, 0, "entry"} {}
    // The same, with the last `count` entries (declared std::optional) left off by some senders.
    constexpr PayloadDecl Trailing(std::size_t count) const {
        PayloadDecl d = *this;
        d.fields.trailing = count;
        return d;
    }

    std::optional<std::tuple<A...>> Decode(const ValueArray& data, std::string& why) const {
        return fields.Decode(data, why);
    }
    // The typed entries, or none with one line in the log naming `where` the data came from.
    std::optional<std::tuple<A...>> Read(const ValueArray& data, std::string_view where) const {
        std::string why;
        auto typed = Decode(data, why);
        if (!typed) PeerData::RefusePayload(name, where, why);
        return typed;
    }
    // The same over `out`, whose texts keep their room; false (and `out` as it was) when refused.
    bool ReadInto(const ValueArray& data, std::string_view where,
                  std::optional<std::tuple<A...>>& out) const {
        std::string why;
        if (fields.DecodeInto(data.data(), data.size(), why, out)) return true;
        PeerData::RefusePayload(name, where, why);
        return false;
    }
    ValueArray Write(const A&... values) const {
        ValueArray out;
        out.reserve(sizeof...(A));
        fields.Encode(out, values...);
        return out;
    }
    // The same over `out`, whose texts and custom objects keep their room.
    void WriteInto(ValueArray& out, const A&... values) const { fields.EncodeInto(out, values...); }
    // Data of the entries' kinds, each with its room, for records made before the first of these
    // objects (NetworkClient::ExpectInstantiations).
    static ValueArray Shape() { return ShapeOf<A...>(); }
};

// One component's part of a view's state stream, declared once: the values it writes in order with their
// checks, and who may write it. The view writes and reads every part through its declaration
// (NetworkView::Observe); a write that fails any part's checks is ignored whole, with one log line.
template <class... A>
struct StreamDecl {
    using Values = std::tuple<A...>;
    const char* name;
    RpcSender sender;
    FieldList<A...> fields;

    constexpr StreamDecl(const char* name, RpcSender sender, RpcArg<A>... checks)
        : name(name), sender(sender), fields{{checks...}, 0, "value"} {}

    static constexpr std::size_t Count = sizeof...(A);

    std::optional<std::tuple<A...>> Decode(const Value* values, std::size_t size, std::string& why) const {
        return fields.Decode(values, size, why);
    }
    // Why this part of a write from `info`'s sender is refused on `view`, or none; `typed` holds the values.
    std::optional<std::string> Check(const NetworkView& view, const Value* values, std::size_t size,
                                     const MessageInfo& info, std::optional<std::tuple<A...>>& typed) const {
        if (auto refusal = PeerData::SenderRefusal(view, sender, info)) return refusal;
        std::string why;
        typed = Decode(values, size, why);
        if (!typed) return why;
        return std::nullopt;
    }
    // The typed values of a write holding only this part, or none with one log line.
    std::optional<std::tuple<A...>> Read(const NetworkView& view, const ValueArray& values,
                                         const MessageInfo& info) const {
        std::optional<std::tuple<A...>> typed;
        if (auto refusal = Check(view, values.data(), values.size(), info, typed)) {
            PeerData::RefuseStream(name, info, *refusal);
            return std::nullopt;
        }
        return typed;
    }
    void Write(ValueArray& out, const A&... values) const { fields.Encode(out, values...); }
};

}  // namespace Quornix::Net
