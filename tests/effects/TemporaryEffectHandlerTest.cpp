/*
 * Runs effect chains through a handler frame by frame and reads the results from a journal. Handle
 * queues a chain, the pass in the next app step starts it, and later passes tick it until its
 * lifetime is exceeded. Recorder properties write a plus entry with the power when applied and a
 * minus entry when undone, so the order and times of the entries show what the handler did.
 * Further tests cover removal, refusal, calls made from inside a pass, ownership and teardown.
 */
#include <gtest/gtest.h>

#include "effects/core/TemporaryBuilder.h"
#include "tests/effects/EffectFakes.h"

using namespace Quornix;
using namespace Quornix::Effects::Core;
using Lines = std::vector<std::string>;

namespace Quornix::Testing {

namespace {

const EffectGuid BurnId = EffectGuid::FromHalves(0xB0B, 0x1);

// Lifetime `lifetime`, a tick link, then an on-activate and an on-finish link on top.
std::shared_ptr<ITemporary> DotChain(EffectWorld& w, float lifetime, float period, float value,
                                     float powerUp) {
    // Each Set call wraps what is there, so the order of the calls is the nesting order, and an
    // ending undoes the links as tick, start, end.
    TemporaryBuilder<> b;
    b.InitByLifetime(BurnId, "Burn", lifetime)
        .SetDot(period, value, powerUp, w.Recorder("tick"))
        .SetPropertyOnActivate(w.Recorder("start"))
        .SetPropertyOnFihished(w.Recorder("end"));
    return b.Build();
}

// The name serves both as the kind and as the journal label. The recorder sits on the finish link,
// so entries appear when the chain ends or is removed, not when it starts.
std::shared_ptr<ITemporary> Marked(EffectWorld& w, const std::string& name, float lifetime) {
    TemporaryBuilder<> b;
    b.InitByLifetime(name, lifetime).SetPropertyOnFihished(w.Recorder(name));
    return b.Build();
}

}  // namespace

TEST(EffectHandlerPass, DotTicksAtItsPeriodsAndEndsAtItsLifetime) {
    struct Case {
        const char* what;
        float lifetime, period, value, powerUp;
        double frame;
        std::vector<double> ticks;
        Lines tickLines;
        double end;
    };
    // Both clocks must go past their limit, not just reach it. In the first case the period clock
    // stands at 1.0 after four frames and fires at 1.25. It restarts from zero, so the next tick
    // comes at 2.5 and a third would need 3.75, after the end at 3.25. With period 0.3 the clock
    // fires at 0.5 and the extra 0.2 is lost. The third case shows that the closing frame, here
    // 1.25, can still tick.
    const Case cases[] = {
        {"period 1 in lifetime 3, 0.25 s frames: two ticks, not three",
         3,
         1,
         10,
         1.5f,
         0.25,
         {1.25, 2.5},
         {"tick+10", "tick+15"},
         3.25},
        {"values grow by the power-up",
         5,
         1,
         10,
         1.5f,
         0.25,
         {1.25, 2.5, 3.75, 5.0},
         {"tick+10", "tick+15", "tick+22.5", "tick+33.75"},
         5.25},
        {"a period shorter than a frame ticks each frame",
         1,
         0.1f,
         2,
         1,
         0.25,
         {0.25, 0.5, 0.75, 1.0, 1.25},
         {"tick+2", "tick+2", "tick+2", "tick+2", "tick+2"},
         1.25},
        {"the overshoot is dropped",
         2,
         0.3f,
         1,
         1,
         0.25,
         {0.5, 1.0, 1.5, 2.0},
         {"tick+1", "tick+1", "tick+1", "tick+1"},
         2.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EffectWorld w;
        w.handler->Handle(DotChain(w, c.lifetime, c.period, c.value, c.powerUp));
        // The frame count times the frame length gives the end time: 13 frames of 0.25 make the
        // 3.25 of the first case.
        int frames = w.StepUntil(c.frame, [&] { return w.handler->ActiveEffectsCount() == 0; });
        ASSERT_GT(frames, 0);
        EXPECT_DOUBLE_EQ(frames * c.frame, c.end);
        // Comparing the whole list also proves that the end fired exactly once.
        EXPECT_EQ(w.journal->TimesOf("end+1"), std::vector<double>{c.end});
        EXPECT_EQ(w.journal->TimesOf("start+1"), std::vector<double>{c.frame}) << "fires in the first update";
        // The prefix "tick+" leaves out the "tick-" that the ending writes.
        Lines ticks;
        for (const auto& line : w.journal->Lines())
            if (line.rfind("tick+", 0) == 0) ticks.push_back(line);
        EXPECT_EQ(ticks, c.tickLines);
        std::vector<double> all;
        for (const auto& e : w.journal->entries)
            if (e.what.rfind("tick+", 0) == 0) all.push_back(e.time);
        // The sizes must match before the loop indexes both lists.
        ASSERT_EQ(all.size(), c.ticks.size());
        for (std::size_t i = 0; i < all.size(); ++i) EXPECT_NEAR(all[i], c.ticks[i], 1e-6);
    }
}

TEST(EffectHandlerPass, EndingFiresOnFinishFirstThenUndoesFromTheInsideOut) {
    EffectWorld w;
    w.handler->Handle(DotChain(w, 0, 1, 1, 1));
    w.app.Step(0.25);
    // The period of 1 has not passed after 0.25, so there is no "tick+". The undo still writes
    // "tick-", so a property must cope with being deactivated without ever having been applied.
    EXPECT_EQ(w.journal->Lines(), (Lines{"start+1", "end+1", "tick-", "start-", "end-"}))
        << "a lifetime of 0 fires its start and its end in the first pass";
    EXPECT_EQ(w.handler->ActiveEffectsCount(), 0);
}

TEST(EffectHandlerPass, AFrameOfZeroAdvancesNothingAndEndsNothing) {
    EffectWorld w;
    w.handler->Handle(DotChain(w, 0, 0, 1, 1));
    // Even with lifetime and period 0 nothing is due, since an elapsed time of 0 does not exceed
    // 0. The start link waits for no clock and fires.
    w.app.Step(0);
    EXPECT_EQ(w.journal->Lines(), Lines{"start+1"});
    EXPECT_EQ(w.handler->ActiveEffectsCount(), 1);
    w.app.Step(0.25);
    EXPECT_EQ(w.handler->ActiveEffectsCount(), 0);
}

TEST(EffectHandlerQueries, QueuedChainsAreSeenButNotCounted) {
    EffectWorld w;
    TemporaryBuilder<> b;
    b.InitByLifetime(BurnId, "Burn", 10).SetPropertyOnActivate(w.Recorder("start"));
    // A separate clone serves as the search key. Queries match by kind, here the id, and not by
    // object.
    auto template_ = b.Build();
    w.handler->Handle(b.Build());
    EXPECT_TRUE(w.handler->ContainsInEffects(*template_));
    EXPECT_EQ(w.handler->CountInEffects(*template_), 0);
    EXPECT_EQ(w.handler->ActiveEffectsCount(), 0);
    w.app.Step(0.25);
    w.handler->Handle(b.Build());
    EXPECT_EQ(w.handler->CountInEffects(*template_), 1) << "the second clone still waits";
    EXPECT_EQ(w.handler->ActiveEffectsCount(), 1);
    w.app.Step(0.25);
    EXPECT_EQ(w.handler->CountInEffects(*template_), 2);
    EXPECT_EQ(w.handler->ActiveEffectsCount(), 2);
    // A bare effect works as a key too; this id belongs to no chain in the handler.
    EXPECT_FALSE(w.handler->ContainsInEffects(TemporaryBase(EffectGuid::FromHalves(9, 9))));
}

TEST(EffectHandlerQueries, RemoveTakesTheFirstEqualRunningChainAndTheFirstQueuedOne) {
    EffectWorld w;
    TemporaryBuilder<> b;
    b.InitByLifetime(BurnId, "Burn", 10).SetPropertyOnFihished(w.Recorder("end"));
    auto template_ = b.Build();
    // Both are equal in kind, so only the pointer tells which of them a removal took.
    auto older = b.Build();
    auto newer = b.Build();
    w.handler->Handle(older);
    w.app.Step(0.25);
    w.handler->Handle(newer);
    w.app.Step(0.25);
    ASSERT_EQ(w.handler->CountInEffects(*template_), 2);

    // Removing a chain ends it: the finish link fires first and the undo follows, as at a natural
    // end.
    w.handler->Remove(*template_);
    EXPECT_EQ(w.journal->Lines(), (Lines{"end+1", "end-"})) << "only the removed chain is deactivated";
    ASSERT_EQ(w.handler->CurrentlyEffects().size(), 1u);
    EXPECT_EQ(w.handler->CurrentlyEffects()[0], newer) << "the first one in arrival order went";

    auto queued = b.Build();
    w.handler->Handle(queued);
    // One call takes a chain from each list, the running one and the queued one. The queued chain
    // fires its end although it never started, which is why this call adds two pairs to the
    // journal.
    w.handler->Remove(*template_);
    EXPECT_EQ(w.handler->ActiveEffectsCount(), 0);
    EXPECT_FALSE(w.handler->ContainsInEffects(*template_)) << "one running and one queued chain went";
    EXPECT_EQ(w.journal->Lines(), (Lines{"end+1", "end-", "end+1", "end-", "end+1", "end-"}));
}

TEST(EffectHandlerQueries, CleansEndsRunningChainsInOrderAndKeepsQueuedOnes) {
    EffectWorld w;
    w.handler->Handle(Marked(w, "first", 10));
    w.handler->Handle(Marked(w, "second", 10));
    w.app.Step(0.25);
    // Handed over after the step, so it sits in the queue while Cleans goes through the running
    // chains.
    w.handler->Handle(Marked(w, "queued", 10));
    w.handler->Cleans();
    EXPECT_EQ(w.journal->Lines(), (Lines{"first+1", "first-", "second+1", "second-"}));
    EXPECT_EQ(w.handler->ActiveEffectsCount(), 0);
    w.app.Step(0.25);
    EXPECT_EQ(w.handler->ActiveEffectsCount(), 1) << "the queued chain starts in the next pass";
}

TEST(EffectHandlerRegistration, RefusedWhileResistingOrDead) {
    struct Case {
        bool resist, dead, accepted;
    };
    for (const Case c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false},
                         Case{true, true, false}}) {
        SCOPED_TRACE(testing::Message() << "resist " << c.resist << " dead " << c.dead);
        EffectWorld w;
        w.handler->Handle(DotChain(w, 0.5f, 0.1f, 1, 1));  // already running before the gate closes
        w.app.Step(0.25);
        w.journal->Clear();
        // The gate is asked when a chain is handed over, so the flags are set before the late
        // chain arrives. They do not stop the passes of a chain that already runs.
        w.handler->SetResisteAllEffects(c.resist);
        w.handler->SetIsDead(c.dead);
        TemporaryBuilder<> b;
        // Lifetime 0 lets an accepted chain show both its start and its end in one pass.
        b.InitByLifetime("Late", 0)
            .SetPropertyOnActivate(w.Recorder("late"))
            .SetPropertyOnFihished(w.Recorder("lateEnd"));
        w.handler->Handle(b.Build());
        // Four frames are enough: the running chain with lifetime 0.5 ends at 0.75, and an
        // accepted late chain needs a single pass.
        w.app.Run(4, 0.25);
        const auto lines = w.journal->Lines();
        const bool lateFired = std::find(lines.begin(), lines.end(), "late+1") != lines.end();
        const bool lateEnded = std::find(lines.begin(), lines.end(), "lateEnd+1") != lines.end();
        EXPECT_EQ(lateFired, c.accepted);
        EXPECT_EQ(lateEnded, c.accepted);
        EXPECT_EQ(w.journal->TimesOf("end+1").size(), 1u) << "the running chain ran on to its end";
    }
}

