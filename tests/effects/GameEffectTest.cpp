/*
 * Checks when effect chains start, end and hand on stacks, and what a death, a round end, a hit or
 * a weapon change does to them. GameWorld is one application with a bare victim and attacker,
 * while Armed puts real heroes with weapons into a rig. In both, a test builds a chain, hands it
 * to the handler and steps, because a chain waits in a queue until the next step. Recording
 * properties write to a shared journal, and most tests compare its lines, in order, with what they
 * expect.
 */
#include <gtest/gtest.h>

#include "battle/LevelModeControllerAbstract.h"
#include "effects/ZarnTemporaryEffectHandler.h"
#include "effects/catalogue/StacksInput.h"
#include "effects/catalogue/ZarnTemporaryBuilder.h"
#include "heroes/LifeObjDamageHandler.h"
#include "tests/effects/EffectFakes.h"
#include "tests/fixtures/battle/WeaponRig.h"

using namespace Quornix;
using namespace Quornix::Effects;
using Quornix::Effects::Core::EffectGuid;
using Quornix::Effects::Core::ITemporary;
using Lines = std::vector<std::string>;

namespace Quornix::Testing {

namespace {

// Length of one step of GameWorld. The frame counts in the tests rest on it: 30 frames are half a
// second.
constexpr double Frame = 1.0 / 60;
// One id for several chains, so that the tests can tell equality by id from equality by name.
const EffectGuid PoisonId = EffectGuid::FromHalves(0x9015, 0x1);

// A damageable object with the game's effect handler, and an attacker with a stack input, in a round.
struct GameWorld {
    // Members are built in the order they are declared. The application and its scope must stay
    // first, since the objects below are created in the current application.
    Engine::Application app;
    Engine::Application::Scope scope{app};
    // Declared before the victim, so the round exists by the time the handler that listens to it
    // is built.
    Battle::LevelModeControllerAbstract* mode =
        Engine::GameObject::Create("Mode")->AddComponent<Battle::LevelModeControllerAbstract>();
    Engine::GameObject* victim = Engine::GameObject::Build("Victim", [](Engine::GameObject& g) {
        g.AddComponent<Heroes::LifeObjDamageHandler>();
        g.AddComponent<ZarnTemporaryEffectHandler>();
    });
    ZarnTemporaryEffectHandler* handler = victim->GetComponent<ZarnTemporaryEffectHandler>();
    Engine::GameObject* attacker =
        Engine::GameObject::Build("Attacker", [](Engine::GameObject& g) { g.AddComponent<StacksInput>(); });
    StacksInput* input = attacker->GetComponent<StacksInput>();
    // Shared with each recorder, so it lives as long as any chain that may still write to it.
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    std::vector<StacksInput::Kind> stacks;

    GameWorld() {
        // Keeps the kind for the equality checks and also writes a line, which lets a test see
        // where the stack falls among the ticks. The lambda holds this, so a GameWorld must stay
        // where it was built.
        input->Stack.Add([this](const StacksInput::Kind& kind, int value) {
            stacks.push_back(kind);
            journal->Note("stack " + std::to_string(value));
        });
    }
    // Writes the name with a plus and the power-up when fired, and with a minus when undone:
    // "burn+1", then "burn-".
    std::shared_ptr<RecordingProperty> Recorder(const std::string& name) const {
        return std::make_shared<RecordingProperty>(journal, name);
    }
    // Raises the death event directly, without damage, so a test can let the same victim die more
    // than once.
    void Die() { victim->GetComponent<Heroes::DamageHandler>()->OnDeath.Invoke(Heroes::HeroGlobalData{}); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) app.Step(Frame);
    }
    // Poison for `lifetime` s with a tick every second of 10, thrown by the attacker.
    std::shared_ptr<ITemporary> Poison(float lifetime) {
        // The dot wraps the lifetime link and is what Build returns, as the cast in a later test
        // shows.
        ZarnTemporaryBuilder<> b;
        b.InitByLifetime(PoisonId, "Poison", lifetime).SetStackableDot(1, 10, 1, Recorder("tick"));
        return b.Build();
    }
    // A chain known by its name alone. The property fires at the end and is then undone, so both
    // journal lines appear when the chain runs out or is cleaned, and none while it runs.
    std::shared_ptr<ITemporary> Marked(const std::string& name, float lifetime) {
        ZarnTemporaryBuilder<> b;
        b.InitByLifetime(name, lifetime).SetPropertyOnFihished(Recorder(name));
        return b.Build();
    }
};

}  // namespace

