/*
 * Follows stacks from hits, kills and deaths through StacksInput into the holders built from a
 * weapon's records, and on to the effects that start once a holder is full. ActivatorWorld is a
 * single object on which the test arms the weapon and sends the stacks itself, while HeroStacks
 * uses two clients with the game's own weapons, armour and replication. Holders are built when the
 * weapon changes, so arming comes before any stack, and frames must pass before a filled holder's
 * effect is running. The last two tests inspect the fixture's records instead of playing them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "data/ServerData.h"
#include "effects/Armor.h"
#include "effects/ZarnTemporaryEffectHandler.h"
#include "effects/catalogue/StacksInput.h"
#include "effects/catalogue/TemporaryActivator.h"
#include "effects/catalogue/TemporaryFactory.h"
#include "effects/catalogue/ZarnTemporaryBuilder.h"
#include "effects/throwers/WeaponThrower.h"
#include "heroes/LifeObjDamageHandler.h"
#include "heroes/PlayerLogicRoot.h"
#include "tests/effects/EffectFakes.h"
#include "tests/effects/EffectRoom.h"
#include "tests/effects/RecordFixtures.h"
#include "tests/fixtures/engine/LogLines.h"

using namespace Quornix;
using namespace Quornix::Effects;
using Target = VantrelLab::Nivorn::Target;
using Kind = VantrelLab::Nivorn::TemporaryEffectProperty;
using Call = VantrelLab::Nivorn::PropertyCall;

namespace Quornix::Testing {

namespace {

// ActivatorWorld::Seconds turns time into steps with the same 60 frames a second, so the two have
// to change together.
constexpr double Frame = 1.0 / 60;

// A hero stand-in without a network view: its activator runs, stacks are sent by hand.
struct ActivatorWorld {
    // Members are initialised in the order they are declared: the hero needs the application and
    // its scope, and the three component pointers below need the hero.
    Engine::Application app;
    Engine::Application::Scope scope{app};
    Engine::GameObject* hero = Engine::GameObject::Build("Hero", [](Engine::GameObject& g) {
        g.AddComponent<ZarnTemporaryEffectHandler>();
        g.AddComponent<StacksInput>();
        g.AddComponent<TemporaryActivator>();
    });
    ZarnTemporaryEffectHandler* handler = hero->GetComponent<ZarnTemporaryEffectHandler>();
    StacksInput* input = hero->GetComponent<StacksInput>();
    TemporaryActivator* activator = hero->GetComponent<TemporaryActivator>();

    // The body runs after the members are built, so lines logged while the hero was created are
    // not captured, but those from Arm are.
    ActivatorWorld() { app.GetLog().StartCapture(); }

    // A weapon at `level` whose backend item carries these records.
    void Arm(std::vector<std::shared_ptr<EffectRecord>> records, int level = 0,
             VantrelLab::Nivorn::RarityLevel rarity = VantrelLab::Nivorn::RarityLevel::Simple) {
        Heroes::WeaponServer server;
        server.WeaponId = 77;
        server.WeaponLevel = level;
        server.Item = std::make_shared<VantrelLab::Nivorn::Weapons::WeaponItemModel>();
        server.Item->Rarity = rarity;
        // No records leaves TemporaryEffect unset, not set to an empty list: this is how a test
        // arms a weapon without effects.
        if (!records.empty()) server.Item->TemporaryEffect.emplace(std::move(records));
        // The object has no weapon system to raise the event, so its handler is called directly.
        activator->WeaponSystemOnWeaponChanged(Heroes::Weapon(std::nullopt, server));
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) app.Step(Frame);
    }
    // Rounds to the nearest whole step, so 2.5 s is 150 steps. Without the added 0.5 a product
    // just under a whole number would lose a frame.
    void Seconds(double s) { Step(static_cast<int>(s * 60 + 0.5)); }
    // Counts by comparing with a fresh chain made from the same record at level 0. That chain is
    // never handed to the handler, so it does not count itself.
    int Running(const EffectRecord& record) {
        return handler->CountInEffects(*TemporaryFactory::CreateTemporary(record, 0));
    }
};

// A chain registers through its links: one harmless property.
std::string NameOrEmpty(const VantrelLab::Nivorn::Text& name) {
    return name.value_or("");
}

// The lifetime argument overwrites the row's second field, so callers put 0 there and use the row
// for the level, the stacks to fill, the timer and the copy limit.
std::shared_ptr<EffectRecord> Timed(int id, float lifetime, Rec::Row row) {
    row.lifetime = lifetime;
    return Rec::Effect(id, Target::Myself, {Rec::Prop(Kind::Heal, Call::Start, {{0, 1}})}, {row});
}

}  // namespace

TEST(TemporaryActivator, HoldersFillAndExpire) {
    struct Case {
        const char* what;
        int stacksToActivate;
        float timer;
        std::vector<double> hitsAt;
        bool fires;
    };
    // In the first case the gaps are 1 s and 1.5 s, both under the 2 s timer, so the third hit
    // fills the holder. In the second the gap of 2.5 s empties it, and the last two hits make only
    // 2 of 3.
    for (const Case& c : {Case{"each hit restarts the 2 s", 3, 2, {0, 1, 2.5}, true},
                          Case{"the count falls to 0 just after 2 s", 3, 2, {0, 2.5, 3}, false},
                          Case{"emptied at every update before the test", 1, 0, {0, 0.5, 1}, false},
                          Case{"one stack fills one", 1, 2, {0.5}, true}}) {
        ActivatorWorld w;
        auto record = Timed(1, 10, {0, 0, c.stacksToActivate, c.timer});
        w.Arm({record});
        double at = 0;
        for (double hit : c.hitsAt) {
            // Hit times count from the start of the case, so only the difference is stepped: 0, 1
            // and 2.5 become waits of 0 s, 1 s and 1.5 s.
            w.Seconds(hit - at);
            at = hit;
            // Checked ahead of every hit, so an effect that starts before its last stack is caught
            // as well.
            EXPECT_EQ(w.Running(*record), 0) << c.what;
            w.input->OnStack(StacksInput::HIT(), 1);
        }
        // The frames give the activator time to notice the full holder and the handler time to
        // start the chain.
        w.Step(2);
        EXPECT_EQ(w.Running(*record), c.fires ? 1 : 0) << c.what;
        if (c.fires) {
            EXPECT_EQ(w.activator->Holders()[0]->Stacks().CurrentStackCount(), 0) << "and starts again";
        }
    }
}

TEST(TemporaryActivator, CopiesAreLimitedByTheLevelsCopyCount) {
    for (int maxCopies : {0, 1}) {
        ActivatorWorld w;
        // One stack fills the holder, so each of the four hits asks for a copy. The 10 s lifetime
        // outlasts the eight frames of the loop, so no copy ends and makes room for another.
        auto record = Timed(2, 10, {0, 0, 1, 5, maxCopies});
        w.Arm({record});
        for (int i = 0; i < 4; ++i) {
            w.input->OnStack(StacksInput::HIT(), 1);
            w.Step(2);
        }
        // A limit of 0 still lets one effect run and a limit of 1 lets two run. Four hits exceed
        // both, so the refusal is reached in either case.
        EXPECT_EQ(w.Running(*record), maxCopies + 1) << "stacks are refused while the limit runs";
        EXPECT_EQ(w.activator->Holders()[0]->Stacks().CurrentStackCount(), 0);
    }
}

TEST(TemporaryActivator, AWeaponChangeRebuildsTheHoldersAndSaysWhatItCarries) {
    ActivatorWorld w;
    auto kill = Timed(3, 10, {0, 0, 2, 5});
    kill->StackGain = VantrelLab::Nivorn::StackGain::Kill;
    auto levelless = Rec::Effect(4, Target::Myself, {}, {});
    auto hits = Timed(5, 10, {0, 0, 5, 5});
    auto broken = Rec::Effect(6, static_cast<Target>(30), {});
    // The order is part of the test: loading passes over the level-less record and goes on to the
    // hits, but stops at the broken one, so the valid record 7 behind it gets no holder.
    w.Arm({kill, levelless, hits, broken, Timed(7, 1, {0})});
    ASSERT_EQ(w.activator->Holders().size(), 2u)
        << "the level-less record is left out; a broken one ends the list";
    EXPECT_EQ(w.activator->Holders()[0]->Information(),
              "type Quornix::Effects::Core::StackType<int> 2 count 0 to full 2");
    EXPECT_EQ(LogCount(w.app, "[Effects] 5 77"), 1);
    EXPECT_EQ(LogCount(w.app, "нет уровней: эффект пропущен"), 1);
    // Each holder takes only its own kind: the kill goes to the first, the three hits to the
    // second and the death to neither. The amounts stay below the targets of 2 and 5, as a full
    // holder would start its effect and go back to 0.
    w.input->OnStack(StacksInput::KILL(), 1);
    w.input->OnStack(StacksInput::HIT(), 3);
    w.input->OnStack(StacksInput::DEATH(), 1);
    EXPECT_EQ(w.activator->Holders()[0]->Stacks().CurrentStackCount(), 1);
    EXPECT_EQ(w.activator->Holders()[1]->Stacks().CurrentStackCount(), 3);

    w.Arm({});
    EXPECT_TRUE(w.activator->Holders().empty()) << "a change drops every holder and its stacks";
    EXPECT_EQ(LogCount(w.app, "[Effects] к оружию  не прикрепленно ни одного временного эффекта"), 1);
}

TEST(TemporaryActivator, DamageOverTimeRowsFollowTheWeaponLevelByRarity) {
    ActivatorWorld w;
    // The rows give 5 at level 2 and 9 at level 6. The weapon's level 2 alone would find 5; with
    // the 4 levels its rarity adds the row of level 6 is used.
    auto poison = Rec::Dot(20, Kind::Damage, VantrelLab::Nivorn::DoTAdditionalEffect::None,
                           {Rec::DotRow(2, 3, 1, 5), Rec::DotRow(6, 3, 1, 9)});
    auto thrown = Rec::Effect(21, Target::Enemy, {Rec::DotProp(poison)}, {{2}});
    w.Arm({thrown}, 2, VantrelLab::Nivorn::RarityLevel::Middle);
    const auto& outer = *w.activator->Holders()[0]->ForCreating();
    auto thrower = Rec::PropertyAt<WeaponThrower>(outer, 0);
    ASSERT_TRUE(thrower);
    // The cast to a reference throws if the thrown effect is not a Dot, which the test framework
    // reports as a failure.
    const auto& dot = dynamic_cast<const Core::Dot&>(*thrower->Throwable());
    EXPECT_EQ(dot.Value(), 9) << "level 2 + 4 for the middle rarity";
}

TEST(StacksInput, DeathsSinceTheSceneBeganReachANewHeroOneFrameLater) {
    Engine::Application app;
    Engine::Application::Scope scope{app};
    std::vector<Engine::GameObject*> dead;
    for (int i = 0; i < 3; ++i)
        dead.push_back(Engine::GameObject::Build("Dead", [](Engine::GameObject& g) {
            g.AddComponent<Heroes::LifeObjDamageHandler>();
            g.AddComponent<StacksInput>();
        }));
    app.Step(Frame);
    for (auto* d : dead) d->GetComponent<Heroes::DamageHandler>()->OnDeath.Invoke(Heroes::HeroGlobalData{});
    // The count is read from the class and not from one object, which is how a hero built later
    // can still learn of these deaths.
    EXPECT_EQ(StacksInput::DieCount(), 3) << "any team, every copy";
    auto* respawned =
        Engine::GameObject::Build("Respawned", [](Engine::GameObject& g) { g.AddComponent<StacksInput>(); });
    std::vector<std::int64_t> frames;
    respawned->GetComponent<StacksInput>()->Stack.Add([&](const StacksInput::Kind& kind, int value) {
        EXPECT_TRUE(Core::StackType<>::Equal(kind.get(), StacksInput::DEATH().get()));
        EXPECT_EQ(value, 1);
        frames.push_back(Engine::Time::FrameCount());
    });
    app.Step(Frame);
    // The first step must pass without a stack even though the listener is already attached; the
    // deaths from before the respawn arrive in the second.
    EXPECT_TRUE(frames.empty());
    app.Step(Frame);
    ASSERT_EQ(frames.size(), 3u);
    // Frame numbers never go down, so equal first and last entries settle the middle one too. The
    // ASSERT above keeps the indexes in range.
    EXPECT_EQ(frames[0], frames[2]) << "in one frame";
}

// The hero's own stacks from its weapon, kills and ulta, on the game's hero.
class HeroStacks : public ::testing::Test {
protected:
    // Listens on client 0 only, so `sent` holds what the owner's copy of the input sends, in order
    // of arrival.
    void SetUp() override {
        w.On(0, [&] {
            w.Get<StacksInput>(0, w.bearer)->Stack.Add([this](const StacksInput::Kind& kind, int value) {
                // A kind that is not numbered, such as one that stands for an effect, is recorded
                // as -2 and so cannot be mistaken for an expected entry.
                const auto* numbered = dynamic_cast<const Core::StackType<int>*>(kind.get());
                sent.push_back({numbered ? numbered->Id() : -2, value});
            });
        });
    }
    // The new weapon is put away again, so that only the test's hits land.
    void ChangeWeapon(int weapon) {
        w.On(0, [&] { w.Get<Heroes::WeaponSystem>(0, w.bearer)->ChangeWeapon(weapon, 0); });
        w.Disarm(0, w.bearer);
        w.room.Step(2);
    }
    TemporaryActivator* Activator(int client) { return w.Get<TemporaryActivator>(client, w.bearer); }

    EffectRoom w;
    std::vector<std::pair<int, int>> sent;
};

TEST_F(HeroStacks, HitsKillsAndUltaStartsBecomeStacksOnTheOwnerOnly) {
    EXPECT_TRUE(w.On(0, [&] { return Activator(0)->Enabled(); }));
    EXPECT_FALSE(w.On(1, [&] { return Activator(1)->Enabled(); })) << "another client's copy stays silent";
    w.Hit({w.other}, 37.9f);
    using P = std::pair<int, int>;
    // One hit sends two stacks: kind 1 with the amount 1, then kind 0 with the damage cut to a
    // whole number, so 37.9 counts as 37.
    EXPECT_EQ(sent, (std::vector<P>{{1, 1}, {0, 37}}));
    // Two changes in a row show whether the input lets go of the earlier weapons. If it still
    // listened to them, the next hit could send more than two stacks.
    ChangeWeapon(4);
    ChangeWeapon(5);
    sent.clear();
    w.Hit({w.other}, 2);
    EXPECT_EQ(sent.size(), 2u) << "the new weapon's damage, once";
    sent.clear();
    w.On(0, [&] {
        auto* weapons = w.Get<Heroes::WeaponSystem>(0, w.bearer);
        weapons->Killed.Invoke(Heroes::HeroGlobalData{}, 5);
        weapons->Killed.Invoke(Heroes::HeroGlobalData{}, 1143);  // the mouse's ulta bomb is special
    });
    // The bearer keeps its weapon hidden through the ulta, so that only the kills below count.
    w.On(0, [&] { w.Get<Ulta::UltaController>(0, w.bearer)->Logic()->specificUltaSettings.clear(); });
    w.room.RunUlta(0, w.bearer, 30);
    w.On(0, [&] {
        w.Get<Heroes::WeaponSystem>(0, w.bearer)
            ->Killed.Invoke(Heroes::HeroGlobalData{}, 5);  // while the ulta runs
        w.Get<Ulta::UltaController>(0, w.bearer)->InstantEndUlta();
    });
    // Three kills and one ulta start have to leave exactly these two entries in this order, so a
    // stack too many from one of them fails the test.
    EXPECT_EQ(sent, (std::vector<P>{{2, 1}, {5, 1}}));
}

TEST_F(HeroStacks, AStunOnHitsBlocksTheStackInputWhileItsHitsLast) {
    constexpr int ElectroPlug = 25;  // "Electro lock": stuns the other, ends after 2 hits, blocks for 2 s
    ChangeWeapon(ElectroPlug);
    ASSERT_EQ(w.On(0, [&] { return Activator(0)->Holders().size(); }), 1u);
    w.Hit({w.other});
    w.room.Step(3);  // full; the effect runs on the bearer and hands out the block
    auto input = [&] { return w.On(0, [&] { return w.Get<StacksInput>(0, w.bearer)->InputEnabled(); }); };
    EXPECT_TRUE(input());
    w.Hit({w.other});
    EXPECT_FALSE(input()) << "the hit switched the input off";
    // Counted from the second hit, the third comes at 1.5 s and the next check at 3 s. Without a
    // restart the 2 s block would have ended by then, but only 1.5 s have passed since the last
    // hit. The final 0.6 s make it 2.1 s, just past the block.
    w.room.Seconds(1.5);
    sent.clear();
    w.Hit({w.other});
    EXPECT_EQ(sent.size(), 0u) << "its own stacks are not sent";
    w.room.Seconds(1.5);
    EXPECT_FALSE(input()) << "every hit starts the 2 s again";
    w.room.Seconds(0.6);
    EXPECT_TRUE(input()) << "and it comes back after the last, though the block's two hits are spent";
}

TEST_F(HeroStacks, AnOnAttackChainTheHandlerRefusedNeverFires) {
    auto journal = std::make_shared<Journal>();
    ZarnTemporaryBuilder<> b;
    b.InitByHitCount("refused", 3).OnAttack(std::make_shared<RecordingProperty>(journal, "hit"), true);
    auto chain = b.Build();
    w.On(0, [&] {
        auto* handler = w.Get<ZarnTemporaryEffectHandler>(0, w.bearer);
        // The handler is marked dead only while it is offered the chain. The flag is cleared
        // before the hit, so an empty journal shows that the refused chain was never hooked up,
        // not that a dead bearer was passed over.
        handler->SetIsDead(true);
        handler->Handle(chain);
        handler->SetIsDead(false);
    });
    w.Hit({w.other});
    EXPECT_TRUE(journal->Lines().empty());
}

// The road of a hit into effects between two clients, on the game's own weapons and records.
TEST_F(HeroStacks, ASlowAndADamageOverTimeFromAWeaponReachTheOtherHerosOwnClient) {
    constexpr int NailsGun = 18;  // "Toxic slow": speed down 20, toxin of 10 a second for 3 s at level 4
    // Other clients give the bearer what its weapon gives: it comes with the weapon.
    w.Rearm(NailsGun);
    auto speed = [&](int client) {
        return w.On(client, [&] { return w.Get<Heroes::PlayerLogicRoot>(client, w.other)->SpeedFactor(); });
    };
    const float before = speed(1);
    w.Hit({w.other});
    w.room.Step(3);  // the holder fills and the weapon's effect starts on the bearer
    // The first hit only fills the holder on the bearer. This one carries the slow and the toxin
    // over to the other hero.
    w.Hit({w.other});
    w.Sync();
    // A slow of 20 divides the speed by 1.2 and does not multiply it by 0.8: a factor of 1 would
    // become about 0.833.
    EXPECT_NEAR(speed(1), before / 1.2f, 1e-5f) << "slowed where the hero is owned";
    // Read once the second hit has landed and been synced, so that the hit's own damage is not
    // counted among the ticks.
    const float health = w.On(1, [&] { return w.Health(1, w.other); });
    w.room.Seconds(2.5);
    const float lost = health - w.On(1, [&] { return w.Health(1, w.other); });
    // Ticks of 10 (the row of level 4: the weapon's 0 and 4 for its middle rarity) through the hero's armour.
    const float tick =
        w.On(1, [&] { return w.Get<Armor>(1, w.other)->ReduceDamage(10 * (1 - std::ldexp(1.0f, -20))); });
    // The window takes in the ticks near 1 s and 2 s but not the one at 3 s. Half a second on
    // either side keeps frame timing from changing the number.
    EXPECT_NEAR(lost, 2 * tick, 0.01f) << "two ticks in 2.5 s";
    EXPECT_NEAR(w.On(0, [&] { return w.Health(0, w.other); }), w.On(1, [&] { return w.Health(1, w.other); }),
                0.01f)
        << "and the thrower's client sees the same health";
    // This brings the time since the hit to about 3.5 s, beyond the 3 s the effect lasts.
    w.room.Seconds(1);
    EXPECT_NEAR(speed(1), before, 1e-5f) << "the slow ends with the chain";
}

TEST_F(HeroStacks, TheEndOfAThrownDamageOverTimeFeedsTheThrowersHolder) {
    constexpr int Scythe = 41;  // "Bleeding" bleeds the other for 4 s; "Blood frenzy" fills at its end
    w.Rearm(Scythe);
    ASSERT_EQ(w.On(0, [&] { return Activator(0)->Holders().size(); }), 2u);
    // Counts the bearer's running chains whose last shape line contains "Blood frenzy". The list
    // can hold null entries, so each is tested before use.
    auto frenzy = [&] {
        return w.On(0, [&] {
            int n = 0;
            for (const auto& chain : w.Get<ZarnTemporaryEffectHandler>(0, w.bearer)->CurrentlyEffects())
                if (chain && Rec::Shape(*chain).back().find("Blood frenzy") != std::string::npos) ++n;
            return n;
        });
    };
    w.Hit({w.other});
    w.room.Step(3);
    w.Hit({w.other});
    w.Sync();
    // The 4 s bleeding is still running at 3.5 s and over at 4.5 s, so its end lies between the
    // two checks with half a second to spare on each side.
    w.room.Seconds(3.5);
    EXPECT_EQ(frenzy(), 0);
    w.room.Seconds(1);
    EXPECT_EQ(frenzy(), 1) << "the other's client ended the bleeding; the stack came back to the thrower";
}

}  // namespace Quornix::Testing

namespace Quornix::Testing {

// Properties made from records act on the game's hero.
TEST_F(HeroStacks, RecordPropertiesActOnTheBearerAndEachChainRestoresItsShare) {
    auto slow = [](int id, float seconds) {
        return Rec::Effect(id, Target::Myself, {Rec::Prop(Kind::SpeedDown, Call::Start, {{0, 20}})},
                           {{0, seconds}});
    };
    auto speed = [&] {
        return w.On(0, [&] { return w.Get<Heroes::PlayerLogicRoot>(0, w.bearer)->SpeedFactor(); });
    };
    const float before = speed();
    w.Bear(TemporaryFactory::CreateTemporary(*slow(50, 1), 0));
    w.Bear(TemporaryFactory::CreateTemporary(*slow(51, 2), 0));
    // These three frames start both chains and also push the later checks slightly past 1 s and 2
    // s, so each check finds the chain due by then already ended.
    w.room.Step(3);
    EXPECT_NEAR(speed(), before / 1.44f, 1e-5f) << "each chain divides by 1.2";
    w.room.Seconds(1);
    EXPECT_NEAR(speed(), before / 1.2f, 1e-5f);
    w.room.Seconds(1);
    EXPECT_NEAR(speed(), before, 1e-5f);

    // The chain lasts 2 s and is checked after 1 s, while it still runs: a property called at the
    // start must hurt once and not again with each frame.
    auto blow = Rec::Effect(52, Target::Myself, {Rec::Prop(Kind::Damage, Call::Start, {{0, 25}})}, {{0, 2}});
    const float health = w.On(0, [&] { return w.Health(0, w.bearer); });
    w.Bear(TemporaryFactory::CreateTemporary(*blow, 0));
    w.room.Seconds(1);
    // The expected loss goes through the bearer's own armour, so the test does not depend on the
    // armour's numbers.
    const float once = w.On(0, [&] { return w.Get<Armor>(0, w.bearer)->ReduceDamage(25); });
    EXPECT_NEAR(health - w.On(0, [&] { return w.Health(0, w.bearer); }), once, 1e-3f) << "25, once";
}

}  // namespace Quornix::Testing

namespace Quornix::Testing {

// The fixture's effect records, as the weapons and heroes carry them: every property kind and target is
// there, and every record makes its holder.
TEST_F(HeroStacks, TheFixtureRecordsCoverEveryKindAndTargetAndAllMakeHolders) {
    std::set<int> kinds, targets;
    // A std::function, because the lambda calls itself for nested records. Without that descent,
    // kinds and targets found only inside thrown effects would be reported as absent.
    std::function<void(const EffectRecord&)> note = [&](const EffectRecord& record) {
        targets.insert(static_cast<int>(record.Target));
        for (const auto& p : DalExtinsions::Rows(record.Properties)) {
            kinds.insert(static_cast<int>(p->Property));
            if (p->PropertyTemporary) note(*p->PropertyTemporary);
        }
    };
    int records = 0, carriedByHeroes = 0;
    w.On(0, [&] {
        // Capturing starts before anything is created, so the check for "[Effects] " lines at the
        // end covers both loops.
        w.room.rig.App(0).GetLog().StartCapture();
        for (const auto& weapon : *Data::ServerData::Weapons().GetData())
            for (const auto& record : DalExtinsions::Rows(weapon->TemporaryEffect)) {
                ++records;
                note(*record);
                EXPECT_TRUE(TemporaryFactory::CreateHolder(*record, 0, 4)) << NameOrEmpty(record->Name);
            }
        // Heroes carry their effects without stacks to gather, so these records are turned
        // straight into chains and not into holders.
        for (const auto& hero : *Data::ServerData::Characters().GetData())
            for (const auto& record : DalExtinsions::Rows(hero->TemporaryEffect)) {
                ++carriedByHeroes;
                note(*record);
                EXPECT_TRUE(TemporaryFactory::CreateTemporary(*record, 0)) << NameOrEmpty(record->Name);
            }
        EXPECT_EQ(LogCount(w.room.rig.App(0), "[Effects] "), 0) << "no record of the fixture is faulty";
    });
    EXPECT_GE(records, 15);
    EXPECT_GE(carriedByHeroes, 3);
    // Both loops run from 0 to a named last value. A kind or target added behind it goes unchecked
    // until the bound is moved.
    for (int kind = 0; kind <= static_cast<int>(Kind::DisablePlayerInput); ++kind)
        EXPECT_TRUE(kinds.count(kind)) << kind;
    for (int target = 0; target <= static_cast<int>(Target::OneTimeSphereAroundMe_Ally); ++target)
        EXPECT_TRUE(targets.count(target)) << target;
}

// A property without a row for the weapon's level counts as 0, so an upgraded weapon would lose its effect:
// every plain property of the fixture's weapons has a row for each level the weapon has.
TEST_F(HeroStacks, EveryWeaponLevelHasItsEffectsPropertyValues) {
    int checked = 0;
    std::function<void(const EffectRecord&, const std::string&, const std::set<int>&)> check =
        [&](const EffectRecord& record, const std::string& weapon, const std::set<int>& levels) {
            for (const auto& p : DalExtinsions::Rows(record.Properties)) {
                // Nested records are visited before the skip below. The other way round, whatever
                // a DoT or Temporary property carries would never be checked.
                if (p->PropertyTemporary) check(*p->PropertyTemporary, weapon, levels);
                if (p->Property == Kind::DoT || p->Property == Kind::Temporary || p->Call == Call::None)
                    continue;
                // Starts with all the weapon's levels and strikes out those that have a row:
                // levels 0, 1 and 2 with rows for 0 and 2 leave 1. Rows for levels the weapon
                // lacks do no harm.
                std::set<int> missing = levels;
                for (const auto& row : DalExtinsions::Rows(p->Levels)) missing.erase(row->LevelNumber);
                ++checked;
                // The message is built only when the check fails, so *missing.begin() is not read
                // from an empty set.
                EXPECT_TRUE(missing.empty()) << weapon << ": " << NameOrEmpty(record.Name) << " / "
                                             << NameOrEmpty(p->Name) << " lacks level " << *missing.begin();
            }
        };
    w.On(0, [&] {
        for (const auto& weapon : *Data::ServerData::Weapons().GetData()) {
            std::set<int> levels;
            for (const auto& row : DalExtinsions::Rows(weapon->Levels)) levels.insert(row->LevelNumber);
            for (const auto& record : DalExtinsions::Rows(weapon->TemporaryEffect))
                check(*record, NameOrEmpty(weapon->Name), levels);
        }
    });
    // Guards against passing for want of data: with no weapons or no plain properties, none of the
    // checks above would run.
    EXPECT_GT(checked, 0);
}

}  // namespace Quornix::Testing