TEST(EffectHandlerRegistration, AChainOnAnObjectWithoutHandlerNeverFires) {
    EffectWorld w;
    GameObject* rock = GameObject::Create("Rock");
    auto chain = DotChain(w, 0, 0, 1, 1);
    // Links fire from a handler's passes and not from Activate itself, so on a target without a
    // handler nothing drives the chain. With a lifetime of 0 it would have started and ended in
    // its first pass had it been registered.
    chain->Activate(w.hero, rock, 1);
    w.app.Run(8, 0.25);
    EXPECT_TRUE(w.journal->entries.empty());
    EXPECT_EQ(w.handler->ActiveEffectsCount(), 0);
}

TEST(EffectHandlerLifecycle, ADisabledHandlerRunsNoPass) {
    EffectWorld w;
    w.handler->Handle(DotChain(w, 1, 0.1f, 1, 1));
    // The chain was accepted before this and waits untouched while no pass runs.
    w.handler->SetEnabled(false);
    w.app.Run(8, 0.25);
    EXPECT_TRUE(w.journal->entries.empty());
    w.handler->SetEnabled(true);
    // Two seconds of passes cover the lifetime of 1, which ends after 1.25.
    w.app.Run(8, 0.25);
    EXPECT_EQ(w.journal->TimesOf("end+1").size(), 1u);
}

