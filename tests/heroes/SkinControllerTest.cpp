/*
 * Checks that a hero's skin and skeleton change on the clients of a room only when the hero's
 * owner asks and the named template is a known skin. One test raises the skin RPCs directly on a
 * network view, past SkinController's own sending methods, and expects every client to keep its
 * state and log the refusal. The other goes through SkinController: the owner's calls must show
 * everywhere, while a peer's request must stop on its own client. Both step the room before
 * reading State, because a call needs frames to arrive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "heroes/SkinController.h"
#include "tests/fixtures/battle/HeroRig.h"

namespace Quornix::Testing {

using namespace Heroes;

namespace {

using Net::RpcTarget;
using Net::Value;

// Another hero's skin, which the skin-change effect may show.
constexpr const char* KnownReplacement = "Character/Mario";

// What one client shows of the hero's skin.
struct SkinState {
    // Empty when the controller reports no shown skin.
    std::string shown;
    bool skeleton = false;
    bool operator==(const SkinState&) const = default;
};

class HeroSkin : public ::testing::Test {
protected:
    HeroRoom room{3};
    std::int32_t hero = 0;

    // Client 0 becomes the owner; the ten frames let the other clients get their copy before a
    // test looks it up.
    void SetUp() override {
        hero = room.Spawn(0, {0, 0, 0});
        room.Step(10);
    }
    // Reads the client's own copy of the hero, which must already exist there. The skeleton is
    // found by position, as child 3 of the default skin, so reordering those children would make
    // this read another object.
    SkinState State(int client) {
        return room.rig.On(client, [&] {
            auto* skin = room.Find<SkinController>(client, hero);
            auto* shown = skin->ShownSkin();
            auto* skeleton = skin->DefaultSkin()->transform()->GetChild(3)->gameObject();
            return SkinState{shown ? shown->Name() : "", skeleton->ActiveSelf()};
        });
    }
    // Raises the RPC on the view itself, so a non-owner can send what SkinController would hold
    // back. RpcTarget::All includes the sender, whose own copy must refuse the call too.
    void Send(int client, const char* method, const Net::ValueArray& args) {
        room.rig.On(client, [&] {
            Net::Network::Of(room.rig.App(client)).FindView(hero)->RPC(method, RpcTarget::All, args);
        });
        room.Step(5);
    }
};

struct HostileSkinCall {
    const char* name;
    int sender;  // client 0 owns the hero
    // Start from the replacement skin, so that a wrongly accepted return to the default would be
    // visible.
    bool replacedBefore;
    const char* method;
    Net::ValueArray args;
    const char* logged;
};

TEST_F(HeroSkin, CallsFromANonOwnerOrForAnUnknownSkinChangeNothingOnAnyClient) {
    const std::vector<HostileSkinCall> calls = {
        {"a peer replaces the skin",
         2,
         false,
         "ReplaceSkinRPC",
         {Value(KnownReplacement)},
         "the sender is not the view's owner"},
        {"a peer returns the default skin",
         1,
         true,
         "ReturnDefaultSkinRPC",
         {},
         "the sender is not the view's owner"},
        {"a peer hides the skeleton",
         2,
         false,
         "SetSceletonRPC",
         {Value(false)},
         "the sender is not the view's owner"},
        {"the owner names a hero, not a skin",
         0,
         false,
         "ReplaceSkinRPC",
         {Value("Heroes/Hero")},
         "unknown skin template"},
        {"the owner names no template",
         0,
         false,
         "ReplaceSkinRPC",
         {Value("Weapons/No/Such")},
         "unknown skin template"},
        {"the owner names nothing", 0, false, "ReplaceSkinRPC", {Value("")}, "unknown skin template"},
    };
    for (int i = 0; i < room.Count(); ++i) room.rig.App(i).GetLog().StartCapture();
    for (const HostileSkinCall& call : calls) {
        SCOPED_TRACE(call.name);
        // The owner sets the starting skin of each row by the normal path, so no row depends on
        // the skin the previous one left.
        room.rig.On(0, [&] {
            auto* skin = room.Find<SkinController>(0, hero);
            if (call.replacedBefore)
                skin->ReplaceSkinSync(KnownReplacement);
            else
                skin->ReturnDefaultSkinSync();
        });
        room.Step(5);
        std::vector<SkinState> before;
        for (int i = 0; i < room.Count(); ++i) {
            before.push_back(State(i));
            // Drops the log lines of the setup, so a refusal found below belongs to this row's
            // call.
            room.rig.App(i).GetLog().ClearCaptured();
        }
        EXPECT_EQ(before[0].shown, call.replacedBefore ? KnownReplacement : "Character/Fatcop");
        EXPECT_TRUE(before[0].skeleton) << "the stand-in skin shows its skeleton, so hiding it is a change";
        // Past the interval in which a repeated refusal is written once: each row is a first refusal.
        room.rig.Step(1, 6.0);
        Send(call.sender, call.method, call.args);
        for (int i = 0; i < room.Count(); ++i) {
            EXPECT_EQ(State(i), before[static_cast<std::size_t>(i)]) << "client " << i;
            EXPECT_TRUE(room.rig.App(i).GetLog().Contains(std::string("ignored ") + call.method))
                << "client " << i;
            EXPECT_TRUE(room.rig.App(i).GetLog().Contains(call.logged)) << "client " << i;
        }
    }
}

TEST_F(HeroSkin, TheOwnersCallsReachEveryClient) {
    room.rig.On(0, [&] {
        auto* skin = room.Find<SkinController>(0, hero);
        skin->ReplaceSkinSync(KnownReplacement);
        skin->SetSceleton(false);
    });
    room.Step(5);
    for (int i = 0; i < room.Count(); ++i) EXPECT_EQ(State(i), (SkinState{KnownReplacement, false})) << i;
    room.rig.On(0, [&] { room.Find<SkinController>(0, hero)->ReturnDefaultSkinSync(); });
    room.Step(5);
    for (int i = 0; i < room.Count(); ++i) EXPECT_EQ(State(i).shown, "Character/Fatcop") << i;
    // Another client's own request is not sent at all: every client would refuse it.
    room.rig.App(1).GetLog().StartCapture();
    room.rig.On(1, [&] { room.Find<SkinController>(1, hero)->SetSceleton(true); });
    room.Step(5);
    // The return to the default skin left the skeleton hidden by the earlier SetSceleton(false),
    // so an accepted true would show here.
    for (int i = 0; i < room.Count(); ++i) EXPECT_FALSE(State(i).skeleton) << i;
    EXPECT_TRUE(room.rig.App(1).GetLog().Contains("sent only by the view's owner"));
}

}  // namespace
}  // namespace Quornix::Testing