TEST(GameEffectHandler, DeathCleansAndRefusesUntilEnabledAgain) {
    GameWorld w;
    w.handler->Handle(w.Marked("burn", 10));
    w.Step();
    ASSERT_EQ(w.handler->ActiveEffectsCount(), 1);
    // Handed out in the frame of the death, before it: it waits in the queue and survives the clean-up.
    w.handler->Handle(w.Marked("queued", 10));
    // The death cleans "burn" within this call, so its lines are there before any further step.
    w.Die();
    EXPECT_EQ(w.journal->Lines(), (Lines{"burn+1", "burn-"}));
    EXPECT_TRUE(w.handler->IsDead());
    w.handler->Handle(w.Marked("late", 0));
    w.Step(2);
    EXPECT_EQ(w.handler->ActiveEffectsCount(), 1) << "the queued chain started; the late one was refused";
    // The chain asked for lasts 1 s and the running one 10 s. The name decides, not the lifetime.
    EXPECT_TRUE(w.handler->ContainsInEffects(*w.Marked("queued", 1)));

    // Switching the handler off and on clears its dead state. The chain that is already running
    // stays.
    w.handler->SetEnabled(false);
    w.handler->SetEnabled(true);
    EXPECT_FALSE(w.handler->IsDead()) << "a respawned object takes effects again";
    // After this, "queued+1" can only come from the clean-up at the second death.
    w.journal->Clear();
    w.Die();
    w.handler->SetEnabled(false);
    w.handler->SetEnabled(true);
    // With a lifetime of 0 it starts and ends within the two steps, which proves that the handler
    // takes chains again.
    w.handler->Handle(w.Marked("again", 0));
    w.Step(2);
    EXPECT_EQ(w.journal->Lines(), (Lines{"queued+1", "queued-", "again+1", "again-"}));
}

TEST(GameEffectHandler, RoundEndCleansAndChangesNothingElse) {
    GameWorld w;
    w.handler->Handle(w.Marked("burn", 10));
    w.Step();
    w.mode->EndRound(1);
    EXPECT_EQ(w.journal->Lines(), (Lines{"burn+1", "burn-"}));
    EXPECT_FALSE(w.handler->IsDead());
    // Unlike a death, a round end does not close the handler, so a new chain is accepted without
    // enabling it again.
    w.handler->Handle(w.Marked("after", 10));
    w.Step();
    EXPECT_EQ(w.handler->ActiveEffectsCount(), 1);

    w.handler->SetEnabled(false);
    // The count stays at 1 both because disabling does not clean and because the event no longer
    // reaches the handler.
    w.mode->EndRound(1);
    EXPECT_EQ(w.handler->ActiveEffectsCount(), 1) << "a disabled handler no longer listens";
}

TEST(StackableDot, TheEndOfADamageOverTimeHandsItsThrowerOneStackOfItsKind) {
    struct Case {
        const char* what;
        bool dies;
        int framesToEnd;
    };
    // 1.5 s of poison ticks once; a death after 0.5 s cleans it at once.
    for (const Case c : {Case{"runs out", false, 91}, Case{"cleaned at the victim's death", true, 30}}) {
        GameWorld w;
        w.handler->Handle(w.attacker, w.Poison(1.5f));
        // Both cases run 30 frames first. The natural end then needs 61 more, 91 in all for 1.5 s,
        // while the death leaves 0, so its stack must come within the death itself.
        w.Step(30);
        if (c.dies) w.Die();
        w.Step(c.framesToEnd - 30);
        // Asserted, because the checks below read the first stack.
        ASSERT_EQ(w.stacks.size(), 1u) << c.what;
        EXPECT_EQ(w.handler->ActiveEffectsCount(), 0) << c.what;
        // Keyed by the ended link, which equals any chain of the same poison record.
        const StacksInput::DotKind sameRecord(w.Poison(3));
        EXPECT_TRUE(Core::StackType<>::Equal(w.stacks[0].get(), &sameRecord)) << c.what;
        // It has the same display name but was built without the id, so it counts as another
        // record.
        const StacksInput::DotKind otherRecord(w.Marked("Poison", 3));
        EXPECT_FALSE(Core::StackType<>::Equal(w.stacks[0].get(), &otherRecord)) << c.what;
        // The stack comes last, after whatever the tick has written.
        EXPECT_EQ(w.journal->Lines().back(), "stack 1") << c.what;
    }
}

