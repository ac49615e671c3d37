/*
 * Drives applications frame by frame and checks the order of component calls, destruction,
 * coroutines, scene loads, the separation of applications and the stored preferences. Most tests
 * build objects, advance time only through Step, and compare what components noted down with an
 * exact list, so an extra, missing or misplaced call shows. Recorder writes to a Journal kept
 * outside the application, since teardown makes calls too; Waiter keeps its own list of steps
 * reached. The newest application is the current one, which is why static calls such as
 * GameObject::Create need no argument.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Routine.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/storage/Preferences.h"

using namespace Quornix::Engine;

namespace Quornix::Testing {

namespace {

// This is 0.02 s, the unit in which the delays and waits below are counted.
constexpr double Frame = 1.0 / 50.0;  // one fixed step per frame

struct Journal {
    std::vector<std::string> lines;
};

// Notes each life-cycle call under its label, so that several recorders can share one journal and
// their calls still be told apart. Without a journal it notes nothing, which means calls made
// before the pointer is set go unseen.
class Recorder : public Component {
public:
    std::string label = "r";
    Journal* journal = nullptr;
    void Note(const std::string& what) {
        if (journal) journal->lines.push_back(label + "." + what);
    }

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

// Overrides no call, so it can sit among other components to show that it is passed over.
class Host : public Component {};

TEST(EngineLifeCycle, CallsFollowTheEngineOrder) {
    Journal j;  // outlives the application, whose teardown still writes to it
    Application app;
    // The journal is set inside the callback, and Awake is still noted, so activation comes after
    // the callback has finished. Whatever Awake depends on can be set there.
    GameObject* go = GameObject::Build("A", [&](GameObject& o) { o.AddComponent<Recorder>()->journal = &j; });
    EXPECT_EQ(j.lines, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    app.Step(Frame);
    // Start comes once, ahead of the first FixedUpdate, and not when the component is added.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.FixedUpdate",
                                                 "r.Update", "r.LateUpdate"}));
    j.lines.clear();
    go->SetActive(false);
    // The object is inactive for this whole frame, so it adds nothing between OnDisable and
    // OnEnable. Waking brings neither a second Awake nor a second Start.
    app.Step(Frame);
    go->SetActive(true);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"r.OnDisable", "r.OnEnable"}));
    j.lines.clear();
    Object::Destroy(go);
    EXPECT_TRUE(j.lines.empty()) << "destroy is deferred to the end of the frame";
    app.Step(Frame);
    // An object marked for destruction still gets all calls of the frame, and only then is it
    // disabled and destroyed.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"r.FixedUpdate", "r.Update", "r.LateUpdate", "r.OnDisable",
                                                 "r.OnDestroy"}));
}

// Per-frame calls come in the order the components were added, among those that have each call; one
// without a call is passed over, however its neighbours come, go, sleep and wake.
TEST(EngineLifeCycle, FrameCallsKeepTheOrderOfAdditionAmongThoseThatHaveThem) {
    struct UpdateOnly : Component {
        Journal* journal = nullptr;
        // Work to run in the middle of a frame's Update calls, for changing the set of components
        // while it is being walked.
        std::function<void()> during;
        void Update() override {
            journal->lines.push_back("b.Update");
            // The function is taken out before it is called, so it runs in one frame only and may
            // set a new one without losing it.
            if (auto fn = std::exchange(during, nullptr)) fn();
        }
    };
    struct FixedAndLate : Component {
        Journal* journal = nullptr;
        void FixedUpdate() override { journal->lines.push_back("c.FixedUpdate"); }
        void LateUpdate() override { journal->lines.push_back("c.LateUpdate"); }
    };
    Journal j;  // outlives the application, whose teardown still writes to it
    Application app;
    auto recorder = [&](GameObject& o, const char* label) {
        auto* r = o.AddComponent<Recorder>();
        r->label = label;
        r->journal = &j;
    };
    GameObject* a = GameObject::Build("A", [&](GameObject& o) { recorder(o, "a"); });
    UpdateOnly* b = nullptr;
    GameObject::Build("B", [&](GameObject& o) {
        b = o.AddComponent<UpdateOnly>();
        b->journal = &j;
    });
    GameObject::Build("C", [&](GameObject& o) {
        // Host comes first on this object, so the component with calls has a neighbour without
        // any.
        o.AddComponent<Host>();
        o.AddComponent<FixedAndLate>()->journal = &j;
    });
    GameObject* d = GameObject::Build("D", [&](GameObject& o) { recorder(o, "d"); });
    // Every component finishes one kind of call before the next kind begins. Within a kind the
    // order is that of addition: b is missing from the fixed and late calls and c from Update,
    // because they don't have them.
    const std::vector<std::string> everyone = {"a.FixedUpdate", "c.FixedUpdate", "d.FixedUpdate",
                                               "a.Update",      "b.Update",      "d.Update",
                                               "a.LateUpdate",  "c.LateUpdate",  "d.LateUpdate"};
    // This first frame also holds the Start calls, so it is run before the comparison begins.
    app.Step(Frame);
    for (int frame = 0; frame < 2; ++frame) {
        j.lines.clear();
        app.Step(Frame);
        EXPECT_EQ(j.lines, everyone) << "frame " << frame;
    }
    j.lines.clear();
    a->SetActive(false);
    app.Step(Frame);
    a->SetActive(true);
    app.Step(Frame);
    // The first frame runs without a. Its OnEnable is noted at once by SetActive, before the
    // second frame, in which a is back in its old first place and not at the end.
    std::vector<std::string> sleptAndWoke = {"a.OnDisable", "c.FixedUpdate", "d.FixedUpdate", "b.Update",
                                             "d.Update",    "c.LateUpdate",  "d.LateUpdate",  "a.OnEnable"};
    sleptAndWoke.insert(sleptAndWoke.end(), everyone.begin(), everyone.end());
    EXPECT_EQ(j.lines, sleptAndWoke);
    // One added during the frame's calls waits for the next walk; one destroyed at once is not called.
    j.lines.clear();
    // This runs inside b.Update, when a and b have been called and d has not. The awakening of e
    // and the end of d therefore stand between b.Update and the late calls, and d, whose fixed
    // call was already made, gets neither Update nor LateUpdate.
    b->during = [&] {
        GameObject::Build("E", [&](GameObject& o) { recorder(o, "e"); });
        Object::DestroyImmediate(d);
    };
    app.Step(Frame);
    EXPECT_EQ(j.lines,
              (std::vector<std::string>{"a.FixedUpdate", "c.FixedUpdate", "d.FixedUpdate", "a.Update",
                                        "b.Update", "e.Awake", "e.OnEnable", "d.OnDisable", "d.OnDestroy",
                                        "a.LateUpdate", "c.LateUpdate"}))
        << "the new one has not started yet";
    j.lines.clear();
    app.Step(Frame);
    // In the next frame e is started ahead of everyone's fixed calls and then takes its place last
    // in each kind.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"e.Start", "a.FixedUpdate", "c.FixedUpdate", "e.FixedUpdate",
                                                 "a.Update", "b.Update", "e.Update", "a.LateUpdate",
                                                 "c.LateUpdate", "e.LateUpdate"}));
}

TEST(EngineLifeCycle, AwakeWaitsForActivationAndStartForEnable) {
    Journal j;  // outlives the application, whose teardown still writes to it
    Application app;
    GameObject* go = GameObject::Create("A");
    // The object is made inactive before the component is added, so Awake has to wait as well.
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    r->journal = &j;
    r->SetEnabled(false);
    app.Step(Frame);
    EXPECT_TRUE(j.lines.empty());
    go->SetActive(true);
    // Activating the object brings Awake even to a disabled component, but OnEnable needs both the
    // object active and the component enabled.
    EXPECT_EQ(j.lines, std::vector<std::string>{"r.Awake"});
    app.Step(Frame);
    EXPECT_EQ(j.lines, std::vector<std::string>{"r.Awake"}) << "a disabled component gets no Start";
    r->SetEnabled(true);
    app.Step(Frame);
    EXPECT_EQ(j.lines[1], "r.OnEnable");
    EXPECT_EQ(j.lines[2], "r.Start");
}

TEST(EngineLifeCycle, ChildDeactivatesWithParentAndExceptionsStayInTheirCall) {
    Application app;
    app.GetLog().StartCapture();
    struct Thrower : Component {
        int updates = 0;
        void Update() override {
            // Counting comes before the throw, so a count of 2 shows that the exception in the
            // first frame did not stop the call in the second.
            ++updates;
            throw std::runtime_error("boom");
        }
    };
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child");
    child->transform()->SetParent(parent->transform());
    auto* t = child->AddComponent<Thrower>();
    app.Step(Frame);
    app.Step(Frame);
    EXPECT_EQ(t->updates, 2);
    EXPECT_TRUE(app.GetLog().Contains(LogLevel::Error, "Update of 'Child': boom"));
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    // The child's own flag stays set; only the state derived from its parent changes, and that is
    // enough to stop its updates.
    EXPECT_TRUE(child->ActiveSelf());
    app.Step(Frame);
    EXPECT_EQ(t->updates, 2);
}

TEST(EngineDestroy, IsDeferredIdempotentAndEmptiesReferences) {
    Journal j;  // outlives the application, whose teardown still writes to it
    Application app;
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C");
    child->transform()->SetParent(parent->transform());
    // The recorder sits on the child while only the parent is destroyed, so its OnDestroy shows
    // that destruction reaches down the hierarchy.
    auto* rec = child->AddComponent<Recorder>();
    rec->journal = &j;
    Ref<Recorder> ref(rec);
    Ref<GameObject> parentRef(parent);
    Object::Destroy(parent);
    // A second request in the same frame must not lead to a second OnDestroy, which the count of 1
    // below checks.
    Object::Destroy(parent);
    // The reference still holds here, since destruction waits for the end of the frame, and it
    // empties itself once the object is gone.
    EXPECT_TRUE(ref);
    app.Step(Frame);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(parentRef);
    EXPECT_EQ(std::count(j.lines.begin(), j.lines.end(), "r.OnDestroy"), 1);
    EXPECT_EQ(GameObject::Find("C"), nullptr);
}

TEST(EngineDestroy, DelayedAndImmediateForms) {
    Application app;
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    Ref<GameObject> ra(a), rb(b);
    Object::Destroy(a, 0.5);
    Object::DestroyImmediate(b);
    EXPECT_FALSE(rb);
    // The delay of 0.5 s is 25 frames. After 20 the object must still be there; the 6 that follow
    // bring the time to 0.52 s.
    for (int i = 0; i < 20; ++i) app.Step(Frame);  // 0.4 s
    EXPECT_TRUE(ra);
    for (int i = 0; i < 6; ++i) app.Step(Frame);
    EXPECT_FALSE(ra);
}

// Hands its child to another object when it is destroyed, as a pool takes back an item that a dying
// object carries.
class HandsChildOver : public Component {
public:
    Transform* child = nullptr;
    Transform* keeper = nullptr;

protected:
    // Changes the hierarchy while it is being torn down: the child belongs to the dying object
    // when destruction begins and to the keeper when it is freed.
    void OnDestroy() override { child->SetParent(keeper); }
};

TEST(EngineDestroy, AChildMovedAwayByADestructionCallbackLeavesItsNewParentWhenFreed) {
    Application app;
    GameObject* keeper = GameObject::Create("Keeper");
    // One keeper serves both passes, so an entry left behind by the deferred form would also show
    // in the immediate one.
    for (const bool immediate : {false, true}) {
        GameObject* dying = GameObject::Create("Dying");
        GameObject* child = GameObject::Create("Child");
        child->transform()->SetParent(dying->transform());
        auto* handing = dying->AddComponent<HandsChildOver>();
        handing->child = child->transform();
        handing->keeper = keeper->transform();
        Ref<GameObject> childRef(child);
        if (immediate) {
            Object::DestroyImmediate(dying);
        } else {
            Object::Destroy(dying);
            app.Step(Frame);
        }
        EXPECT_FALSE(childRef) << "the child goes with the object it belonged to";
        EXPECT_TRUE(keeper->transform()->Children().empty()) << (immediate ? "immediate" : "deferred");
        int visited = 0;
        // Only the keeper itself may be visited, giving 1. A child that was freed without leaving
        // its new parent would be reached here through a dead pointer.
        keeper->ForEachInHierarchy([&](GameObject&) { ++visited; });
        EXPECT_EQ(visited, 1);
    }
}

// Coroutines that note each stage they reach, so a test can tell from the list how far they came
// and in which frame.
class Waiter : public Component {
public:
    std::vector<std::string> steps;
    Routine Seconds(double s) {
        steps.push_back("begin");
        co_await WaitForSeconds{s};
        steps.push_back("scaled");
    }
    Routine Realtime(double s) {
        // The same wait object is awaited twice, so each await has to measure its time from its
        // own beginning and not from when the object was made.
        WaitForSecondsRealtime wait{s};
        co_await wait;
        steps.push_back("real1");
        co_await wait;
        steps.push_back("real2");
    }
    Routine Inner() {
        steps.push_back("inner-begin");
        co_await NextFrame{};
        steps.push_back("inner-end");
    }
    Routine Outer() {
        steps.push_back("outer-begin");
        co_await Inner();
        steps.push_back("outer-end");
    }
    // Never ends by itself, so it stops only when something outside ends it. It ticks once on
    // starting and once for every frame after that.
    Routine Forever() {
        for (;;) {
            steps.push_back("tick");
            co_await NextFrame{};
        }
    }
};

TEST(EngineRoutines, FirstStepRunsAtOnceAndNestedRoutinesResumeTheirCaller) {
    Application app;
    auto* w = GameObject::Create("W")->AddComponent<Waiter>();
    w->StartCoroutine(w->Outer());
    // StartCoroutine runs to the first real wait. Awaiting Inner is not one, so Inner begins
    // without a frame passing.
    EXPECT_EQ(w->steps, (std::vector<std::string>{"outer-begin", "inner-begin"}));
    app.Step(Frame);
    // When Inner ends, Outer goes on within the same frame, so nesting adds no delay.
    EXPECT_EQ(w->steps, (std::vector<std::string>{"outer-begin", "inner-begin", "inner-end", "outer-end"}));
}

TEST(EngineRoutines, ScaledWaitsStopAtTimeScaleZeroRealtimeWaitsGoOn) {
    Application app;
    auto* w = GameObject::Create("W")->AddComponent<Waiter>();
    // The scale is zero before either wait begins, so scaled time stands still while real time
    // goes on.
    Time::SetTimeScale(0);
    w->StartCoroutine(w->Seconds(0.1));
    w->StartCoroutine(w->Realtime(0.1));
    // The first real wait of 0.1 s ends within these frames, and the second has only just begun.
    for (int i = 0; i < 6; ++i) app.Step(Frame);  // 0.12 s of real time
    EXPECT_EQ(w->steps, (std::vector<std::string>{"begin", "real1"}));
    // Eleven frames make 0.22 s, enough for both real waits, while the scaled one has gained
    // nothing.
    for (int i = 0; i < 5; ++i) app.Step(Frame);
    EXPECT_EQ(w->steps, (std::vector<std::string>{"begin", "real1", "real2"}));
    Time::SetTimeScale(1);
    // The scaled wait still needs its full 0.1 s, and six frames at a scale of 1 give it 0.12 s.
    for (int i = 0; i < 6; ++i) app.Step(Frame);
    EXPECT_EQ(w->steps.back(), "scaled");
}

TEST(EngineRoutines, EndWithDeactivationOrDestructionAndStopByHandle) {
    Application app;
    GameObject* go = GameObject::Create("W");
    auto* w = go->AddComponent<Waiter>();
    w->StartCoroutine(w->Forever());
    app.Step(Frame);
    go->SetActive(false);
    // Waking the object again does not revive the routine: the two steps are the tick at its start
    // and the one from the first frame.
    go->SetActive(true);
    app.Step(Frame);
    EXPECT_EQ(w->steps.size(), 2u) << "deactivation ends the routine for good";

    auto handle = w->StartCoroutine(w->Forever());
    EXPECT_TRUE(handle.Running());
    w->StopCoroutine(handle);
    EXPECT_FALSE(handle.Running());
    app.Step(Frame);
    // The third tick came at the start of the second routine; stopped before the frame, it adds no
    // more.
    EXPECT_EQ(w->steps.size(), 3u);

    GameObject::Create("Inactive")->SetActive(false);
    auto* inactive = GameObject::Find("Inactive");
    EXPECT_EQ(inactive, nullptr) << "Find sees active objects only";
    w->StartCoroutine(w->Forever());
    Object::Destroy(go);
    app.Step(Frame);
    app.Step(Frame);
    // The routine has no end of its own, so a count of zero means that destroying its object ended
    // it.
    EXPECT_EQ(app.Routines().RunningCount(), 0u);
}

TEST(EngineRoutines, UntilWhileAndExceptionsEndOnlyThatRoutine) {
    Application app;
    app.GetLog().StartCapture();
    struct R : Component {
        bool flag = false;
        int after = 0;
        Routine Until() {
            // The condition is asked again in each frame, so a change of the flag between two
            // frames is seen in the next one.
            co_await WaitUntil{[this] { return flag; }};
            ++after;
            co_await WaitWhile{[this] { return flag; }};
            ++after;
        }
        Routine Throws() {
            co_await NextFrame{};
            throw std::runtime_error("routine failed");
        }
    };
    auto* r = GameObject::Create("R")->AddComponent<R>();
    r->StartCoroutine(r->Until());
    // The throwing routine runs beside the waiting one on the same component. The waiting one must
    // still reach both of its stages after the other has failed.
    r->StartCoroutine(r->Throws());
    app.Step(Frame);
    EXPECT_TRUE(app.GetLog().Contains(LogLevel::Error, "routine failed"));
    EXPECT_EQ(r->after, 0);
    r->flag = true;
    app.Step(Frame);
    // The flag is still set when WaitWhile is reached, so the routine stops there and the count is
    // 1, not 2.
    EXPECT_EQ(r->after, 1);
    r->flag = false;
    app.Step(Frame);
    EXPECT_EQ(r->after, 2);
}

// A routine waiting for fixed steps resumes in each one, also after frames too short for any and when
// it is the only routine waiting so among many that wait for frames.
TEST(EngineRoutines, FixedStepWaitsResumeInEachFixedStep) {
    Application app;
    struct R : Component {
        int fixed = 0;
        int frames = 0;
        Routine Fixed() {
            for (;;) {
                co_await WaitForFixedStep{};
                ++fixed;
            }
        }
        Routine Frames() {
            for (;;) {
                co_await NextFrame{};
                ++frames;
            }
        }
    };
    auto* r = GameObject::Create("R")->AddComponent<R>();
    // These wait for frames and are started first, leaving the one that waits for fixed steps as
    // the exception among them.
    for (int i = 0; i < 5; ++i) r->StartCoroutine(r->Frames());
    app.Step(Frame);
    r->StartCoroutine(r->Fixed());
    app.Step(Frame);
    EXPECT_EQ(r->fixed, 1);
    // Only 0.002 s pass, a tenth of a fixed step, so frame waits resume here and the fixed wait
    // does not.
    app.Step(Frame / 10);  // no fixed step in this frame
    EXPECT_EQ(r->fixed, 1);
    app.Step(Frame);
    app.Step(Frame);
    // The routine has seen three whole frames since it began, each with one fixed step; the short
    // one added none.
    EXPECT_EQ(r->fixed, 3);
    EXPECT_EQ(r->frames, 5 * 5);  // five frames, short one included
}

TEST(EngineScenes, KeptObjectsAndTheirRoutinesSurviveALoad) {
    Application app;
    int loadedIndex = -1;
    app.Scenes().Register(0, "Start", [](Scene&) { GameObject::Create("InStart"); });
    app.Scenes().Register(2, "Menu", [](Scene&) { GameObject::Create("InMenu"); });
    // The connection is held in a variable for the rest of the test, so the listener is still
    // there for the second load.
    const Connection loaded =
        app.Scenes().SceneLoaded().Connect([&](Scene& s, LoadSceneMode) { loadedIndex = s.BuildIndex(); });
    app.Scenes().LoadScene("Start");
    EXPECT_EQ(loadedIndex, 0);
    GameObject* ticker = GameObject::Create("Ticker");
    // Marked before the next load, so the ticker and the routine started on it are not dropped
    // with the scene they were made in.
    Object::DontDestroyOnLoad(ticker);
    auto* w = ticker->AddComponent<Waiter>();
    w->StartCoroutine(w->Forever());
    auto op = app.Scenes().LoadSceneAsync(2);
    ASSERT_TRUE(op);
    float lastProgress = 0;
    int frames = 0;
    // The limit of 20 frames turns a load that never finishes into a failed check and not an
    // endless loop.
    while (!op->IsDone() && frames < 20) {
        app.Step(Frame);
        EXPECT_GE(op->Progress(), lastProgress);
        lastProgress = op->Progress();
        ++frames;
    }
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(loadedIndex, 2);
    EXPECT_EQ(GameObject::Find("InStart"), nullptr);
    EXPECT_NE(GameObject::Find("InMenu"), nullptr);
    EXPECT_NE(GameObject::Find("Ticker"), nullptr);
    // One frame must add exactly one tick: none would mean the routine was lost in the load, two
    // that it was running twice.
    std::size_t before = w->steps.size();
    app.Step(Frame);
    EXPECT_EQ(w->steps.size(), before + 1);
    EXPECT_FALSE(app.Scenes().LoadScene("Nowhere"));
    EXPECT_EQ(app.Scenes().LoadSceneAsync("Nowhere"), nullptr);
}

// Starts at zero for each application, so a value written in one would be noticed in another.
struct Counter {
    int value = 0;
};

TEST(EngineApplication, TwoApplicationsKeepSeparateSingletons) {
    Application a;
    Application b;
    {
        Application::Scope s(a);
        // The write goes to whichever application the scope has made current, here a, although b
        // was created later.
        AppStatic<Counter>::Get().value = 7;
        GameObject::Create("OnlyInA");
    }
    {
        Application::Scope s(b);
        EXPECT_EQ(AppStatic<Counter>::Get().value, 0);
        EXPECT_EQ(GameObject::Find("OnlyInA"), nullptr);
    }
    Application::Scope s(a);
    EXPECT_EQ(AppStatic<Counter>::Get().value, 7);
}

TEST(EngineApplication, NoneIsCurrentAfterTheCurrentOneIsDestroyed) {
    {
        Application app;
        EXPECT_EQ(Application::Current(), &app);
    }
    EXPECT_EQ(Application::Current(), nullptr);
}

TEST(EngineApplication, PostedWorkRunsOnTheNextFrameAndNotAfterTeardown) {
    // Held outside the application, so that it can still be used after teardown, when it must
    // refuse work and not reach into a destroyed object.
    std::shared_ptr<AppLink> link;
    int ran = 0;
    {
        Application app;
        link = app.Link();
        // The thread is joined before the count is read, so the zero that follows means that the
        // work waits for a frame, not that the thread was slow.
        std::thread([&] { link->Post([&] { ++ran; }); }).join();
        EXPECT_EQ(ran, 0);
        app.Step(Frame);
        EXPECT_EQ(ran, 1);
    }
    // The refusal is told to the caller by the result, and the function is not kept for later.
    EXPECT_FALSE(link->Post([&] { ++ran; }));
    EXPECT_FALSE(link->Enter().has_value());
}

TEST(EngineApplication, AnotherThreadWritesToTheLogWithoutTheApplicationBecomingCurrent) {
    std::shared_ptr<AppLink> link;
    {
        Application app;
        app.GetLog().StartCapture();
        link = app.Link();
        // Set to the application beforehand, so the null found afterwards can only have been
        // written by the worker.
        Application* currentThere = &app;
        bool written = false;
        std::thread([&] {
            written = link->WriteLog(LogLevel::Warning, "from a worker");
            currentThere = Application::Current();
        }).join();
        EXPECT_TRUE(written);
        EXPECT_EQ(currentThere, nullptr);
        EXPECT_TRUE(app.GetLog().Contains(LogLevel::Warning, "from a worker"));
    }
    EXPECT_FALSE(link->WriteLog(LogLevel::Info, "too late"));
}

TEST(EnginePreferences, SurviveReopeningAndACorruptFileDoesNotCrash) {
    auto folder = std::filesystem::temp_directory_path() / ("quornix-prefs-" + std::to_string(::getpid()));
    // Leftovers of an earlier process with the same id would already hold keys, so the folder is
    // cleared before the first opening.
    std::filesystem::remove_all(folder);
    auto file = folder / "p.sqlite";
    {
        Application app;
        Preferences p(file);
        p.SetString("Language", "Русский");
        p.SetInt("LevelUp", 4);
        p.SetFloat("MusicVolume", -12.5f);
        EXPECT_TRUE(p.Save());
        p.SetInt("Unsaved", 1);
    }
    {
        Application app;
        Preferences p(file);
        EXPECT_EQ(p.GetString("Language"), "Русский");
        EXPECT_EQ(p.GetInt("LevelUp", -1), 4);
        EXPECT_FLOAT_EQ(p.GetFloat("MusicVolume"), -12.5f);
        // The two literals join into LevelUpx, a key that was never stored but begins like one
        // that was, so a match on the beginning alone would fail here.
        EXPECT_EQ(p.GetInt("LevelUp"
                           "x",
                           -1),
                  -1);
        // The key exists but holds an integer; asking for another kind gives the fallback and not
        // a conversion of the 4.
        EXPECT_EQ(p.GetString("LevelUp", "other kind"), "other kind");
        p.DeleteKey("LevelUp");
        p.Save();
    }
    {
        Application app;
        Preferences p(file);
        EXPECT_FALSE(p.HasKey("LevelUp"));
        EXPECT_TRUE(p.HasKey("Language"));
    }
    {
        // SQLite can bring pages back from the write-ahead log beside the database, so both side
        // files go before the main one is overwritten.
        std::filesystem::remove(file.string() + "-wal");
        std::filesystem::remove(file.string() + "-shm");
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << "this is not a database, only garbage bytes ......................................";
    }
    {
        Application app;
        app.GetLog().StartCapture();
        Preferences p(file);
        // The old values can't be read any more, but opening still succeeds: the damaged file is
        // moved aside and a new, empty store takes its place, which the Save below shows to be
        // writable.
        EXPECT_FALSE(p.HasKey("Language"));
        ASSERT_TRUE(p.KeptAside().has_value());
        EXPECT_TRUE(std::filesystem::exists(*p.KeptAside()));
        EXPECT_TRUE(app.GetLog().Contains(LogLevel::Error, "kept aside"));
        p.SetInt("Fresh", 1);
        EXPECT_TRUE(p.Save());
    }
    // One damaged page in an otherwise sound file: reported as damaged, not as a library message.
    {
        Application app;
        Preferences p(file);
        // The 400 values of 100 characters come to 40,000 bytes, which makes the file long enough
        // for the damage below to fall inside it.
        for (int i = 0; i < 400; ++i) p.SetString("Key" + std::to_string(i), std::string(100, 'v'));
        ASSERT_TRUE(p.Save());
    }
    {
        std::filesystem::remove(file.string() + "-wal");
        std::filesystem::remove(file.string() + "-shm");
        // Opened for reading as well as writing, which keeps the content; a plain output stream
        // would have emptied the file.
        std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
        // The offset is 12304, which is 16 bytes into the fourth block of 4096, so the header at
        // the start of the file stays whole and the damage lies deeper.
        io.seekp(4096 * 3 + 16);
        io << std::string(512, '\x7f');
    }
    {
        Application app;
        app.GetLog().StartCapture();
        Preferences p(file);
        EXPECT_TRUE(p.KeptAside().has_value());
        EXPECT_TRUE(app.GetLog().Contains(LogLevel::Error, "kept aside"));
        // This is SQLite's text for a result code without an error; in the log it would mean that
        // the damage was reported from the wrong code.
        EXPECT_FALSE(app.GetLog().Contains(LogLevel::Error, "not an error"));
    }
    std::filesystem::remove_all(folder);
}

}  // namespace

}  // namespace Quornix::Testing
