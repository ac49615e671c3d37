/*
 * Pins down how a hero's resolver replaces one action with another. Add only queues a newcomer,
 * and only when its priority is strictly above the current one's; the change itself happens in a
 * step. There, a current action with newcomers waiting is disabled, then updated, and once
 * finished gives way to the highest of them while the rest are dropped. Scripted actions write the
 * calls they get to a shared journal, so the tests compare exact call order. Frames matter too: a
 * newcomer is enabled in one step and gets its first update in the next.
 */
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>
#include <vector>

#include "battle/LevelModeControllerAbstract.h"
#include "effects/actions/BlackBox.h"
#include "effects/actions/DeathAction.h"
#include "effects/actions/FearAction.h"
#include "effects/actions/TemporaryAction.h"
#include "effects/core/TemporaryBuilder.h"
#include "effects/core/TemporaryEffectHandler.h"
#include "tests/effects/EffectFakes.h"

using namespace Quornix;
using namespace Quornix::Effects;
using namespace Quornix::Effects::ActionResolver;
using Lines = std::vector<std::string>;

namespace Quornix::Testing {

namespace {

constexpr double Frame = 1.0 / 60;

// Notes "<name> enable/disable/update"; finishes when told to, or at once when stopped if `yields`.
class ScriptedAction final : public ConflictableAction {
public:
    ScriptedAction(std::shared_ptr<Journal> journal, std::string name, int priority, bool yields = true)
        : ConflictableAction(priority), journal(std::move(journal)), name(std::move(name)), yields(yields) {}
    // Public so that a test can end the action at a moment of its choosing, whatever `yields`
    // says.
    bool finished = false;

    bool IsFinished() const override { return finished; }
    void Enable(Engine::GameObject&) override { journal->Note(name + " enable"); }
    // With `yields` false the request to stop is noted but not obeyed, which keeps the action
    // current until the test sets `finished`.
    void Disable() override {
        journal->Note(name + " disable");
        if (yields) finished = true;
    }
    void Update() override { journal->Note(name + " update"); }
    // The copy writes to the same journal under the same name but starts unfinished, even if this
    // action has ended.
    std::shared_ptr<ConflictableAction> Clone() const override {
        return std::make_shared<ScriptedAction>(journal, name, Priority(), yields);
    }

private:
    std::shared_ptr<Journal> journal;
    std::string name;
    bool yields;
};

// The order of the members matters: the scope needs the application, the hero is created inside
// that scope, and the resolver is added to the hero.
struct ResolverWorld {
    Engine::Application app;
    Engine::Application::Scope scope{app};
    Engine::GameObject* hero = Engine::GameObject::Create("Hero");
    BlackBox* box = hero->AddComponent<BlackBox>();
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();

    std::shared_ptr<ScriptedAction> Action(const std::string& name, int priority, bool yields = true) {
        return std::make_shared<ScriptedAction>(journal, name, priority, yields);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) app.Step(Frame);
    }
};

}  // namespace

TEST(ActionResolver, NewcomerMustOutrankTheCurrentActionOnly) {
    ResolverWorld w;
    EXPECT_EQ(w.box->Currently(), ConflictableAction::NULL_ACTION()) << "idle at creation";
    // The lowest possible int, so an idle hero accepts a newcomer of any higher priority.
    EXPECT_EQ(w.box->Currently()->Priority(), INT_MIN);
    EXPECT_FALSE(w.box->Add(nullptr));

    auto dance = w.Action("dance", 900);
    EXPECT_TRUE(w.box->Add(dance));
    // The waiting ones are not compared: a lower newcomer still waits beside a higher one.
    EXPECT_TRUE(w.box->Add(w.Action("low", 100)));
    EXPECT_TRUE(w.box->HaveNewActions());
    // Nothing has been stepped yet, so the dance is still waiting here and the newcomer of 100 was
    // compared with the idle action, not with it.
    EXPECT_EQ(w.box->GetHigthPriorityAction(), dance);
    w.Step();
    EXPECT_EQ(w.box->Currently(), dance) << "an idle hero takes the newcomer at the next step";
    EXPECT_FALSE(w.box->HaveNewActions()) << "the others are dropped";
    EXPECT_EQ(w.box->GetHigthPriorityAction(), nullptr);

    struct Case {
        int priority;
        bool queued;
    };
    // Measured against the current 900: 899 is lower and 900 only equal, so both are refused,
    // while 901 gets in.
    for (const Case c : {Case{899, false}, Case{900, false}, Case{901, true}}) {
        EXPECT_EQ(w.box->Add(w.Action("next", c.priority)), c.queued) << c.priority;
        // Empties the queue without touching the current action, so each case starts from the same
        // state.
        w.box->ClearOtherActions();
    }
}