TEST(StackableDot, NoStackWithoutAnOpenInputOrAThrower) {
    GameWorld w;
    // The poison lasts 6 frames and the test runs 10, so the chain has ended and any stack would
    // have arrived.
    w.input->SetInputEnabled(false);
    w.handler->Handle(w.attacker, w.Poison(0.1f));
    w.Step(10);
    EXPECT_TRUE(w.stacks.empty()) << "a disabled input drops it";

    w.input->SetInputEnabled(true);
    w.handler->Handle(w.attacker, w.Poison(0.5f));
    w.Step();
    // The thrower goes while its poison is running. The 40 steps then carry the chain past its 30
    // frames, and it must still end in the ordinary way.
    Engine::Object::Destroy(w.attacker);
    w.Step(40);
    EXPECT_TRUE(w.stacks.empty()) << "a thrower that is gone gets nothing";
    EXPECT_EQ(w.handler->ActiveEffectsCount(), 0);

    // A copy keeps period, value and power-up and remembers no thrower.
    auto dot = std::dynamic_pointer_cast<StackableDot>(w.Poison(1));
    ASSERT_NE(dot, nullptr);
    EXPECT_TRUE(dot->IsTopWrapper());
    EXPECT_EQ(dot->Period(), 1);
    EXPECT_EQ(dot->Value(), 10);
    // This chain was never handed to a handler, so no thrower was given to it.
    EXPECT_EQ(dot->SourceObject(), nullptr);
}

TEST(HitBaseTemporary, EqualsItsOwnKindOnlyAndEndsAtOnceWithoutHitsToCount) {
    GameWorld w;
    ZarnTemporaryBuilder<> hits, timed;
    hits.InitByHitCount(PoisonId, "Poison", 3);
    timed.InitByLifetime(PoisonId, "Poison", 3);
    // Compared both ways round, because each side uses the comparison of its own class.
    EXPECT_FALSE(*hits.Build() == *timed.Build()) << "same id, different kinds";
    EXPECT_FALSE(*timed.Build() == *hits.Build());
    ZarnTemporaryBuilder<> named;
    named.InitByHitCount("Rage", 1);
    // Counts of 1 and 5 are still equal, as the number of hits is no part of the identity.
    EXPECT_TRUE(*named.Build() == *ZarnTemporaryBuilder<>().InitByHitCount("Rage", 5).Build());
    EXPECT_EQ(named.Build()->ToString(), "HitBaseTemporary  name Rage hit 1");

    // No weapon on the bearer: it counts nothing, and a count of 0 is reached at once.
    ZarnTemporaryBuilder<> none;
    none.InitByHitCount("Instant", 0).SetPropertyOnFihished(w.Recorder("instant"));
    w.handler->Handle(none.Build());
    ZarnTemporaryBuilder<> never;
    never.InitByHitCount("Never", 1).SetPropertyOnFihished(w.Recorder("never"));
    w.handler->Handle(never.Build());
    w.Step();
    // "never" is missing here because its property would fire at its end, which does not come. Two
    // more seconds below leave it running.
    EXPECT_EQ(w.journal->Lines(), (Lines{"instant+1", "instant-"}));
    w.Step(120);
    EXPECT_EQ(w.handler->ActiveEffectsCount(), 1);
}

TEST(ActivateOnDeath, FiresOnceWhenTheBearerDies) {
    GameWorld w;
    ZarnTemporaryBuilder<> b;
    // The flag marks the property as free: it is fired and never undone.
    b.InitByLifetime("Martyr", 10).OnDeath(w.Recorder("blast"), true);
    // Activated by hand: a handler would clean the chain at the death before the link could see it.
    auto chain = b.Build();
    w.handler->SetEnabled(false);
    // The last argument is the power-up, which the journal shows as "blast+2".
    chain->Activate(w.victim, w.victim, 2);
    w.Die();
    // The second death must add no line, and neither must the deactivation after it.
    w.Die();
    chain->Deactivate();
    EXPECT_EQ(w.journal->Lines(), (Lines{"blast+2"})) << "once; a free property is not undone";
}

