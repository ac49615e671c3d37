/*
 * Checks the byte format from the bottom up: single values and primitives, custom records, whole
 * messages and room filters, then a relay that is fed packets directly. The relay needs no socket
 * here, as the test hands bytes to OnPacket and the relay passes its replies to a callback that
 * stores them for inspection. Refusals matter as much as round trips: bad input must be reported
 * or counted while the good input after it still gets through. The final test replays stored files
 * through the fuzz entry.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/net/ByteReader.h"
#include "platform/net/ByteWriter.h"
#include "platform/net/MessageCodec.h"
#include "platform/net/MessageFuzz.h"
#include "platform/net/RelayServer.h"
#include "platform/net/RoomFilter.h"
#include "platform/net/ValueCodec.h"
#include "tests/fixtures/paths/CheckoutPaths.h"

namespace Quornix::Testing {

using namespace Net;

namespace {

// A record with a counted text, shaped like the battle's name-and-team record.
struct NameRecord {
    std::int16_t id = 0;
    std::string name;
    bool operator==(const NameRecord&) const = default;
};

// A record travels as a two-byte id, a four-byte count and the name's raw bytes, so {5, "abc"}
// takes nine bytes: 00 05, 00 00 00 03, then the three letters. The count is in bytes, not
// characters. Both functions must change together, and the byte tables further down depend on this
// layout.
CustomTypes NameTypes() {
    CustomTypes types;
    types.Register<NameRecord>(
        'n',
        [](const NameRecord& r) {
            ByteWriter w;
            w.I16(r.id);
            w.I32(static_cast<std::int32_t>(r.name.size()));
            w.Raw(reinterpret_cast<const std::uint8_t*>(r.name.data()), r.name.size());
            return w.Take();
        },
        [](const Bytes& b) -> std::optional<NameRecord> {
            ByteReader r(b);
            NameRecord out;
            std::int32_t n = 0;
            // The order of these tests matters. The count is known to be zero or more before the
            // cast, since -1 would turn into a huge unsigned length, and the first failed read
            // stops the rest.
            if (!r.I16(out.id) || !r.I32(n) || n < 0 || !r.TextOf(static_cast<std::size_t>(n), out.name))
                return std::nullopt;
            return out;
        });
    return types;
}

TEST(NetCodec, EveryValueKindRoundTrips) {
    const CustomTypes types = NameTypes();
    // Several entries sit where a narrower or signed type would lose them: 200 does not fit a
    // signed byte, and 1 << 40 does not fit 32 bits. Empty texts and a null inside an array are
    // there because they have no content to show that they were read.
    const std::vector<Value> values = {
        Value(),
        Value(true),
        Value(std::uint8_t{200}),
        Value(std::int16_t{-1}),
        Value(std::int32_t{-123456}),
        Value(std::int64_t{1} << 40),
        Value(1.5f),
        Value(2.25),
        Value("Ünïcode"),
        Value(glm::vec2(1, 2)),
        Value(glm::vec3(1, 2, 3)),
        Value(glm::quat(0.5f, 0.1f, 0.2f, 0.3f)),
        Value(StringArray{"a", "", "c"}),
        Value(ValueArray{Value(std::int32_t{1}), Value("x"), Value(), Value(glm::vec3(0, 1, 0))}),
        Value::CustomArray<NameRecord>('n', {{5, "abc"}, {-1, ""}}),
    };
    for (const auto& v : values) {
        SCOPED_TRACE(ToString(v));
        ByteWriter w;
        ASSERT_TRUE(ValueCodec::Write(w, v, &types));
        Bytes bytes = w.Take();
        ByteReader r(bytes);
        auto back = ValueCodec::Read(r, &types);
        ASSERT_TRUE(back.has_value());
        // The reader must use up exactly what was written; a leftover byte would shift whatever
        // follows in a real packet.
        EXPECT_TRUE(r.AtEnd());
        // An array of custom records is compared as a typed vector, other values by their own
        // equality. The call to front() needs a non-empty array, so a new row with an empty
        // ValueArray would break this condition.
        if (v.Type() == ValueType::Array && v.Get<ValueArray>()->front().Type() == ValueType::Custom)
            EXPECT_EQ(back->As<std::vector<NameRecord>>(), (std::vector<NameRecord>{{5, "abc"}, {-1, ""}}));
        else
            EXPECT_EQ(*back, v);
    }
}

// The wire is big-endian whatever the writer's steps: each width, appended after what is there.
TEST(NetCodec, PrimitivesGoOnTheWireBigEndianInOrder) {
    // The target already holds one byte, which must still come first at the end: the writer
    // appends and does not overwrite.
    Bytes target = {0xAA};
    ByteWriter w(target);
    w.U8(0x01);
    w.U16(0x0203);
    w.I16(-2);
    w.U32(0x04050607);
    w.F32(1.0f);
    w.U64(0x08090A0B0C0D0E0FULL);
    w.I64(-1);
    w.F64(-2.0);
    w.Text("hi");
    // Reading the less obvious parts: -2 in 16 bits is FF FE, 1.0f is 3F 80 00 00, -2.0 is C0 and
    // seven zero bytes, and the text is led by a four-byte length, 00 00 00 02.
    const Bytes expected = {0xAA, 0x01, 0x02, 0x03, 0xFF, 0xFE, 0x04, 0x05, 0x06, 0x07, 0x3F, 0x80, 0x00,
                            0x00, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0xFF, 0xFF, 0xFF, 0xFF,
                            0xFF, 0xFF, 0xFF, 0xFF, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                            0x00, 0x00, 0x02, 'h',  'i'};
    EXPECT_EQ(target, expected);
}

TEST(NetCodec, CustomReadersRejectShortOrLyingInput) {
    const CustomTypes types = NameTypes();
    struct Case {
        Bytes bytes;
        bool valid;
    };
    const std::vector<Case> cases = {
        {{0x00, 0x05, 0, 0, 0, 3, 'a', 'b', 'c'}, true},
        {{0x00, 0x05, 0, 0, 0, 0}, true},
        {{0x00, 0x05, 0, 0, 0, 4, 'a', 'b', 'c'}, false},    // length past the end
        {{0x00, 0x05, 0xFF, 0xFF, 0xFF, 0xFF, 'a'}, false},  // negative length
        {{0x00}, false},                                     // too few bytes
    };
    for (const auto& c : cases) {
        CustomValue value;
        value.code = 'n';
        value.bytes = c.bytes;
        // The result and the object must agree: a refused record leaves no half-filled object
        // behind.
        EXPECT_EQ(types.Read(value), c.valid);
        EXPECT_EQ(value.object.has_value(), c.valid);
    }
    // Unregistered types cannot be sent, and a call carrying a bad record is dropped whole.
    CustomTypes none;
    // An argument that cannot be written yields an empty packet, not a message with a gap in it.
    EXPECT_TRUE(
        MessageCodec::Encode(Msg::Rpc{1, "M", 0, 0, false, {Value::Custom('n', NameRecord{})}, 0, 0}, &none)
            .empty());
    Msg::Rpc rpc{1, "M", 0, 0, false, {}, 0, 0};
    CustomValue bad;
    bad.code = 'n';
    // The count claims nine bytes of name but none follow, so the registered reader refuses the
    // record.
    bad.bytes = {0x00, 0x05, 0, 0, 0, 9};
    rpc.arguments.push_back(Value(bad));
    // A value that already carries its bytes needs no type table to be encoded, which lets the
    // test send a record that its own writer would not produce.
    Bytes packet = MessageCodec::Encode(rpc, nullptr);
    MessageCodec::Append(packet, Msg::Ping{7}, nullptr);
    auto decoded = MessageCodec::Decode(packet, &types);
    ASSERT_EQ(decoded.messages.size(), 1u) << "the ping after the bad call survives";
    EXPECT_EQ(decoded.errors.size(), 1u);
}

TEST(NetCodec, FilterTextsParseOrFailCleanly) {
    const Hashtable lobby = {{"C9", Value(std::int32_t{1000})},
                             {"C3", Value(std::int32_t{2})},
                             {"C1", Value("E")},
                             {"C4", Value(std::int32_t{1200})}};
    struct Case {
        std::string text;
        bool parses;
        // Looked at only for texts that parse; in the refused rows it has no effect.
        bool matches;
    };
    // The second row shows that a filter can be well formed and still match nothing: no number is
    // both above and below 5000. A missing key or a text compared with a number is likewise a
    // plain mismatch, not a parse error.
    const std::vector<Case> cases = {
        {"C9 = 1000 AND C3 = 2 AND C1 = \"E\" AND C4 > 700 AND C4 < 1700", true, true},
        {"C4 > 5000 AND C4 < 5000", true, false},
        {"c1 = \"E\" and C3 = 2", true, false},  // keys are exact, AND is any case
        {"C1 = \"E\" and C3 = 2", true, true},
        {"C9 = -5", true, false},
        {"C1 = 1", true, false},  // a text compared with a number
        {"XX = 1", true, false},
        {"C9 = ", false, false},
        {"C9 1000", false, false},
        {"C1 = \"E", false, false},
        {"C9 = 1000 AND", false, false},
        {"C9 = 10x", false, false},
        {"AND = 1", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        auto filter = RoomFilter::Parse(c.text, &error);
        ASSERT_EQ(filter.has_value(), c.parses) << error;
        if (filter) {
            EXPECT_EQ(filter->Matches(lobby), c.matches);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(NetCodec, RelayDropsUndecodableInputAndKeepsServing) {
    std::vector<Bytes> out;
    // One peer is connected, so its id is ignored, and the clock stands still to keep the run
    // independent of time.
    RelayServer relay([&](PeerId, Bytes&& b) { out.push_back(std::move(b)); },
                      [] { return std::int64_t{0}; });
    relay.OnConnect(1);
    const Bytes garbage = {1, 99, 0, 0, 0, 1, 7};
    relay.OnPacket(1, garbage.data(), garbage.size());
    const Bytes truncated = {1, 0, 0, 0, 0x10};
    relay.OnPacket(1, truncated.data(), truncated.size());
    // Each bad packet adds one to the count, and the peer stays connected: its hello right after
    // is answered with a welcome.
    EXPECT_EQ(relay.GetStats().droppedMessages, 2u);
    Bytes hello = MessageCodec::Encode(Msg::Hello{"0.6", "a"}, nullptr);
    relay.OnPacket(1, hello.data(), hello.size());
    ASSERT_EQ(out.size(), 1u);
    auto decoded = MessageCodec::Decode(out[0], nullptr);
    ASSERT_EQ(decoded.messages.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<Msg::Welcome>(decoded.messages[0]));
}

// A client that skips its own check still cannot write another player's table through the relay.
TEST(NetCodec, RelayDropsAnotherPlayersPropertiesFromANonMaster) {
    std::vector<std::pair<PeerId, Bytes>> out;
    RelayServer relay([&](PeerId to, Bytes&& b) { out.emplace_back(to, std::move(b)); },
                      [] { return std::int64_t{0}; });
    auto send = [&](PeerId from, const Message& m) {
        Bytes packet = MessageCodec::Encode(m, nullptr);
        relay.OnPacket(from, packet.data(), packet.size());
    };
    // Peer 1 creates the room and so is its master. The others join in number order, so the 3 in
    // the property writes below means the third player.
    for (PeerId peer : {1u, 2u, 3u}) {
        relay.OnConnect(peer);
        send(peer, Msg::Hello{"0.6", "p"});
    }
    send(1, Msg::CreateRoom{"R", "ZarnLobby", {}, {}});
    send(2, Msg::JoinRoom{"R", {}});
    send(3, Msg::JoinRoom{"R", {}});
    // Drops the greeting and joining traffic, so that the counts below cover the property writes
    // alone.
    out.clear();
    const auto before = relay.GetStats().droppedMessages;
    send(2, Msg::SetPlayerProperties{3, {{"Team", Value(std::int32_t{1})}}, 0});
    EXPECT_EQ(relay.GetStats().droppedMessages, before + 1);
    EXPECT_TRUE(out.empty());
    send(1, Msg::SetPlayerProperties{3, {{"Team", Value(std::int32_t{1})}}, 0});
    EXPECT_EQ(out.size(), 2u) << "the master's write reaches both others";
}

// The fuzz corpus replayed: every file must pass the fuzz entry without a fault.
TEST(NetCodec, FuzzCorpusReplays) {
    const std::filesystem::path corpus = SourceDir() / "tests/net/corpus";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(FuzzMessageDecoder(bytes.data(), bytes.size()), 0);
        ++files;
    }
    // Without this, an empty directory would pass with nothing replayed.
    EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace Quornix::Testing