TEST(EffectHandlerLifecycle, DestroyingTheHandlerEndsItsChains) {
    EffectWorld w;
    w.handler->Handle(Marked(w, "burn", 100));
    w.app.Step(0.25);
    // The lifetime of 100 is nowhere near its end, so both journal entries come from the handler
    // going away.
    Engine::Object::Destroy(w.hero);
    w.app.Step(0.25);
    EXPECT_EQ(w.journal->Lines(), (Lines{"burn+1", "burn-"}));
}

TEST(EffectHandlerOwnership, AChainLivesWhileTheHandlerOrTheCallerHoldsIt) {
    EffectWorld w;
    // The weak pointer watches without keeping the chain alive, and the block below drops the
    // caller's reference.
    std::weak_ptr<ITemporary> watched;
    {
        auto chain = Marked(w, "held", 1);
        watched = chain;
        w.handler->Handle(chain);
    }
    w.app.Step(0.25);
    EXPECT_FALSE(watched.expired()) << "the handler holds it";
    // Together with the frame above this makes 1.25 s, the first frame past the lifetime of 1, in
    // which the handler lets go.
    w.app.Run(4, 0.25);
    EXPECT_TRUE(watched.expired()) << "dropped once it ended";

    auto kept = Marked(w, "kept", 0);
    w.handler->Handle(kept);
    w.app.Step(0.25);
    EXPECT_EQ(w.handler->ActiveEffectsCount(), 0);
    EXPECT_TRUE(kept->IsFinished()) << "the caller's copy outlives its registration";
}

