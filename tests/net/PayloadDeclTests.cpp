/*
 * Checks that payload and stream declarations take well-formed data and refuse anything else
 * whole, with a single log line. The first tests feed arrays straight to a declaration; the last
 * one lets a hand-driven peer send messages to a running application and looks at the component
 * they reach. That component, Paired, reads its tag on waking and observes two streams, whose
 * values travel together in one write.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/core/Time.h"
#include "platform/net/NetworkView.h"
#include "platform/net/PayloadDecl.h"
#include "platform/net/TransformStreamView.h"
#include "tests/fixtures/engine/LogLines.h"
#include "tests/fixtures/room/LyingPeer.h"
#include "tests/fixtures/room/MalformedPeerData.h"
#include "tests/fixtures/room/RoomRig.h"

namespace Quornix::Testing {

using namespace Net;

namespace {

constexpr const char* Pair = "Test/Pair";

// Like a hero's: a bot carries an eighth entry that players leave off.
constexpr auto TagPayload = PayloadDecl{"tag",
                                        RpcArg<std::int32_t>{},
                                        RpcArg<std::string>{},
                                        RpcArg<float>{}.Finite(),
                                        RpcArg<glm::vec3>{}.Finite(),
                                        RpcArg<std::optional<std::uint8_t>>{}}
                                .Trailing(1);
// A write to a Paired view holds the count first and the place second, so a fault in the second
// must also hold back the first.
constexpr StreamDecl CountStream{"count", RpcSender::ViewOwnerOrMaster, RpcArg<std::int32_t>{}};
constexpr StreamDecl PlaceStream{"place", RpcSender::ViewOwnerOrMaster, RpcArg<glm::vec3>{}.Finite()};

// Without a value for the last entry the array has four entries, with one it has five.
ValueArray GoodTag(std::optional<std::uint8_t> bot) {
    return TagPayload.Write(4, "tag", 1.5f, glm::vec3(1, 2, 3), bot);
}

// Two parts of one stream, and the tag read from the instantiation data.
class Paired : public Engine::Component {
public:
    // Counts the writes that were applied, which shows a refused one even if it would have left
    // the count unchanged.
    int reads = 0;
    std::int32_t count = 0;
    glm::vec3 place{0};
    std::optional<std::int32_t> tag;

protected:
    void Awake() override {
        auto* view = GetComponent<NetworkView>();
        // A refused payload gives nothing here, so the tag stays empty while the component itself
        // lives on.
        if (auto data = view->Payload(TagPayload)) tag = std::get<0>(*data);
        // A second read of a refused payload logs nothing more.
        (void)view->Payload(TagPayload);
        // The order of the two Observe calls is the order of their values in a write; swapping
        // them would change what peers must send.
        view->Observe(
            this, CountStream, [this] { return std::tuple(count); },
            [this](std::int32_t v) {
                ++reads;
                count = v;
            });
        view->Observe(
            this, PlaceStream, [this] { return std::tuple(place); },
            [this](const glm::vec3& v) { place = v; });
    }
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace

TEST(PayloadDecl, WritesWhatItReadsAndLeavesTrailingEntriesOff) {
    const ValueArray player = GoodTag(std::nullopt);
    ASSERT_EQ(player.size(), 4u);
    EXPECT_EQ(player[1], Value("tag"));
    std::string why;
    const auto read = TagPayload.Decode(player, why);
    ASSERT_TRUE(read) << why;
    // An entry that was left off is read as an empty optional, not as an error.
    EXPECT_FALSE(std::get<4>(*read));
    const ValueArray bot = GoodTag(std::uint8_t{3});
    ASSERT_EQ(bot.size(), 5u);
    EXPECT_EQ(bot[4], Value(std::uint8_t{3}));
    EXPECT_EQ(std::get<4>(*TagPayload.Decode(bot, why)), std::uint8_t{3});
    // Four entries are required and one may be left off, hence the "4 to 5" in the reason.
    EXPECT_FALSE(TagPayload.Decode(ValueArray{Value(std::int32_t{6})}, why));
    EXPECT_EQ(why, "wrong number of entries (1, expected 4 to 5)");
}

TEST(PayloadDecl, EveryMalformedArrayIsRefusedWithOneLine) {
    Engine::Application app;
    Engine::Application::Scope scope(app);
    app.GetLog().StartCapture();
    auto rows = MalformedRows(GoodTag(std::uint8_t{3}), 4);
    // Present, a trailing entry holds a value.
    rows.push_back({"null trailing entry", [] {
                        ValueArray v = GoodTag(std::nullopt);
                        // Brings the array to five entries, a permitted number, with a null as the
                        // last. A trailing entry may be missing but not empty.
                        v.emplace_back();
                        return v;
                    }()});
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Clears the earlier rows' lines, so the two counts below belong to this row: one refusal
        // and nothing else.
        app.GetLog().ClearCaptured();
        EXPECT_FALSE(TagPayload.Read(row.values, "a test"));
        EXPECT_EQ(LogCount(app, "[Net] tag instantiation data of a test refused: "), 1);
        EXPECT_EQ(app.GetLog().Captured().size(), 1u);
    }
    app.GetLog().ClearCaptured();
    EXPECT_TRUE(TagPayload.Read(GoodTag(std::nullopt), "a test"));
    EXPECT_TRUE(app.GetLog().Captured().empty());
}

TEST(StreamDecl, TheTransformStreamRefusesEveryMalformedWriteWithOneLine) {
    StreamReadRoom room;
    ASSERT_TRUE(room.Start());
    // Comparing a list with an empty one makes a failure print the entries that got through.
    EXPECT_THAT(room.Unrefused(TransformStreamView::Stream,
                               {Value(glm::vec3(1, 2, 3)), Value(glm::quat(1, 0, 0, 0))}),
                ::testing::IsEmpty());
}

// A lying peer makes an object of its own and writes its stream by hand: a view applies a write whole or
// not at all, and says why once.
TEST(StreamDecl, AViewTakesALyingPeersWriteWholeOrNotAtAll) {
    RoomRig rig{1};
    // The template has to be known before the peer's message arrives, as an instantiation names it
    // by this text.
    rig.App(0).GetResources().RegisterTemplate(Pair, [](Engine::GameObject& g) {
        g.AddComponent<NetworkView>();
        g.AddComponent<Paired>();
    });
    ASSERT_TRUE(rig.Room(1));
    rig.App(0).GetLog().StartCapture();
    // The peer's link runs on the application's own clock, so both sides share one timeline.
    Engine::Clock* clock = &rig.App(0).GetClock();
    LyingPeer liar(rig.Hub().CreateLink([clock] { return clock->UnixMilliseconds(); }));
    // Peer and application have to advance together: the peer is serviced first, then the rig
    // steps, so each frame gives both a turn.
    const auto carry = [&](int frames) {
        for (int f = 0; f < frames; ++f) {
            liar.Service();
            rig.Step();
        }
    };
    carry(6);
    ASSERT_TRUE(liar.Greeted());
    liar.Join(RoomRig::RoomName);
    carry(6);
    ASSERT_TRUE(liar.InRoom());

    const std::int32_t good = liar.FirstViewId();
    // The second object takes the next id of the peer's own, so the log line can be tied to it by
    // number.
    const std::int32_t bad = good + 1;
    liar.Send(Msg::Instantiate{good, Pair, {}, {1, 0, 0, 0}, 0, false, GoodTag(std::nullopt), 0});
    // One entry is too few for the tag. The object is still created and only its tag is refused,
    // as the checks below show.
    liar.Send(Msg::Instantiate{bad, Pair, {}, {1, 0, 0, 0}, 0, false, ValueArray{Value(4)}, 0});
    carry(6);
    const auto paired = [&](std::int32_t id) {
        return rig.On(0, [&] { return Network::Of(rig.App(0)).FindView(id)->GetComponent<Paired>(); });
    };
    ASSERT_TRUE(paired(good) && paired(bad));
    EXPECT_EQ(paired(good)->tag, 4);
    EXPECT_FALSE(paired(bad)->tag);
    EXPECT_EQ(LogCount(rig.App(0), "[Net] tag instantiation data of view " + std::to_string(bad)), 1);
    // The component asks for its payload twice on waking, so a count of one also proves that the
    // refusal is not repeated.
    EXPECT_EQ(LogCount(rig.App(0), "instantiation data"), 1);

    const ValueArray write{Value(std::int32_t{5}), Value(glm::vec3(1, 2, 3))};
    struct Row {
        const char* name;
        ValueArray values;
    };
    // The valid parts carry 6 or 9, values the object does not hold, so a partial write would
    // show. In the third row the 6 is fine and only the NaN in the place is wrong, yet the count
    // must not be applied either.
    const std::vector<Row> rows{
        {"short", {Value(std::int32_t{6})}},
        {"wrong type in the first part", {Value(6.0f), Value(glm::vec3(9))}},
        {"not finite in the second part", {Value(std::int32_t{6}), Value(glm::vec3(0, NAN, 0))}},
        {"extra", {Value(std::int32_t{6}), Value(glm::vec3(9)), Value(std::int32_t{6})}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        rig.App(0).GetLog().ClearCaptured();
        liar.Send(Msg::Stream{good, row.values, 0, 0});
        carry(3);
        // Still zero after every row, as no refused write may reach a setter.
        EXPECT_EQ(paired(good)->reads, 0);
        EXPECT_EQ(paired(good)->place, glm::vec3(0));
        EXPECT_EQ(LogCount(rig.App(0), "[Net] ignored the "), 1);
        EXPECT_EQ(rig.App(0).GetLog().Captured().size(), 1u);
    }
    // After four refusals the same view takes a good write, and the read count of one shows that
    // it is the first to be applied.
    liar.Send(Msg::Stream{good, write, 0, 0});
    carry(3);
    EXPECT_EQ(paired(good)->reads, 1);
    EXPECT_EQ(paired(good)->count, 5);
    EXPECT_EQ(paired(good)->place, glm::vec3(1, 2, 3));
}

}  // namespace Quornix::Testing
