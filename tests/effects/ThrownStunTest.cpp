#include <gtest/gtest.h>

#include "effects/BlackBox.h"
#include "effects/Stun.h"
#include "effects/StunAction.h"
#include "effects/ThrownEffects.h"
#include "effects/WeaponThrower.h"
#include "effects/ZarnPropertiesCreator.h"
#include "effects/core/TemporaryBuilder.h"
#include "heroes/InputController.h"
#include "heroes/PlayerLogicRoot.h"
#include "tests/effects/EffectRoom.h"

using namespace Quornix;
using namespace Quornix::Effects;

namespace Quornix::Testing {

namespace {

const Core::EffectGuid StunRecord = Core::EffectGuid::FromHalves(0x57u, 0x2u);
constexpr float StunSeconds = 2;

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
        for (int client : {0, 1})
            w.On(client, [] {
                ThrowableCatalogue::Set([](const ThrowRecipe& recipe) -> std::shared_ptr<Core::ITemporary> {
                    return recipe.recordId == StunRecord && recipe.level == 1 ? StunChain() : nullptr;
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

    EffectRoom w;
};

}  // namespace

TEST_F(ThrownStun, AStunThrownByOneHeroStopsTheOtherOnItsOwnClientAndEndsOnTime) {
    // The victim's player holds the stick forward and has its weapon out.
    w.On(1, [&] { w.Get<Heroes::WeaponSystem>(1, w.other)->ShowWeapon(); });
    Arm(ThrowRecipe{StunRecord, 1});
    w.Hit({w.other});
    w.room.Step(4);  // the call reaches the victim's owner; its resolver starts the stun
    w.room.scenes[1].input->joystick->AxisY = 1;
    const Engine::Vector3 start = At();
    ASSERT_TRUE(Stunned(1)) << "stunned where the hero is owned";
    EXPECT_FALSE(Stunned(0)) << "the thrower's copy is not the one that runs";
    EXPECT_FALSE(CanRun());
    EXPECT_FALSE(Armed()) << "it cannot shoot";
    EXPECT_EQ(Resolving(), ActionResolver::Stun::PRIORITY);
    w.Hit({w.other});
    w.room.Step(3);
    EXPECT_EQ(
        w.On(1, [&] { return w.Get<ZarnTemporaryEffectHandler>(1, w.other)->CountInEffects(*StunChain()); }),
        1)
        << "a hero that carries it gets no second one";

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

TEST_F(ThrownStun, ACallFromAPeerIsBuiltOnlyByTheOwnerFromARecordItKnows) {
    auto call = [&](int client, std::int32_t view, std::int64_t low, int level) {
        w.On(client, [&] {
            w.Get<Net::NetworkView>(client, view)
                ->Send(ZarnTemporaryEffectHandler::ThrowCall, Net::RpcTarget::All, std::int64_t{0x57}, low,
                       level, 0, 0, static_cast<int>(ThrowGate::Always), 0);
        });
        w.room.Step(3);
    };
    call(0, w.other, 0x9, 1);
    EXPECT_FALSE(Stunned(1)) << "an unknown record makes nothing";
    call(0, w.other, 0x2, 1);
    EXPECT_TRUE(Stunned(1));
    EXPECT_FALSE(Stunned(0)) << "only the owner acts on it";
}

}  // namespace Quornix::Testing