TEST(ActionResolver, WaitingNewcomersStopTheCurrentAndTheHighestLastAddedWins) {
    ResolverWorld w;
    auto stubborn = w.Action("stubborn", 500, false);
    w.box->Add(stubborn);
    w.Step();
    // Drops the line written when the stubborn action was enabled, leaving only what the newcomers
    // cause.
    w.journal->Clear();

    // All four outrank 500 and are queued. The two at 3000 tie, and the one added later must win,
    // so "second" beats "high".
    w.box->Add(w.Action("first", 1000));
    w.box->Add(w.Action("high", 3000));
    w.box->Add(w.Action("second", 3000));
    w.box->Add(w.Action("mid", 1101));
    w.Step(2);
    // The current action is asked to stop every frame while newcomers wait, and keeps running.
    EXPECT_EQ(w.journal->Lines(),
              (Lines{"stubborn disable", "stubborn update", "stubborn disable", "stubborn update"}));
    w.journal->Clear();
    stubborn->finished = true;
    // The finish is looked at after the update, so the old action still gets both calls in its
    // last step. Its successor is enabled in that same step but not updated until the next one.
    w.Step();
    EXPECT_EQ(w.journal->Lines(), (Lines{"stubborn disable", "stubborn update", "second enable"}));
    EXPECT_FALSE(w.box->HaveNewActions());
    w.journal->Clear();
    w.Step();
    EXPECT_EQ(w.journal->Lines(), (Lines{"second update"})) << "nothing waits, nothing is stopped";
}

TEST(ActionResolver, FearEndsAtOnceWhenOutrankedAndTheHighestNewcomerTakesOver) {
    ResolverWorld w;
    w.box->Add(std::make_shared<FearAction>(5));
    // One step to make the fear current and one to update it, so it is already running when the
    // newcomers arrive.
    w.Step(2);
    ASSERT_EQ(w.box->Currently()->Priority(), FearAction::PRIORITY);
    w.box->Add(w.Action("imposed", 1101));
    w.box->Add(w.Action("ulta", 3000));
    // A single step is enough to stop the fear, end it and enable the successor. The journal also
    // shows that "imposed" was dropped without ever being enabled.
    w.Step();
    EXPECT_EQ(w.box->Currently()->Priority(), 3000);
    EXPECT_EQ(w.journal->Lines(), (Lines{"ulta enable"}));
}

TEST(ActionResolver, ALongFearStillEndsAtOnceWhenOutranked) {
    // Past 2^24 s a float no longer holds the extra second of the stop; the fear must end all the same.
    for (const float seconds : {3.0e7f, 1.0e9f, std::numeric_limits<float>::max()}) {
        // At 3.0e7 neighbouring floats are 2 apart and at 1.0e9 they are 64 apart, so adding 1
        // gives back the same number; at the largest float it changes nothing either.
        ResolverWorld w;
        w.box->Add(std::make_shared<FearAction>(seconds));
        w.Step(2);
        ASSERT_EQ(w.box->Currently()->Priority(), FearAction::PRIORITY) << seconds;
        w.box->Add(w.Action("death", INT_MAX));
        w.Step();
        EXPECT_EQ(w.box->Currently()->Priority(), INT_MAX) << seconds;
    }
}

TEST(ActionResolver, TimedFearFinishesAfterItsTimeAndTheHeroIsIdleAgain) {
    ResolverWorld w;
    auto fear = std::make_shared<FearAction>(0.5f);
    w.box->Add(fear);
    w.Step();
    ASSERT_EQ(w.box->Currently(), fear);
    // 29 updates of 1/60 s: 0.483 s, still afraid; the 31st passes 0.5 s.
    w.Step(29);
    EXPECT_EQ(w.box->Currently(), fear);
    // The 30th update lands on 0.5 s, where rounding could decide either way, so the check waits
    // for the 31st, at about 0.517 s.
    w.Step(2);
    EXPECT_EQ(w.box->Currently(), ConflictableAction::NULL_ACTION());
    EXPECT_TRUE(w.box->Add(std::make_shared<FearAction>(1))) << "fear may come again";
}

