/*
 * Throws a stun from one hero's weapon at another hero in a room of two clients, and checks which
 * client's copy of the victim runs it, for how long, and what a peer's throw call can start. SetUp
 * finds the stun's record and gives both clients the same recipe for it; Arm then puts a weapon
 * thrower on the bearer, w.Hit delivers the hit, and the small readers look at the victim,
 * w.other. Calls take a few frames between clients, so the room has to be stepped between an
 * action and its check.
 */
#include <gtest/gtest.h>

#include "effects/Stun.h"
#include "effects/actions/BlackBox.h"
#include "effects/actions/StunAction.h"
#include "effects/catalogue/DalExtinsions.h"
#include "effects/core/TemporaryBuilder.h"
#include "effects/properties/ZarnPropertiesCreator.h"
#include "effects/throwers/ThrownEffects.h"
#include "effects/throwers/WeaponThrower.h"
#include "heroes/InputController.h"
#include "heroes/PlayerLogicRoot.h"
#include "heroes/WeaponsStaticLib.h"
#include "tests/effects/EffectRoom.h"
#include "tests/fixtures/engine/LogLines.h"

using namespace Quornix;
using namespace Quornix::Effects;

namespace Quornix::Testing {

namespace {

// The electro hand throws "Electro stun" at level 0; the test makes its chain a plain stun.
constexpr int HandElectroWeapon = 15;
constexpr float StunSeconds = 2;

// Scans the level 0 rows of the weapon, skipping null ones, and turns the id of the first row with
// that name into a guid. Without a match the failure is recorded but is not fatal: the caller goes
// on with a default guid.
Core::EffectGuid RecordOf(int weapon, const std::string& name) {
    const auto records = Heroes::WeaponsStaticLib::GetWeapon(weapon, 0).TemporaryEffectItemModels();
    for (const auto& record : DalExtinsions::Rows(records))
        if (record && record->Name == name) return DalExtinsions::ToEffectGuid(record->Id);
    ADD_FAILURE() << "no " << name << " on weapon " << weapon;
    return {};
}

// A stun as the effect record makes it: frozen, the resolver's stun, its icon.
std::shared_ptr<Core::ITemporary> StunChain() {
    Core::TemporaryBuilder<> b;
    b.InitByLifetime("stun throwable", StunSeconds)
        .SetPropertyOnActivate(ZarnPropertiesCreator::Stun(StunSeconds))
        .SetPropertyOnActivate(ZarnPropertiesCreator::Anim::Stun(StunSeconds))
        .SetPropertyOnActivate(ZarnPropertiesCreator::Icon(TemporaryEffectIcon::Stun, StunSeconds));
    return b.Build();
}

class ThrownStun : public ::testing::Test {
protected:
    void SetUp() override {
        stunRecord = w.On(0, [] { return RecordOf(HandElectroWeapon, "Electro stun"); });
        for (int client : {0, 1})
            w.On(client, [&] {
                ThrowableCatalogue::Set(
                    [record = stunRecord](const ThrowRecipe& recipe) -> std::shared_ptr<Core::ITemporary> {
                        // Answers for one record at level 0 and gives null for the rest, which the
                        // refused calls in the last test rely on. The record is captured by value,
                        // so the stored function does not read the fixture.
                        return recipe.recordId == record && recipe.level == 0 ? StunChain() : nullptr;
                    });
            });
    }
    // The bearer's effect: for 10 s its weapon throws the stun, made from its record when it has one.
    void Arm(std::optional<ThrowRecipe> recipe) {
        Core::TemporaryBuilder<> b;
        b.InitByLifetime("stunning gun", 10)
            .SetPropertyOnActivate(std::make_shared<WeaponThrower>(StunChain(), recipe));
        w.Bear(b.Build());
        w.room.Step(2);
    }
    bool Stunned(int client) {
        return w.On(client, [&] { return w.Get<Stun>(client, w.other)->IsStunned(); });
    }
    bool CanRun() {
        return w.On(1, [&] { return w.Get<Heroes::PlayerLogicRoot>(1, w.other)->IsCanRun(); });
    }
    bool Armed() {
        return w.On(1, [&] { return w.Get<Heroes::WeaponSystem>(1, w.other)->IsWeaponActive(); });
    }
    int Resolving() {
        return w.On(1, [&] { return w.Get<BlackBox>(1, w.other)->Currently()->Priority(); });
    }
    Engine::Vector3 At() {
        return w.On(1, [&] { return w.Get<Heroes::PlayerLogicRoot>(1, w.other)->transform()->Position(); });
    }