TEST(EffectHandlerOwnership, ANestedChainFiredByALinkIsHeldByBothAndOutlivesTheOuterChain) {
    EffectWorld w;
    TemporaryBuilder<> inner;
    inner.InitByLifetime("Inner", 1).SetPropertyOnFihished(w.Recorder("inner"));
    TemporaryBuilder<> outer;
    // A chain can itself serve as the property of a link. Firing the link activates the inner
    // chain on the same target, whose handler queues it.
    outer.InitByLifetime("Outer", 0).SetPropertyOnActivate(inner.Build());
    std::weak_ptr<ITemporary> outerWatch;
    {
        auto chain = outer.Build();
        outerWatch = chain;
        w.handler->Handle(chain);
    }
    // The outer chain starts the inner one and ends in the same pass; ending it deactivates its property,
    // the inner chain, which fires its on-finish link once here and once more at its own end.
    w.app.Step(0.25);
    // The handler has dropped the outer chain, and the inner one does not hold it either.
    EXPECT_TRUE(outerWatch.expired());
    EXPECT_EQ(w.journal->Lines(), (Lines{"inner+1", "inner-"}));
    w.app.Step(0.25);
    EXPECT_EQ(w.handler->ActiveEffectsCount(), 1) << "the handler still runs the inner chain";
    // The inner chain had its first pass just above and ends in its fifth, well within these six
    // frames.
    w.app.Run(6, 0.25);
    EXPECT_EQ(w.handler->ActiveEffectsCount(), 0);
    EXPECT_EQ(w.journal->Lines(), (Lines{"inner+1", "inner-", "inner+1", "inner-"}));
}

