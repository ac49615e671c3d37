/*
 * Runs typed call declarations through a room of three clients and checks who may send a call,
 * which arguments pass and what a refusal logs. The fixture places a Target on two networked
 * crates, one owned by actor 2 and one belonging to the room, and each Target counts the calls
 * that reach its handlers. Tests use either Send, which applies the declaration before anything
 * leaves, or Raw, which passes a method name and loose values so that the receivers have to judge
 * them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Resources.h"
#include "platform/net/NetworkView.h"
#include "tests/fixtures/room/RoomRig.h"

namespace Quornix::Testing {

using namespace Net;

namespace {

constexpr const char* Crate = "Test/Crate";
constexpr float Nan = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

// A value of a registered custom type.
struct Badge {
    static constexpr std::uint8_t NetworkTypeCode = 't';
    // The codec registered in SetUp keeps one byte of it, so only ids from 0 to 255 come back
    // equal; the tests use 0, 1 and 7.
    std::int16_t id = 0;
    bool operator==(const Badge&) const = default;
};

bool IsKnownName(const std::string& name) {
    return name == "crate" || name == "barrel";
}

// Refusals number the arguments from 1 in this order. Damage may be 0 but not negative, infinite
// or NaN; the weapon number passes at 0 and 5 and fails at -1 and 11; the position may be absent,
// but when given each part must be finite.
constexpr RpcDecl HitCall{"HitRPC",
                          RpcSender::Anyone,
                          RpcArg<float>{}.Finite().NotNegative(),
                          RpcArg<std::int32_t>{}.Range(0, 10),
                          RpcArg<std::string>{}.Known(&IsKnownName, "unknown template"),
                          RpcArg<std::optional<glm::vec3>>{}.Finite(),
                          RpcArg<Badge>{}};
// Kinds must match exactly, with no narrowing: an int32 5 is refused for the int16 place although
// it would fit. Positive also turns away 0, which NotNegative in HitCall lets through.
constexpr RpcDecl SmallCall{
    "SmallRPC",     RpcSender::Anyone,         RpcArg<std::uint8_t>{}, RpcArg<std::int16_t>{},
    RpcArg<bool>{}, RpcArg<float>{}.Positive()};
constexpr RpcDecl OwnerCall{"OwnerRPC", RpcSender::ViewOwner};
constexpr RpcDecl MasterCall{"MasterRPC", RpcSender::Master};
// Who is admitted depends on the view: the owner on an owned one, the master on the room's object.
// The master gets no right over a view that a player owns.
constexpr RpcDecl ControlCall{"ControlRPC", RpcSender::ViewOwnerOrMaster};

// Counts the declared calls it receives and keeps the typed arguments of the last hit.
class Target : public Engine::Component {
public:
    int hits = 0, small = 0, owner = 0, master = 0, control = 0;
    std::int32_t lastSender = 0;
    std::optional<glm::vec3> lastAt;
    Badge lastBadge;

protected:
    // Binds a handler to each declaration on the view beside it. The lookup is used unchecked, so
    // the object must carry a NetworkView by the time this runs.
    void Awake() override {
        auto* view = GetComponent<NetworkView>();
        view->On(this, HitCall,
                 [this](float, std::int32_t, const std::string&, const std::optional<glm::vec3>& at,
                        Badge tag, const MessageInfo& info) {
                     ++hits;
                     lastAt = at;
                     lastBadge = tag;
                     lastSender = info.senderActor;
                 });
        view->On(this, SmallCall, [this](std::uint8_t, std::int16_t, bool, float) { ++small; });
        view->On(this, OwnerCall, [this] { ++owner; });
        view->On(this, MasterCall, [this] { ++master; });
        view->On(this, ControlCall, [this] { ++control; });
    }
    bool WantsFrameCalls() const override { return false; }
};

class RpcDecls : public ::testing::Test {
protected:
    // Each client has its own resources and type table, so the loop repeats both registrations.
    // They come before the room is joined and a crate is made, because a client needs the template
    // and the Badge codec to build and read what others send.
    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            rig.App(i).GetResources().RegisterTemplate(Crate, [](Engine::GameObject& g) {
                g.AddComponent<NetworkView>();
                g.AddComponent<Target>();
            });
            rig.Client(i).Types().Register<Badge>(
                Badge::NetworkTypeCode, [](const Badge& t) { return Bytes{static_cast<std::uint8_t>(t.id)}; },
                [](const Bytes& b) -> std::optional<Badge> {
                    if (b.size() != 1) return std::nullopt;
                    return Badge{static_cast<std::int16_t>(b[0])};
                });
        }
        ASSERT_TRUE(rig.Room(3));
        // Client 1 (actor 2) owns the crate; client 0 (actor 1) is the master and makes the room's.
        owned = rig.On(1, [&] {
            return Network::Of(rig.App(1))
                .Instantiate(Crate, {}, glm::quat(1, 0, 0, 0), 0)
                ->GetComponent<NetworkView>()
                ->ViewId();
        });
        roomObject = rig.On(0, [&] {
            return Network::Of(rig.App(0))
                .InstantiateSceneObject(Crate, {}, glm::quat(1, 0, 0, 0))
                ->GetComponent<NetworkView>()
                ->ViewId();
        });
        rig.Settle();
        // Starting only now keeps lines from joining and spawning out of the counts, which lets a
        // test expect exactly 0 or 1.
        for (int i = 0; i < 3; ++i) rig.App(i).GetLog().StartCapture();
    }
    NetworkView* View(int client, std::int32_t id) {
        return rig.On(client, [&] { return Network::Of(rig.App(client)).FindView(id); });
    }
    Target* At(int client, std::int32_t id) { return View(client, id)->GetComponent<Target>(); }
    // Names the method as text and so passes by the checks Send makes from the declaration: wrong
    // kinds, NaN or a sender without the right go out and meet the receivers' checks. The target
    // is All, so the sending client judges its own call as well.
    void Raw(int client, std::int32_t id, const char* method, const ValueArray& args) {
        rig.On(client, [&] { return View(client, id)->RPC(method, RpcTarget::All, args); });
        rig.Settle();
    }
    int Lines(int client, const std::string& fragment) {
        const auto lines = rig.App(client).GetLog().Captured();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const Engine::LogLine& l) {
            return l.text.find(fragment) != std::string::npos;
        }));
    }
    void ClearLogs() {
        for (int i = 0; i < 3; ++i) rig.App(i).GetLog().ClearCaptured();
    }
    // The name is copied into a std::string so that == compares text and not pointers. A name
    // outside the first four falls through to control.
    int Count(int client, std::int32_t id, const char* method) {
        Target* t = At(client, id);
        const std::string m = method;
        return m == "HitRPC"      ? t->hits
               : m == "SmallRPC"  ? t->small
               : m == "OwnerRPC"  ? t->owner
               : m == "MasterRPC" ? t->master
                                  : t->control;
    }

    RoomRig rig{3};
    std::int32_t owned = 0;
    std::int32_t roomObject = 0;
};

// The float parameter fixes the kind: AHit(1) holds 1.0f, while Value(1.0) holds a double, which
// HitCall refuses.
Value AHit(float damage) {
    return Value(damage);
}

}  // namespace

TEST_F(RpcDecls, ADeclaredCallArrivesTypedOnEveryClient) {
    rig.On(2, [&] {
        return View(2, owned)->Send(HitCall, RpcTarget::All, 10.0f, 5, std::string("crate"),
                                    glm::vec3(1, 2, 3), Badge{7});
    });
    rig.On(0, [&] {
        return View(0, owned)->Send(HitCall, RpcTarget::Others, 0.0f, 0, "barrel", std::nullopt, Badge{});
    });
    rig.On(2, [&] {
        return View(2, owned)->Send(SmallCall, RpcTarget::All, std::uint8_t{3}, std::int16_t{4}, true, 0.5f);
    });
    rig.Settle();
    for (int i = 0; i < 3; ++i) {
        // Client 0 has just the All hit; clients 1 and 2 have that and the Others hit, 1 + 1 = 2.
        EXPECT_EQ(At(i, owned)->hits, i == 0 ? 1 : 2) << i;
        EXPECT_EQ(At(i, owned)->small, 1) << i;
        EXPECT_EQ(Lines(i, "[Net]"), 0) << i;
    }
    // Client 0 is asked because its only hit came from client 2, which is actor 3. On the others
    // either sender's hit could have come last.
    EXPECT_EQ(At(0, owned)->lastSender, 3);
    EXPECT_EQ(At(0, owned)->lastAt, glm::vec3(1, 2, 3));
    EXPECT_EQ(At(0, owned)->lastBadge, Badge{7});
    rig.On(0, [&] {
        return View(0, owned)->Send(HitCall, RpcTarget::Others, 1.0f, 0, "crate", std::nullopt, Badge{});
    });
    rig.Settle();
    EXPECT_EQ(At(1, owned)->lastSender, 1);
    EXPECT_EQ(At(1, owned)->lastAt, std::nullopt) << "nothing is a valid position";
}

// Each refused call logs one line on every client, naming the call, the sender and the reason, and
// reaches no handler.
TEST_F(RpcDecls, MalformedCallsAndWrongSendersAreRefusedOnceEach) {
    // One refused call. sender is a client index, so the log names actor sender + 1. why is the
    // reason or just its beginning, since the line is matched as a fragment.
    struct Bad {
        const char* name;
        int sender;
        bool onRoomObject;
        const char* method;
        ValueArray args;
        const char* why;
    };
    // Good arguments for HitCall. A row about one argument replaces just that one, so the reason
    // logged must point at its place.
    const Value text("crate"), at(glm::vec3(0, 0, 0)), tag = Value::Custom(Badge::NetworkTypeCode, Badge{1});
    const Value five(std::int32_t{5});
    // The last row breaks two rules, a peer sending OwnerRPC and an argument where none is
    // declared. It expects the sender's reason, which pins that the sender is checked first.
    const std::vector<Bad> calls = {
        {"too few", 2, false, "HitRPC", {AHit(1), five}, "wrong number of arguments (2, expected 5)"},
        {"too many", 2, false, "HitRPC", {AHit(1), five, text, at, tag, tag}, "wrong number of arguments"},
        {"none for one", 2, false, "SmallRPC", {}, "wrong number of arguments (0, expected 4)"},
        {"a text for the damage",
         2,
         false,
         "HitRPC",
         {text, five, text, at, tag},
         "argument 1 is not of type float"},
        {"a double for a float",
         2,
         false,
         "HitRPC",
         {Value(1.0), five, text, at, tag},
         "argument 1 is not of type float"},
        {"a byte for an int32",
         2,
         false,
         "HitRPC",
         {AHit(1), Value(std::uint8_t{5}), text, at, tag},
         "argument 2 is not of type int32"},
        {"a number for a name",
         2,
         false,
         "HitRPC",
         {AHit(1), five, five, at, tag},
         "argument 3 is not of type text"},
        {"a rotation for a position",
         2,
         false,
         "HitRPC",
         {AHit(1), five, text, Value(glm::quat(1, 0, 0, 0)), tag},
         "argument 4 is not of type vector3 or nothing"},
        {"a number for the tag",
         2,
         false,
         "HitRPC",
         {AHit(1), five, text, at, five},
         "argument 5 is not of type custom 't'"},
        {"an int32 for an int16",
         2,
         false,
         "SmallRPC",
         {Value(std::uint8_t{1}), five, Value(true), Value(1.0f)},
         "argument 2 is not of type int16"},
        {"NaN damage", 2, false, "HitRPC", {AHit(Nan), five, text, at, tag}, "argument 1 is not finite"},
        {"infinite damage", 2, false, "HitRPC", {AHit(Inf), five, text, at, tag}, "argument 1 is not finite"},
        {"a position at infinity",
         2,
         false,
         "HitRPC",
         {AHit(1), five, text, Value(glm::vec3(0, -Inf, 0)), tag},
         "argument 4 is not finite"},
        {"negative damage", 2, false, "HitRPC", {AHit(-1), five, text, at, tag}, "argument 1 is negative"},
        {"a weapon above the range",
         2,
         false,
         "HitRPC",
         {AHit(1), Value(std::int32_t{11}), text, at, tag},
         "argument 2 is out of range"},
        {"a weapon below the range",
         2,
         false,
         "HitRPC",
         {AHit(1), Value(std::int32_t{-1}), text, at, tag},
         "argument 2 is out of range"},
        {"no time at all",
         2,
         false,
         "SmallRPC",
         {Value(std::uint8_t{1}), Value(std::int16_t{1}), Value(true), Value(0.0f)},
         "argument 4 is not above zero"},
        {"an unknown template",
         2,
         false,
         "HitRPC",
         {AHit(1), five, Value("safe"), at, tag},
         "argument 3: unknown template"},
        {"a peer on the owner's call", 2, false, "OwnerRPC", {}, "the sender is not the view's owner"},
        {"the master on the owner's call", 0, false, "OwnerRPC", {}, "the sender is not the view's owner"},
        {"the owner on the master's call", 1, false, "MasterRPC", {}, "the sender is not the master client"},
        {"a peer on the controller's call", 2, false, "ControlRPC", {}, "the sender is not the view's owner"},
        {"the master on an owned view", 0, false, "ControlRPC", {}, "the sender is not the view's owner"},
        {"a peer on a room object", 1, true, "ControlRPC", {}, "the sender is not the view's owner"},
        {"a wrong sender with bad arguments",
         2,
         false,
         "OwnerRPC",
         {text},
         "the sender is not the view's owner"},
    };
    for (const Bad& call : calls) {
        SCOPED_TRACE(call.name);
        ClearLogs();
        // Past the interval in which a repeated refusal is written once: each row is a first refusal.
        rig.Step(1, 6.0);
        const std::int32_t id = call.onRoomObject ? roomObject : owned;
        Raw(call.sender, id, call.method, call.args);
        // For the first row this gives "[Net] ignored HitRPC from actor 3 on view N: wrong number
        // of arguments (2, expected 5)", with N the id of the owned crate.
        const std::string line = std::string("[Net] ignored ") + call.method + " from actor " +
                                 std::to_string(call.sender + 1) + " on view " + std::to_string(id) + ": " +
                                 call.why;
        for (int i = 0; i < 3; ++i) {
            // Counters run on from row to row, so 0 here also says that no earlier row with this
            // method got through.
            EXPECT_EQ(Count(i, id, call.method), 0) << "client " << i;
            // Any refusal counts here, so a second line in other words would fail; the next check
            // then pins the wording.
            EXPECT_EQ(Lines(i, "[Net] ignored "), 1) << "client " << i;
            EXPECT_EQ(Lines(i, line), 1) << "client " << i << " lacks: " << line;
        }
    }
}

// Raw again, so it is the receivers that admit these calls. ControlRPC by the master passes here
// on the room's object, while the refusals above turn it away on the owned crate.
TEST_F(RpcDecls, EachRightAdmitsItsSender) {
    Raw(1, owned, "OwnerRPC", {});
    Raw(0, owned, "MasterRPC", {});
    Raw(1, owned, "ControlRPC", {});
    Raw(0, roomObject, "ControlRPC", {});
    Raw(0, roomObject, "MasterRPC", {});
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(At(i, owned)->owner, 1) << i;
        EXPECT_EQ(At(i, owned)->master, 1) << i;
        EXPECT_EQ(At(i, owned)->control, 1) << i;
        EXPECT_EQ(At(i, roomObject)->control, 1) << i;
        EXPECT_EQ(At(i, roomObject)->master, 1) << i;
        EXPECT_EQ(Lines(i, "[Net]"), 0) << i;
    }
}

// The sender's side: what every receiver would refuse does not leave.
TEST_F(RpcDecls, ASenderKeepsBackWhatReceiversWouldRefuse) {
    // Send returns false when it keeps a call back. Client 2 does not own the crate and is not the
    // master, so it has neither right; its two hits fail on NaN damage and on the unknown name.
    EXPECT_FALSE(rig.On(2, [&] { return View(2, owned)->Send(OwnerCall, RpcTarget::All); }));
    EXPECT_FALSE(rig.On(2, [&] { return View(2, owned)->Send(MasterCall, RpcTarget::All); }));
    EXPECT_FALSE(rig.On(2, [&] {
        return View(2, owned)->Send(HitCall, RpcTarget::All, Nan, 1, "crate", std::nullopt, Badge{});
    }));
    EXPECT_FALSE(rig.On(2, [&] {
        return View(2, owned)->Send(HitCall, RpcTarget::All, 1.0f, 1, "safe", std::nullopt, Badge{});
    }));
    const auto sent = rig.Client(2).RpcsSent();
    rig.Settle();
    EXPECT_EQ(sent, 0u);
    EXPECT_EQ(Lines(2, "[Net] OwnerRPC is sent only by the view's owner"), 1);
    EXPECT_EQ(Lines(2, "[Net] MasterRPC is sent only by the master client"), 1);
    EXPECT_EQ(Lines(2, "[Net] HitRPC not sent: argument 1 is not finite"), 1);
    EXPECT_EQ(Lines(2, "[Net] HitRPC not sent: argument 3: unknown template"), 1);
    for (int i = 0; i < 3; ++i) {
        // Neither a handler call nor an "ignored" line on any client shows that the four calls did
        // not reach a receiver's checks.
        EXPECT_EQ(At(i, owned)->hits + At(i, owned)->owner + At(i, owned)->master, 0) << i;
        EXPECT_EQ(Lines(i, "[Net] ignored "), 0) << i;
    }
    EXPECT_TRUE(rig.On(1, [&] { return View(1, owned)->Send(OwnerCall, RpcTarget::All); }));
    EXPECT_TRUE(rig.On(0, [&] { return View(0, roomObject)->Send(ControlCall, RpcTarget::All); }));
}

}  // namespace Quornix::Testing
