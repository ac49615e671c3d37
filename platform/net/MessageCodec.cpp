/*
 * Turns messages into packet bytes and back. Each message lists its fields once in Fields, and
 * WriteArchive or ReadArchive is run over that list, so both directions share one field order.
 * Append frames one message at the end of a packet; DecodeEach checks the packet, walks its frames
 * and has ReadAlternative read each body into a Scratch. The sink gets a reference to the message
 * in that Scratch, which the next message read overwrites. Passing the same Scratch again lets
 * later packets reuse its room.
 */
#include "platform/net/MessageCodec.h"

#include "platform/net/ByteReader.h"
#include "platform/net/ValueCodec.h"

namespace Quornix::Net {

namespace {

// The position is the kind byte, which is the index of the type in the Message variant: Hello is
// 0, Rpc 15, Error 22.
constexpr const char* KindNames[] = {"Hello",
                                     "Welcome",
                                     "CreateRoom",
                                     "JoinRandomRoom",
                                     "JoinRoom",
                                     "LeaveRoom",
                                     "OperationFailed",
                                     "Joined",
                                     "PlayerJoined",
                                     "PlayerLeft",
                                     "SetRoomProperties",
                                     "SetPlayerProperties",
                                     "SetRoomFlags",
                                     "Instantiate",
                                     "Destroy",
                                     "Rpc",
                                     "RemoveRpcs",
                                     "Stream",
                                     "RequestViewIds",
                                     "ViewIdBlock",
                                     "Ping",
                                     "Pong",
                                     "Error"};
// Only the count is checked, so a kind inserted into Message needs its name at the same position
// here.
static_assert(std::size(KindNames) == std::variant_size_v<Message>);

// Picks out structs that list their own fields. The int only takes the archive's place in the
// check; nothing is called.
template <class T>
concept HasFields = requires(T t, int& a) {
    t.Fields(a);
};

struct WriteArchive {
    ByteWriter& out;
    const CustomTypes* types;
    // Once false it stays false, while writing goes on; AppendMessage then cuts the bytes off
    // again.
    bool ok = true;
    // A list a relay passed on unread: its bytes are written in the list's place.
    const std::vector<std::uint8_t>* asRead = nullptr;