// Comparisons with NaN are false, so a timer that only asked whether the passed time had reached
// the duration would never end. Infinity is treated as broken too, unlike the largest finite
// float, which is a real if very long time.
TEST(ActionResolver, TimedActionsOfNoDurationOrABrokenOneEndAtTheirFirstUpdate) {
    for (const float seconds :
         {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        ResolverWorld w;
        w.box->Add(std::make_shared<FearAction>(seconds));
        // Even such an action becomes current for one step; the next one, with its first update,
        // ends it.
        w.Step();
        EXPECT_EQ(w.box->Currently()->Priority(), FearAction::PRIORITY) << seconds;
        w.Step();
        EXPECT_EQ(w.box->Currently(), ConflictableAction::NULL_ACTION()) << seconds;
    }
}

// Death holds the highest int, and a newcomer must be strictly higher, so nothing can be queued
// after it, not even a second death.
TEST(ActionResolver, NothingFollowsADeath) {
    ResolverWorld w;
    w.box->Add(std::make_shared<DeathAction>(Heroes::HeroGlobalData{}, 5));
    w.Step();
    EXPECT_EQ(w.box->Currently()->Priority(), INT_MAX);
    EXPECT_FALSE(w.box->Add(std::make_shared<DeathAction>(Heroes::HeroGlobalData{}, 5)));
    EXPECT_FALSE(w.box->Add(w.Action("anything", INT_MAX - 1)));
    // Clearing everything must not end the death either; the 60 frames after it give a delayed
    // finish a full second to show.
    w.box->ClearAllActions();
    w.Step(60);
    EXPECT_EQ(w.box->Currently()->Priority(), INT_MAX) << "a death is never stopped or finished";
}

TEST(ActionResolver, RoundEndStopsTheCurrentActionAndDropsTheWaitingOnes) {
    ResolverWorld w;
    auto* mode = Engine::GameObject::Create("Mode")->AddComponent<Battle::LevelModeControllerAbstract>();
    // The resolver subscribes when enabled, so a mode made after the hero needs a fresh enable.
    w.box->SetEnabled(false);
    w.box->SetEnabled(true);
    auto stubborn = w.Action("stubborn", 1200, false);
    w.box->Add(stubborn);
    w.Step();
    w.box->Add(w.Action("queued", 2000));
    // The stubborn action is asked to stop here and refuses, so it is still current when the round
    // ends.
    w.Step();
    ASSERT_EQ(w.box->Currently(), stubborn);
    w.journal->Clear();
    w.box->Add(w.Action("late", 2000));
    // Acts at once, with no step in between: the journal gets one disable and no update.
    mode->EndRound(1);
    EXPECT_FALSE(w.box->HaveNewActions());
    EXPECT_EQ(w.journal->Lines(), (Lines{"stubborn disable"}));
    EXPECT_EQ(w.box->Currently(), stubborn) << "the current action stays current";

    w.box->SetEnabled(false);
    // Cleared after the resolver is switched off, so anything noted by the switching itself is not
    // mistaken for a reaction to the round end.
    w.journal->Clear();
    mode->EndRound(1);
    EXPECT_TRUE(w.journal->Lines().empty()) << "a disabled resolver no longer listens";
}

TEST(ActionResolver, ClonesAreUnboundCopiesAndTheIdleActionIsShared) {
    ResolverWorld w;
    auto null = ConflictableAction::NULL_ACTION();
    // The idle action returns itself as its clone, so comparing pointers is enough to tell that a
    // hero is idle.
    EXPECT_EQ(null->Clone(), null);
    EXPECT_TRUE(null->IsFinished());
    const FearAction fear(2.5f);
    auto copy = std::dynamic_pointer_cast<FearAction>(fear.Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Duration(), 2.5f);
    EXPECT_EQ(copy->PassedTime(), 0);
    const DeathAction death(Heroes::HeroGlobalData{Heroes::Team::TeamTwo, 7, 2, 3}, 44);
    auto deathCopy = std::dynamic_pointer_cast<DeathAction>(death.Clone());
    ASSERT_NE(deathCopy, nullptr);
    EXPECT_EQ(deathCopy->Source(), death.Source());
    EXPECT_EQ(deathCopy->WeaponId(), 44);
}

TEST(ActionResolver, TemporaryActionRunsWhileTheHeroHoldsItsEffectAndStoppingRemovesIt) {
    ResolverWorld w;
    auto* handler = w.hero->AddComponent<Core::TemporaryEffectHandler>();
    Core::TemporaryBuilder<> b;
    b.InitByLifetime("curse", 1)
        .SetPropertyOnFihished(std::make_shared<RecordingProperty>(w.journal, "curse"));
    auto imposed = std::make_shared<TemporaryAction>(b.Build(), 1100, false);
    w.box->Add(imposed);
    w.Step();
    EXPECT_EQ(w.box->Currently(), imposed);
    // The effect is looked up with a freshly built one, so the match does not depend on it being
    // the same object.
    EXPECT_TRUE(handler->ContainsInEffects(*b.Build())) << "a clone went to the hero's handler";
    // Half a second, within the effect's lifetime of 1, so it is still held and the action goes
    // on.
    w.Step(30);
    EXPECT_EQ(w.box->Currently(), imposed);
    // Outranked: the effect is removed and the action is finished at the next step.
    w.box->Add(w.Action("ulta", 3000));
    w.Step();
    EXPECT_EQ(w.journal->Lines(), (Lines{"curse+1", "curse-", "ulta enable"}))
        << "the removal ends the effect (its finish link fires, then its property is undone)";
    EXPECT_EQ(handler->ActiveEffectsCount(), 0);

    // Refused by a resisting hero: finished at the next step.
    ResolverWorld r;
    auto* resisting = r.hero->AddComponent<Core::TemporaryEffectHandler>();
    resisting->SetResisteAllEffects(true);
    r.box->Add(std::make_shared<TemporaryAction>(b.Build(), 1100, false));
    // The first step makes the action current and its effect is refused; the second finds it
    // finished and leaves the hero idle.
    r.Step(2);
    EXPECT_EQ(r.box->Currently(), ConflictableAction::NULL_ACTION());
}

}  // namespace Quornix::Testing