// The period of 0.1 is shorter than the frame, so the tick fires in the first pass and Cleans runs
// while the handler is still inside it. The ticking chain and the one not yet updated end there
// too, and the rest of the pass must not update or end them again.
TEST(EffectHandlerReentrancy, ATickThatCleansTheBearerEndsEveryChainOnce) {
    EffectWorld w;
    TemporaryBuilder<> lethal;
    lethal.InitByLifetime("Lethal", 10)
        .SetDot(0.1f, 1, 1, std::make_shared<ActionProperty>([](GameObject* target) {
                    target->GetComponent<TemporaryEffectHandler>()->Cleans();
                }))
        .SetPropertyOnFihished(w.Recorder("lethal"));
    w.handler->Handle(Marked(w, "before", 10));
    w.handler->Handle(lethal.Build());
    w.handler->Handle(Marked(w, "after", 10));
    w.app.Step(0.25);
    EXPECT_EQ(w.journal->Lines(), (Lines{"before+1", "before-", "lethal+1", "lethal-", "after+1", "after-"}));
    EXPECT_EQ(w.handler->ActiveEffectsCount(), 0);
    w.app.Run(4, 0.25);
    // Three chains with one pair of entries each make six; four more frames add none.
    EXPECT_EQ(w.journal->entries.size(), 6u);
}

TEST(EffectHandlerReentrancy, RemovingFromInsideAPassSkipsTheRemovedChain) {
    EffectWorld w;
    TemporaryBuilder<> thrown;
    thrown.InitByLifetime("Thrown", 10).SetPropertyOnActivate(w.Recorder("thrown"));
    auto thrownTemplate = thrown.Build();
    TemporaryBuilder<> thrower;
    thrower.InitByLifetime("Thrower", 10)
        .SetPropertyOnActivate(std::make_shared<ActionProperty>([&](GameObject* t) {
            t->GetComponent<TemporaryEffectHandler>()->Handle(thrown.Build());
            t->GetComponent<TemporaryEffectHandler>()->Remove(*thrownTemplate);  // nothing running yet
        }));
    // The order of arrival matters: the thrower is updated first, while the copy handed over after
    // it is running but has not had its turn.
    w.handler->Handle(thrower.Build());
    w.handler->Handle(thrown.Build());
    w.app.Step(0.25);
    // The thrower's start removed the running copy before its turn to update, and the copy it had just
    // queued; neither fired.
    EXPECT_EQ(w.journal->Lines(), (Lines{"thrown-", "thrown-"}));
    EXPECT_EQ(w.handler->ActiveEffectsCount(), 1);
    EXPECT_FALSE(w.handler->ContainsInEffects(*thrownTemplate));
    // Earlier removals do not bar the kind. A fresh copy starts as usual beside the thrower, whose
    // own start fires once and so removes nothing more.
    w.handler->Handle(thrown.Build());
    w.app.Step(0.25);
    EXPECT_EQ(w.handler->ActiveEffectsCount(), 2);
    EXPECT_EQ(w.journal->Lines(), (Lines{"thrown-", "thrown-", "thrown+1"}));
}