    // The comma fold runs left to right, so the order of arguments in Fields is the order of the
    // bytes.
    template <class... T>
    void operator()(T&... fields) {
        (Put(fields), ...);
    }
    void Put(bool v) { out.U8(v ? 1 : 0); }
    void Put(std::uint8_t v) { out.U8(v); }
    void Put(std::int32_t v) { out.I32(v); }
    void Put(std::int64_t v) { out.I64(v); }
    void Put(const std::string& v) { out.Text(v); }
    void Put(const glm::vec3& v) {
        out.F32(v.x);
        out.F32(v.y);
        out.F32(v.z);
    }
    void Put(const glm::quat& v) {
        out.F32(v.x);
        out.F32(v.y);
        out.F32(v.z);
        out.F32(v.w);
    }
    // The write comes before `&& ok`, so an earlier failure doesn't skip it and its success can't
    // hide that failure.
    void Put(const Hashtable& v) { ok = ValueCodec::WriteTable(out, v, types) && ok; }
    void Put(const ValueArray& v) {
        if (asRead)
            out.Raw(asRead->data(), asRead->size());
        else
            ok = ValueCodec::WriteArray(out, v, types) && ok;
    }
    void Put(const StringArray& v) {
        out.U32(static_cast<std::uint32_t>(v.size()));
        for (const auto& s : v) out.Text(s);
    }
    template <class T>
    void Put(std::vector<T>& v) requires HasFields<T> {
        out.U32(static_cast<std::uint32_t>(v.size()));
        for (auto& item : v) item.Fields(*this);
    }
    template <class T>
    void Put(T& v) requires HasFields<T> {
        v.Fields(*this);
    }
};

// Gives the call's argument list back to the method it was kept for and takes the one kept for `method`.
void TakeArgumentsOf(MessageCodec::Scratch& scratch, const std::string& method, ValueArray& list) {
    // The list already belongs to this method, so calls repeated in a row swap nothing.
    if (scratch.holdsKept && scratch.argumentsOf == method) return;
    if (scratch.holdsKept) {
        // After a call to A, the list holds A's values and A's entry holds what was swapped out.
        // When B comes, this swap sends A's values home, and the swap below fetches B's.
        if (auto home = scratch.arguments.find(std::string_view(scratch.argumentsOf));
            home != scratch.arguments.end())
            std::swap(home->second, list);
        scratch.holdsKept = false;
    }
    auto kept = scratch.arguments.find(std::string_view(method));
    if (kept == scratch.arguments.end()) {
        // With 256 methods kept, a new name gets no entry: its arguments are read into the list as
        // it stands, and holdsKept stays false so that list is never filed under a method.
        if (scratch.arguments.size() >= MessageCodec::Scratch::MaxKeptMethods) return;
        kept = scratch.arguments.emplace(std::string_view(method), ValueArray{}).first;
    }
    std::swap(kept->second, list);
    scratch.argumentsOf = method;
    scratch.holdsKept = true;
}

}  // namespace

void MessageCodec::Expect(Scratch& scratch, std::string_view method, ValueArray (*shape)()) {
    // A method already kept keeps its list, and `shape` is called only when an entry is really
    // added.
    if (scratch.arguments.contains(method) || scratch.arguments.size() >= Scratch::MaxKeptMethods) return;
    scratch.arguments.emplace(method, shape());
}

void MessageCodec::Scratch::PassValuesOn(std::size_t bytes) {
    passValuesOn = true;
    auto reserve = [bytes](auto& m) {
        // Message types without `valuesAsRead` compile to an empty call here.
        if constexpr (requires { m.valuesAsRead; }) m.valuesAsRead.reserve(bytes);
    };
    // Both places need the room: the current message is read in place, while the first message of
    // another kind takes over the one from `aside`.
    std::apply([&](auto&... m) { (reserve(m), ...); }, aside);
    std::visit(reserve, message);
}

namespace {

struct ReadArchive {
    ByteReader& in;
    const CustomTypes* types;
    // After the first failure the remaining fields consume no input, though Fields still runs to
    // its end.
    bool ok = true;
    // Set for a call: its arguments are read into the list kept for its method, the text read last.
    MessageCodec::Scratch* keep = nullptr;
    const std::string* text = nullptr;
    // Set on a relay: the list is checked and kept as its bytes here, not read into values.
    std::vector<std::uint8_t>* asRead = nullptr;