    EffectRoom w{{0, 0, 0}, {0, 0, 6}, HandElectroWeapon};
    Core::EffectGuid stunRecord;
};

}  // namespace

TEST_F(ThrownStun, AStunThrownByOneHeroStopsTheOtherOnItsOwnClientAndEndsOnTime) {
    // The victim's player holds the stick forward and has its weapon out.
    w.On(1, [&] { w.Get<Heroes::WeaponSystem>(1, w.other)->ShowWeapon(); });
    Arm(ThrowRecipe{stunRecord, 0});
    w.Hit({w.other});
    w.room.Step(4);  // the call reaches the victim's owner; its resolver starts the stun
    w.room.scenes[1].input->joystick->AxisY = 1;
    // Read after the stun has taken hold, so the distances below are measured from the place where
    // the victim was stopped.
    const Engine::Vector3 start = At();
    ASSERT_TRUE(Stunned(1)) << "stunned where the hero is owned";
    EXPECT_FALSE(Stunned(0)) << "the thrower's copy is not the one that runs";
    EXPECT_FALSE(CanRun());
    EXPECT_FALSE(Armed()) << "it cannot shoot";
    EXPECT_EQ(Resolving(), ActionResolver::Stun::PRIORITY);
    w.Hit({w.other});
    w.room.Step(3);
    // A freshly built chain serves as the pattern to count, so the match cannot depend on object
    // identity.
    EXPECT_EQ(
        w.On(1, [&] { return w.Get<ZarnTemporaryEffectHandler>(1, w.other)->CountInEffects(*StunChain()); }),
        1)
        << "a hero that carries it gets no second one";

    // Counted on from the few frames since the first hit, 1.8 s stay short of the 2 s lifetime;
    // the 0.3 s further down bring the sum past it.
    w.room.Seconds(StunSeconds - 0.2);
    EXPECT_TRUE(Stunned(1));
    EXPECT_LT(Engine::Vec::Distance(start, At()), 0.05f) << "it cannot move";
    EXPECT_FALSE(Armed());
    w.room.Seconds(0.3);
    EXPECT_FALSE(Stunned(1)) << "it ends on time";
    EXPECT_TRUE(CanRun());
    EXPECT_TRUE(Armed());
    EXPECT_NE(Resolving(), ActionResolver::Stun::PRIORITY);
    w.room.Seconds(0.5);
    EXPECT_GT(Engine::Vec::Distance(start, At()), 0.5f) << "and it runs again";
    w.room.scenes[1].input->joystick->AxisY = 0;
}

TEST_F(ThrownStun, WithoutARecordTheChainStaysOnTheThrowersCopy) {
    Arm(std::nullopt);
    w.Hit({w.other});
    w.room.Step(4);
    EXPECT_TRUE(Stunned(0));
    EXPECT_FALSE(Stunned(1));
}

TEST_F(ThrownStun, ACallFromAPeerIsBuiltOnlyByTheOwnerFromARecordItsHeroGives) {
    auto call = [&](const Core::EffectGuid& record, int level, int dotLevel) {
        w.On(0, [&] {
            // Goes out from client 0 to all clients, itself included, which lets the last checks
            // tell the owner's reaction from that of the sender's copy.
            w.Get<Net::NetworkView>(0, w.other)
                ->Send(ZarnTemporaryEffectHandler::ThrowCall, Net::RpcTarget::All, record.High(),
                       record.Low(), level, dotLevel, w.bearer, static_cast<int>(ThrowGate::Always), 0);
        });
        w.room.Step(3);
    };
    w.room.rig.App(1).GetLog().StartCapture();
    call(Core::EffectGuid::FromHalves(0x57u, 0x9u), 0, 0);
    EXPECT_FALSE(Stunned(1)) << "a record no weapon of the hero carries makes nothing";
    call(stunRecord, 7, 7);
    EXPECT_FALSE(Stunned(1)) << "nor its own record at a level its weapon is not";
    // Two refused calls have gone out by now, yet one log line is expected, so the message must
    // not repeat per call.
    EXPECT_EQ(LogCount(w.room.rig.App(1), "has no effect"), 1) << "said once";
    call(stunRecord, 0, 0);
    EXPECT_TRUE(Stunned(1));
    EXPECT_FALSE(Stunned(0)) << "only the owner acts on it";
}

}  // namespace Quornix::Testing