TEST(EffectHandlerReentrancy, EffectsThrownOnTheBearerDuringAPassStartInTheNextOne) {
    EffectWorld w;
    TemporaryBuilder<> thrown;
    thrown.InitByLifetime("Thrown", 10).SetPropertyOnActivate(w.Recorder("thrown"));
    TemporaryBuilder<> thrower;
    thrower.InitByLifetime("Thrower", 10)
        .SetPropertyOnActivate(std::make_shared<ActionProperty>(
            [&](GameObject* t) { t->GetComponent<TemporaryEffectHandler>()->Handle(thrown.Build()); }));
    // The Handle call inside the thrower's start lands in the queue, so the new chain does not
    // join the pass under way.
    w.handler->Handle(thrower.Build());
    w.app.Step(0.25);
    EXPECT_TRUE(w.journal->entries.empty());
    EXPECT_EQ(w.handler->ActiveEffectsCount(), 1);
    EXPECT_TRUE(w.handler->ContainsInEffects(*thrown.Build()));
    w.app.Step(0.25);
    EXPECT_EQ(w.journal->Lines(), Lines{"thrown+1"});
    EXPECT_EQ(w.handler->ActiveEffectsCount(), 2);
}

TEST(EffectHandlerLifecycle, TearingDownTheApplicationWithRunningChainsTouchesNothingGone) {
    // The journal, the vector and the caller's chain are declared outside the block because they
    // are used after the world is gone. The action below writes to targetSeen by reference, so the
    // vector must outlive it.
    auto journal = std::make_shared<Journal>();
    std::vector<bool> targetSeen;
    std::shared_ptr<ITemporary> keptByCaller;
    {
        EffectWorld w;
        // Swapped in before any recorder is made, so that entries written during teardown can
        // still be read afterwards.
        w.journal = journal;
        GameObject* other = GameObject::Build("Other", [](GameObject& o) { o.AddComponent<Mover>(); });
        TemporaryBuilder<> b;
        b.InitByLifetime("Long", 100)
            .SetDot(0.1f, 1, 1, w.Recorder("tick"))
            .SetPropertyOnFihished(w.Recorder("end"));
        w.handler->Handle(w.hero, b.Build());
        TemporaryBuilder<> onRock;
        onRock.InitByLifetime("Long", 100)
            .SetPropertyOnFihished(
                std::make_shared<ActionProperty>([&](GameObject* t) { targetSeen.push_back(t != nullptr); }));
        keptByCaller = onRock.Build();
        keptByCaller->Activate(w.hero, other, 1);  // no handler there: never ended by the library
        w.app.Run(4, 0.25);
    }
    EXPECT_EQ(journal->TimesOf("end+1").size(), 1u)
        << "the handler ended its chain as the application went down";
    Engine::Application later;  // the engine leaves a stale current application behind a destroyed one
    // Deactivating fires the finish link, which passes on the remembered target. The single false
    // below means that the action ran once and received null.
    keptByCaller->Deactivate();
    EXPECT_EQ(targetSeen, std::vector<bool>{false})
        << "the remembered target is gone and is handed on as none";
}

TEST(EffectHandlerReentrancy, AnEndThatRemovesAnotherChainWhileCleaningSkipsNoChain) {
    EffectWorld w;
    auto victim = Marked(w, "victim", 10);
    TemporaryBuilder<> remover;
    remover.InitByLifetime("Remover", 10)
        .SetPropertyOnFihished(std::make_shared<ActionProperty>(
            [&](GameObject* t) { t->GetComponent<TemporaryEffectHandler>()->Remove(*victim); }));
    // The remover comes first, so its end takes out the fourth chain while Cleans is still under
    // way. The second and third must still end once each, and the victim must not end again when
    // its turn would have come. The remover itself writes no entry.
    w.handler->Handle(remover.Build());
    w.handler->Handle(Marked(w, "second", 10));
    w.handler->Handle(Marked(w, "third", 10));
    w.handler->Handle(victim);
    w.app.Step(0.25);
    w.handler->Cleans();
    EXPECT_EQ(w.journal->Lines(), (Lines{"victim+1", "victim-", "second+1", "second-", "third+1", "third-"}));
    EXPECT_EQ(w.handler->ActiveEffectsCount(), 0);
    EXPECT_TRUE(w.handler->CurrentlyEffects().empty());
}

}  // namespace Quornix::Testing