    template <class... T>
    void operator()(T&... fields) {
        (Get(fields), ...);
    }
    void Get(bool& v) {
        std::uint8_t b = 0;
        // A byte above 1 fails the message instead of counting as true, so a bool has just one
        // encoding for each value.
        ok = ok && in.U8(b) && b <= 1;
        v = b == 1;
    }
    void Get(std::uint8_t& v) { ok = ok && in.U8(v); }
    void Get(std::int32_t& v) { ok = ok && in.I32(v); }
    void Get(std::int64_t& v) { ok = ok && in.I64(v); }
    void Get(std::string& v) {
        ok = ok && in.Text(v);
        // TakeArgumentsOf uses this as the method name, so the Fields of a call must pass the
        // method after any other text and before the arguments.
        text = &v;
    }
    void Get(glm::vec3& v) { ok = ok && in.F32(v.x) && in.F32(v.y) && in.F32(v.z); }
    void Get(glm::quat& v) { ok = ok && in.F32(v.x) && in.F32(v.y) && in.F32(v.z) && in.F32(v.w); }
    void Get(Hashtable& v) {
        if (!ok) return;
        // Read into a table of its own first, so a failed read leaves the field as it was.
        auto table = ValueCodec::ReadTable(in, types);
        ok = table.has_value();
        if (ok) v = std::move(*table);
    }
    void Get(ValueArray& v) {
        if (asRead) {
            // The start is noted before skipping, so the copy is exactly the range SkipArray
            // passed over: from offset 10 to 34, 24 bytes are kept. The value list itself is left
            // untouched.
            const std::uint8_t* from = in.Here();
            ok = ok && ValueCodec::SkipArray(in);
            if (ok) asRead->assign(from, in.Here());
            return;
        }
        // The swap has to come before the read, so the new arguments go over the values of the
        // same method's last call.
        if (ok && keep && text) TakeArgumentsOf(*keep, *text, v);
        ok = ok && ValueCodec::ReadArrayInto(in, types, v);
    }
    void Get(StringArray& v) {
        std::uint32_t count = 0;
        ok = ok && in.Count(count, 4, ValueCodec::MaxListCount);
        if (!ok) return;
        // The count has been checked against MaxListCount before anything is sized by it. Strings
        // that remain in the list keep their room.
        v.resize(count);
        for (auto& s : v) Get(s);
    }
    template <class T>
    void Get(std::vector<T>& v) requires HasFields<T> {
        std::uint32_t count = 0;
        ok = ok && in.Count(count, 1, ValueCodec::MaxListCount);
        if (!ok) return;
        // Items left from an earlier message are reused, so a member missing from an item's Fields
        // would keep its old value.
        v.resize(count);
        for (auto& item : v) {
            item.Fields(*this);
            if (!ok) return;
        }
    }
    template <class T>
    void Get(T& v) requires HasFields<T> {
        v.Fields(*this);
    }
};

// A message leaving the kept one is set aside with its room, and taken back when one of its kind comes
// again.
void SetAside(MessageCodec::Scratch& scratch) {
    // The slot is found by type, which compiles only while each message type occurs once in
    // Message.
    std::visit([&](auto& m) { std::get<std::decay_t<decltype(m)>>(scratch.aside) = std::move(m); },
               scratch.message);
}

// Call SetAside first: emplace destroys the message held until now, along with its room.
template <std::size_t I>
auto& TakeBack(MessageCodec::Scratch& scratch) {
    return scratch.message.template emplace<I>(std::move(std::get<I>(scratch.aside)));
}

// Turns the runtime kind into a type by trying one index after another. Kind 2 passes 0 and 1 and
// is read at 2; kind 23 runs past the last type and gives false.
template <std::size_t I = 0>
bool ReadAlternative(std::size_t kind, ByteReader& in, const CustomTypes* types, MessageCodec::Scratch& out) {
    if constexpr (I == std::variant_size_v<Message>) {
        return false;
    } else {
        if (kind != I) return ReadAlternative<I + 1>(kind, in, types, out);
        // Every field is read, so a message of the same kind is overwritten whole, in place.
        auto* message = std::get_if<I>(&out.message);
        if (!message) {
            SetAside(out);
            message = &TakeBack<I>(out);
        }
        ReadArchive archive{in, types};
        if constexpr (requires { message->valuesAsRead; }) {
            if (out.passValuesOn)
                archive.asRead = &message->valuesAsRead;
            else
                message->valuesAsRead.clear();
        }
        if constexpr (std::is_same_v<std::variant_alternative_t<I, Message>, Msg::Rpc>) archive.keep = &out;
        message->Fields(archive);
        // A body must be used up exactly: if the fields take 9 bytes of a 10-byte body, the
        // message is refused.
        return archive.ok && in.AtEnd();
    }
}

}  // namespace

namespace {
template <class M>
bool AppendMessage(Bytes& packet, std::size_t kind, const M& message, const CustomTypes* types) {
    const std::size_t start = packet.size();
    ByteWriter out(packet);
    // Only an empty packet gets the protocol byte; later messages follow on directly.
    if (start == 0) out.U8(MessageCodec::ProtocolVersion);
    out.U8(static_cast<std::uint8_t>(kind));
    const std::size_t lengthAt = out.Size();
    // Holds the place of the body length, which is known only after the fields are written.
    out.U32(0);
    WriteArchive archive{out, types};
    if constexpr (requires { message.valuesAsRead; })
        if (!message.valuesAsRead.empty()) archive.asRead = &message.valuesAsRead;
    // Fields serves reading too and so needs a mutable message; WriteArchive only reads the fields
    // it is given.
    const_cast<M&>(message).Fields(archive);
    if (!archive.ok) {
        // Cuts off the protocol byte as well if this message began the packet, so the next Append
        // starts it afresh.
        packet.resize(start);
        return false;
    }
    // The length leaves out its own 4 bytes: with the field at offset 2 and a 9-byte body, the
    // size is 15 and 15 - 2 - 4 = 9 is stored.
    out.PatchU32(lengthAt, static_cast<std::uint32_t>(out.Size() - lengthAt - 4));
    return true;
}
}  // namespace

bool MessageCodec::Append(Bytes& packet, const Message& message, const CustomTypes* types) {
    return std::visit([&](const auto& m) { return AppendMessage(packet, message.index(), m, types); },
                      message);
}

bool MessageCodec::Append(Bytes& packet, const Msg::Rpc& call, const CustomTypes* types) {
    // KindOf gives the index at compile time, the same number message.index() gives for a Message
    // holding a call.
    return AppendMessage(packet, KindOf<Msg::Rpc>(), call, types);
}

bool MessageCodec::Append(Bytes& packet, const Msg::Stream& stream, const CustomTypes* types) {
    return AppendMessage(packet, KindOf<Msg::Stream>(), stream, types);
}

bool MessageCodec::Append(Bytes& packet, const Msg::Instantiate& instantiate, const CustomTypes* types) {
    return AppendMessage(packet, KindOf<Msg::Instantiate>(), instantiate, types);
}

Bytes MessageCodec::Encode(const Message& message, const CustomTypes* types) {
    Bytes packet;
    // The result isn't passed on: a message that can't be written yields an empty packet.
    Append(packet, message, types);
    return packet;
}

void MessageCodec::DecodeEach(const std::uint8_t* data, std::size_t size, const CustomTypes* types,
                              const Sink& sink) {
    Scratch scratch;
    DecodeEach(data, size, types, sink, scratch);
}

void MessageCodec::DecodeEach(const std::uint8_t* data, std::size_t size, const CustomTypes* types,
                              const Sink& sink, Message& scratch) {
    // Only the message itself survives the call. Messages set aside and argument lists kept along
    // the way go with `kept`.
    Scratch kept;
    kept.message = std::move(scratch);
    DecodeEach(data, size, types, sink, kept);
    scratch = std::move(kept.message);
}

void MessageCodec::DecodeEach(const std::uint8_t* data, std::size_t size, const CustomTypes* types,
                              const Sink& sink, Scratch& scratch) {
    if (size > MaxPacketSize) {
        sink.error("packet of " + std::to_string(size) + " bytes is too large");
        return;
    }
    ByteReader in(data, size);
    std::uint8_t version = 0;
    // An empty packet fails here too, while one with just the protocol byte passes and delivers
    // nothing.
    if (!in.U8(version) || version != ProtocolVersion) {
        sink.error("packet without the protocol byte " + std::to_string(ProtocolVersion));
        return;
    }
    while (!in.AtEnd()) {
        std::uint8_t kind = 0;
        std::uint32_t length = 0;
        const std::uint8_t* body = nullptr;
        // Without a whole frame there is no telling where the next message starts, so the rest of
        // the packet is given up. Messages already delivered stand.
        if (!in.U8(kind) || !in.U32(length) || !in.Raw(length, body)) {
            sink.error("message framing runs past the end of the packet");
            return;
        }
        if (length > MaxMessageSize) {
            sink.error(std::string("message ") + KindName(kind) + " of " + std::to_string(length) +
                       " bytes is too large");
            // Raw has already moved past the body, so the loop goes on at the next frame.
            continue;
        }
        // The kind is judged before the body is decoded, so refused messages cost no decoding.
        if (sink.accepts && !sink.accepts(kind)) continue;
        // A reader of its own confines a malformed body to its length, so it can't eat into the
        // next message.
        ByteReader bodyReader(body, length);
        if (ReadAlternative(kind, bodyReader, types, scratch))
            sink.message(scratch.message);
        else
            sink.error(std::string("undecodable message ") +
                       (kind < std::size(KindNames) ? KindNames[kind] : "of unknown kind") + " (" +
                       std::to_string(length) + " bytes)");
    }
}

MessageCodec::Decoded MessageCodec::Decode(const std::uint8_t* data, std::size_t size,
                                           const CustomTypes* types) {
    Decoded result;
    // The null `accepts` lets every kind through. Messages are moved out of the scratch, which
    // would otherwise be overwritten by the next one.
    DecodeEach(data, size, types,
               {nullptr, [&](Message& m) { result.messages.push_back(std::move(m)); },
                [&](std::string error) { result.errors.push_back(std::move(error)); }});
    return result;
}

const char* MessageCodec::KindName(std::size_t kind) {
    return kind < std::size(KindNames) ? KindNames[kind] : "unknown";
}

}  // namespace Quornix::Net