namespace {

constexpr int Uzi = 5;
// Both ids are set up below with the same kind of gun, so a change of weapon alters which weapon
// it is and not how it hits.
constexpr int Hammer = 4;

// A bearer with a gun and two targets out of its reach, all disarmed; the bearer bears effects.
struct Armed {
    WeaponRig rig{1, {{Uzi, Gun(), ""}, {Hammer, Gun(), ""}}};
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    Core::TemporaryEffectHandler* handler = nullptr;

    Armed() {
        rig.Spawn(0, Heroes::Team::TeamOne, 1, Uzi, {0, 0, 0});
        rig.Spawn(0, Heroes::Team::TeamTwo, 2, Uzi, {30, 0, 0});
        rig.Spawn(0, Heroes::Team::TeamTwo, 3, Uzi, {-30, 0, 0});
        // The heroes get ten frames to settle before their weapons are put away.
        rig.Step(10);
        for (int id : {1, 2, 3}) rig.Disarm(0, id);
        // The effect handler is added to the bearer by hand, and the targets get none. The hero
        // object owns it, so the pointer is good as long as the rig's hero is.
        handler = rig.net.On(0, [&] { return rig.Hero(0, 1)->AddComponent<ZarnTemporaryEffectHandler>(); });
    }
    // One frame in which the bearer's current weapon hits each of `targets`.
    void Hit(std::initializer_list<int> targets) {
        // All hits fall within one frame, and the step after them gives the handler the pass in
        // which it acts on them.
        rig.net.On(0, [&] {
            for (int id : targets)
                rig.Weapons(0, 1)->Action()->ApplyDamage(
                    rig.Hero(0, id)->GetComponent<Heroes::DamageHandler>(), 1);
            return 0;
        });
        rig.Step();
    }
    void ChangeWeapon() {
        rig.net.On(0, [&] {
            rig.Weapons(0, 1)->ChangeWeapon(Hammer, 0);
            return 0;
        });
        rig.Step();
    }
    // Each call builds a new chain, so one builder can be handed over twice and the second chain
    // counts from zero.
    void Handle(ZarnTemporaryBuilder<>& b) {
        rig.net.On(0, [&] {
            handler->Handle(b.Build());
            return 0;
        });
        rig.Step();
    }
    int Running() {
        return rig.net.On(0, [&] { return handler->ActiveEffectsCount(); });
    }
};

}  // namespace

TEST(HitBaseTemporary, LastsForItsBearersHitsOfTheWeaponItWasActivatedWith) {
    Armed a;
    ZarnTemporaryBuilder<> b;
    b.InitByHitCount("Rage", 3).SetPropertyOnFihished(std::make_shared<RecordingProperty>(a.journal, "rage"));
    a.Handle(b);
    // Two of the three hits are used up, so the chain goes on. The single hit below is the third.
    a.Hit({2, 3});  // one blast reaching two targets: two hits
    EXPECT_EQ(a.Running(), 1);
    a.Hit({2});
    EXPECT_EQ(a.Running(), 0) << "ended in the pass after the third hit";
    EXPECT_EQ(a.journal->Lines(), (Lines{"rage+1", "rage-"}));

    a.Handle(b);
    a.Hit({2});
    // One hit was counted before the change and four follow it. If those counted as well, five
    // would have passed the limit of three.
    a.ChangeWeapon();
    a.Hit({2, 3});
    a.Hit({2, 3});
    EXPECT_EQ(a.Running(), 1) << "the new weapon's hits are not counted";
}

TEST(ActivateOnAttack, FiresOncePerFrameOfDamageUntilTheWeaponChanges) {
    Armed a;
    ZarnTemporaryBuilder<> b;
    // The 100 s outlast the test, so only the clean-up at the end can finish the chain. The flag
    // marks the property as not free.
    b.InitByLifetime("Frenzy", 100).OnAttack(std::make_shared<RecordingProperty>(a.journal, "heal"), false);
    a.Handle(b);
    a.Hit({2, 3});
    a.Hit({2});
    // Three hits in two frames give two lines, so the property fires by frame and not by target.
    EXPECT_EQ(a.journal->Lines(), (Lines{"heal+1", "heal+1"}));
    a.ChangeWeapon();
    a.Hit({2, 3});
    // Still the two lines from before, since the hits after the change come from another weapon.
    EXPECT_EQ(a.journal->Lines().size(), 2u);
    a.rig.net.On(0, [&] {
        a.handler->Cleans();
        return 0;
    });
    EXPECT_EQ(a.journal->Lines().back(), "heal-") << "a property that is not free is undone at the end";
}

}  // namespace Quornix::Testing
