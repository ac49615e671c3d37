/*
 * Checks how an animator steps clips through game time, sends their events to components on the
 * same object, follows triggers and logs the calls made on it. Each test makes an Application
 * first, then a rig whose object has an animator and a listening component, and steps the
 * application by fixed frame lengths so that event times can be worked out by hand. Events come
 * back through the listener's record, in the order received. Some tests also give the listener a
 * callback that changes or destroys the animator while an event is still being sent.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/rendering/Animator.h"

using namespace Quornix::Engine;

namespace Quornix::Testing {

namespace {

struct Heard {
    std::string name;
    double at;
    std::any argument;
};

// Stands for the weapon code that listens for attack events.
class Listener : public Component {
public:
    std::vector<Heard> heard;
    std::function<void(std::string_view)> onHeard;
    bool OnMessage(std::string_view name, const std::any& argument) override {
        // Recorded before the callback runs, so an event stays on record even when the callback
        // leaves the state. SinceStart is the application's clock, not the time within the clip.
        heard.push_back({std::string(name), Time::SinceStart(), argument});
        if (onHeard) onHeard(name);
        return true;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& h : heard) out.push_back(h.name);
        return out;
    }
};

// Plain pointers that own nothing. Every test declares its Application before the rig, and the
// pointers must not be followed once the object is destroyed.
struct Rig {
    GameObject* object = nullptr;
    Animator* animator = nullptr;
    Listener* listener = nullptr;
};

Rig MakeRig() {
    Rig rig;
    // The components are set up inside the build callback, so the states and the transition are in
    // place by the time Build returns.
    rig.object = GameObject::Build("Hero", [&](GameObject& o) {
        rig.animator = o.AddComponent<Animator>();
        rig.listener = o.AddComponent<Listener>();
        // Added first, which makes it the state the animator starts in. Its event sits at time 0,
        // so entering the state is enough to fire it.
        rig.animator->AddState("Idle", AnimationClip(0.5, true, {{0, "Step", {}}}));
        // The last argument names the state that follows when this non-looping clip ends.
        rig.animator->AddState("Attack", AnimationClip(1.0, false, {{0.3, "Hit", 7}, {0.9, "AttackEnd", {}}}),
                               "Idle");
        // The first name is the trigger, the second the target state. No source state is given
        // here, unlike the "Jump" transition added in a later test.
        rig.animator->AddTriggerTransition("Attack", "Attack");
    });
    return rig;
}

TEST(Animator, EventsFireAtTheirClipTimesAndReachTheObjectsComponents) {
    Application app;
    Rig rig = MakeRig();
    rig.animator->Play("Attack");
    // 12 frames of 0.1 s reach 1.2 s: past the end of the attack at 1.0, but short of the second
    // idle loop at 1.5.
    app.Run(12, 0.1);
    ASSERT_GE(rig.listener->heard.size(), 3u);
    EXPECT_EQ(rig.listener->heard[0].name, "Hit");
    EXPECT_NEAR(rig.listener->heard[0].at, 0.3, 1e-9);
    EXPECT_EQ(std::any_cast<int>(rig.listener->heard[0].argument), 7);
    EXPECT_EQ(rig.listener->heard[1].name, "AttackEnd");
    EXPECT_NEAR(rig.listener->heard[1].at, 0.9, 1e-9);
    // The attack ends at 1.0 s and moves on to the looping idle state, whose event at 0 starts each loop.
    EXPECT_EQ(rig.animator->CurrentStateName(), "Idle");
    EXPECT_EQ(rig.listener->heard[2].name, "Step");
    EXPECT_EQ(rig.animator->FiredEvents().Count("Hit"), 1);
}

TEST(Animator, LoopingEventsCountTheSameAtEveryFrameRate) {
    // A new Application for each frame length starts the clock at 0 again, which the stepping loop
    // depends on. Its small tolerance keeps rounding in the summed time from adding one frame too
    // many.
    for (double dt : {1.0 / 60, 1.0 / 30, 0.1, 0.25}) {
        Application app;
        Rig rig = MakeRig();
        rig.animator->AddState("Run", AnimationClip(0.5, true, {{0.1, "FootL", {}}, {0.4, "FootR", {}}}));
        rig.animator->Play("Run");
        while (Time::SinceStart() < 2.0 - 1e-6) app.Step(dt);
        // 2.0 s of a 0.5 s clip is four loops, so FootL falls at 0.1, 0.6, 1.1 and 1.6. At 0.25 s
        // a frame, no frame ends exactly on an event, so events must fire when they are passed.
        EXPECT_EQ(rig.animator->FiredEvents().Count("FootL"), 4) << "dt " << dt;
        EXPECT_EQ(rig.animator->FiredEvents().Count("FootR"), 4) << "dt " << dt;
        // Normalized time keeps counting whole loops and does not wrap back to 0: 2.0 / 0.5 = 4.
        EXPECT_NEAR(rig.animator->GetCurrentAnimatorStateInfo().normalizedTime, 4.0, 1e-6) << "dt " << dt;
    }
}

TEST(Animator, SpeedScalesPlaybackAndADisabledAnimatorStands) {
    Application app;
    Rig rig = MakeRig();
    rig.animator->speed = 2;
    rig.animator->Play("Attack");
    app.Run(2, 0.1);
    EXPECT_EQ(rig.listener->Names(), std::vector<std::string>{"Hit"}) << "0.2 s at double speed passes 0.3";
    rig.animator->SetEnabled(false);
    // Ten more frames at double speed would add 2.0 s of clip time, enough to fire AttackEnd and
    // leave the state if the animator still ran.
    app.Run(10, 0.1);
    EXPECT_EQ(rig.listener->Names(), std::vector<std::string>{"Hit"});
    EXPECT_EQ(rig.animator->CurrentStateName(), "Attack");
}

TEST(Animator, ATriggerIsConsumedByItsTransitionOtherwiseItWaits) {
    Application app;
    Rig rig = MakeRig();
    rig.animator->AddTriggerTransition("Jump", "Attack", "Idle");
    app.Step(0.1);
    EXPECT_EQ(rig.animator->CurrentStateName(), "Idle") << "the first state is the default";

    rig.animator->SetTrigger("Attack");
    EXPECT_TRUE(rig.animator->GetBool("Attack"));
    // Setting a trigger only raises the flag; the transition is taken, and the flag cleared,
    // during the next step.
    app.Step(0.1);
    EXPECT_EQ(rig.animator->CurrentStateName(), "Attack");
    EXPECT_FALSE(rig.animator->GetBool("Attack")) << "consumed";

    // "Jump" only leads out of Idle: while attacking it stays set until reset.
    rig.animator->SetTrigger("Jump");
    app.Step(0.1);
    EXPECT_EQ(rig.animator->CurrentStateName(), "Attack");
    EXPECT_TRUE(rig.animator->GetBool("Jump"));
    rig.animator->ResetTrigger("Jump");
    EXPECT_FALSE(rig.animator->GetBool("Jump"));
    EXPECT_TRUE(rig.animator->Calls().Contains("SetTrigger Attack"));
    EXPECT_TRUE(rig.animator->Calls().Contains("ResetTrigger Jump"));
}

TEST(Animator, ParametersKeepTheirKindAndUnknownOnesReadEmpty) {
    Application app;
    app.GetLog().StartCapture();
    Rig rig = MakeRig();
    Animator& a = *rig.animator;
    a.SetFloat("Speed", 0.5f);
    a.SetInteger("Combo", 3);
    a.SetBool("Grounded", true);
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 0.5f);
    EXPECT_EQ(a.GetInteger("Combo"), 3);
    EXPECT_TRUE(a.GetBool("Grounded"));
    EXPECT_EQ(a.GetFloat("Nothing"), 0.0f);
    EXPECT_EQ(a.GetInteger("Speed"), 0) << "a float is not read as an int";
    EXPECT_FALSE(a.HasParameter("Nothing"));
    // The reads since SetBool have left no entry, so the log holds only calls that change
    // something.
    EXPECT_EQ(a.Calls().Last(), "SetBool Grounded true");

    a.Play("Attack");
    // An unknown state leaves the current one playing and logs a warning.
    a.Play("NoSuchState");
    EXPECT_EQ(a.CurrentStateName(), "Attack");
    EXPECT_TRUE(app.GetLog().Contains(LogLevel::Warning, "no state 'NoSuchState'"));
}

TEST(Animator, AReceiverMayReplaceTheStateOrDestroyTheObjectMidEvent) {
    Application app;
    Rig rig = MakeRig();
    rig.animator->AddState("Combo", AnimationClip(0.2, false, {{0.05, "A", {}}, {0.1, "B", {}}}));
    rig.listener->onHeard = [&](std::string_view name) {
        if (name == "A") rig.animator->Play("Attack");
    };
    rig.animator->Play("Combo");
    // One frame of 0.15 s passes both A at 0.05 and B at 0.1, so the state changes while B is
    // still due in the same frame.
    app.Step(0.15);
    EXPECT_EQ(rig.listener->Names(), std::vector<std::string>{"A"})
        << "B belonged to the state that was left";
    EXPECT_EQ(rig.animator->CurrentStateName(), "Attack");

    // Replaces the first callback, so the next event of any name destroys the object. Afterwards
    // the test looks it up by name and leaves the rig's pointers alone.
    rig.listener->onHeard = [&](std::string_view) { Object::DestroyImmediate(rig.object); };
    app.Run(3, 0.1);  // "Hit" destroys the object while the animator is sending it
    EXPECT_EQ(GameObject::Find("Hero"), nullptr);
}

TEST(Animator, AStateReplacedMidEventStillSendsTheRestOfTheClipThatPlays) {
    Application app;
    Rig rig = MakeRig();
    rig.animator->AddState("Combo", AnimationClip(0.2, false, {{0.05, "A", {}}, {0.1, "B", {}}}));
    rig.listener->onHeard = [&](std::string_view name) {
        // Adding a state under an existing name replaces it. C at 0.07 lies between A and B, so it
        // would be heard if the new clip took over in the middle of the frame.
        if (name == "A") rig.animator->AddState("Combo", AnimationClip(0.2, false, {{0.07, "C", {}}}));
    };
    rig.animator->Play("Combo");
    app.Step(0.15);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(rig.listener->Names(), (std::vector<std::string>{"A", "B"}));
}

// A name set as another kind takes that kind; the log shows each call as it was made, states known or not.
TEST(Animator, ParametersReadBackAfterWritesAndTheLogShowsEveryCall) {
    Application app;
    app.GetLog().StartCapture();
    Rig rig = MakeRig();
    Animator& a = *rig.animator;
    for (float v : {0.25f, -1.5f, 0.0f}) {
        a.SetFloat("forwardAxis", v);
        EXPECT_EQ(a.GetFloat("forwardAxis"), v);
    }
    a.SetBool("run", true);
    a.SetBool("run", false);
    EXPECT_FALSE(a.GetBool("run"));
    // A parameter has one kind at a time: after this write the float reads 0, and the later
    // SetFloat makes the integer read 0 in turn.
    a.SetInteger("forwardAxis", 7);
    EXPECT_EQ(a.GetFloat("forwardAxis"), 0.0f) << "now an int";
    EXPECT_EQ(a.GetInteger("forwardAxis"), 7);
    a.SetFloat("forwardAxis", 2.5f);
    EXPECT_EQ(a.GetFloat("forwardAxis"), 2.5f);
    EXPECT_EQ(a.GetInteger("forwardAxis"), 0);
    a.Play("Attack");
    a.Play("Nowhere");
    a.CrossFade("Idle", 0.125f);
    std::string name = "tem";
    name += "p";  // a name made at run time, not a literal
    a.SetFloat(name, 1);
    // Overwriting the caller's string shows that the parameter keeps its own copy of the name.
    name = "gone";
    EXPECT_EQ(a.GetFloat("temp"), 1.0f);
    for (const char* entry :
         {"SetFloat forwardAxis 0.25", "SetFloat forwardAxis -1.5", "SetFloat forwardAxis 0",
          "SetBool run true", "SetBool run false", "SetInteger forwardAxis 7", "SetFloat forwardAxis 2.5",
          "Play Attack", "Play Nowhere", "CrossFade Idle 0.125"})
        EXPECT_EQ(a.Calls().Count(entry), 1) << entry;
    EXPECT_EQ(a.Calls().Last(), "SetFloat temp 1");
}

// The call log keeps its last entries once full, the oldest written over, for every kind of call.
TEST(Animator, TheCallLogKeepsTheNewestEntriesOnceFull) {
    Application app;
    Rig rig = MakeRig();
    Animator& a = *rig.animator;
    // Three calls more than the log holds, so entries 0, 1 and 2 are written over and 3 is the
    // oldest one left.
    const int total = static_cast<int>(CallLog::Limit) + 3;
    for (int i = 0; i < total; ++i) a.SetInteger("Combo", i);
    EXPECT_FALSE(a.Calls().Contains("SetInteger Combo 2")) << "the oldest are gone";
    EXPECT_TRUE(a.Calls().Contains("SetInteger Combo 3"));
    EXPECT_EQ(a.Calls().Last(), "SetInteger Combo " + std::to_string(total - 1));
    a.SetFloat("Speed", 1234567.0f);
    // Floats are logged with six significant digits, so 1234567 becomes 1.23457e+06.
    EXPECT_EQ(a.Calls().Last(), "SetFloat Speed 1.23457e+06");
    a.SetTrigger("Attack");
    a.SetTrigger("Attack");
    EXPECT_EQ(a.Calls().Count("SetTrigger Attack"), 2);
    EXPECT_EQ(a.Calls().Last(), "SetTrigger Attack");
    // One reset clears a trigger that was set twice: it is a flag, not a count, though the log has
    // both calls.
    a.ResetTrigger("Attack");
    EXPECT_FALSE(a.GetBool("Attack"));
    EXPECT_EQ(a.Calls().Last(), "ResetTrigger Attack");
}

}  // namespace

}  // namespace Quornix::Testing
