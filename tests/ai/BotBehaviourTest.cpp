/*
 * Tests how a bot's behaviour model runs its current action. Entering a node starts the action, Do
 * is asked again as time gathers, and the answer or the time limit decides which selector of the
 * node runs. A scripted action supplies the answers and counts the calls, while a recording model
 * notes the selectors, so frames and calls can be compared with exact numbers. Later tests drive
 * real actions directly, without a model. Time moves when a test steps or runs an application, so
 * a selector seen without a step must have run inside Enter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ai/BotActions.h"
#include "ai/BotBehaviourModel.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/navigation/NavMesh.h"

namespace Quornix::Testing {
namespace {

using AI::ActionAbstract;
using AI::BotBehaviourModel;
using AI::ResultCode;

// Answers from a script, one answer per Do; the last one repeats.
class ScriptedAction : public ActionAbstract {
public:
    // The counter belongs to the test and must outlive the action. The list needs at least one
    // answer: with none, size() - 1 wraps round and Do would read past the end.
    ScriptedAction(std::vector<ResultCode> answers, float time, int* calls)
        : answers(std::move(answers)), calls(calls) {
        ImplementationTime = time;
    }
    ResultCode Do() override {
        // The shared counter is also the place in the script: {Continue, Fail} gives Continue,
        // Fail, Fail. A second action given the same counter goes on from that place.
        const auto i = std::min<std::size_t>(static_cast<std::size_t>(*calls), answers.size() - 1);
        ++*calls;
        return resultCode = answers[i];
    }

private:
    std::vector<ResultCode> answers;
    int* calls;
};

// One node whose selectors write down which of them ran.
class RecordingModel : public BotBehaviourModel {
public:
    Engine::Transform* FindFirstTargetPlayerInRadius(float, bool, std::optional<Engine::Vector3>) override {
        return nullptr;
    }
    Engine::Transform* FindClosestTargetPlayer() override { return nullptr; }
    // The selectors are set before Enter because an action without time runs one of them inside
    // that call. Tests that need other selectors fill node themselves and call Enter directly.
    void Run(std::shared_ptr<ActionAbstract> action) {
        node.debugName = "Scripted";
        node.sucessSelector = [this] { ended.push_back("success"); };
        node.continueSelector = [this] { ended.push_back("continue"); };
        node.failSelector = [this] { ended.push_back("fail"); };
        Enter(node, std::move(action));
    }
    BehaviourNode node;
    std::vector<std::string> ended;
};

class BotBehaviour : public ::testing::Test {
protected:
    RecordingModel* Model() { return Engine::GameObject::Create("Actor")->AddComponent<RecordingModel>(); }
    Engine::Application app;
};

TEST_F(BotBehaviour, AnActionEndsThroughTheSelectorOfItsResultAtTheRightFrame) {
    struct Case {
        std::vector<ResultCode> answers;
        float limit;
        double frame;
        const char* selector;
        int frames;  // frames stepped when the selector has run
        int calls;
    };
    // At 1/60 s, Do runs on the 7th frame (more than 0.1 s gathered); an answer other than Continue ends
    // the action one frame after. Frames longer than 0.1 s call Do at every step, the first one included.
    const std::vector<Case> cases{
        {{ResultCode::Success}, 5, 1.0 / 60, "success", 7, 1},
        {{ResultCode::Continue, ResultCode::Fail}, 5, 1.0 / 60, "fail", 14, 2},
        {{ResultCode::Continue}, 1, 1.0 / 60, "continue", 60, 8},
        {{ResultCode::Continue}, 1, 0.25, "continue", 4, 4},
    };
    // In the third case the limit of 1 s falls on frame 60. One Do for seven frames makes 8 calls
    // by then, as a ninth would need 63 frames. At 0.25 s a frame the same limit takes 4 frames
    // with a Do in each.
    for (const auto& c : cases) {
        Engine::Application local;
        int calls = 0;
        auto* model = Model();
        // This step comes before entering and is not part of the counted frames.
        local.Step(c.frame);
        model->Run(std::make_shared<ScriptedAction>(c.answers, c.limit, &calls));
        int frames = 0;
        // The cap keeps a selector that never runs from hanging the test; the size check after the
        // loop then fails.
        while (model->ended.empty() && frames < 200) {
            local.Step(c.frame);
            ++frames;
        }
        ASSERT_EQ(model->ended.size(), 1u) << c.selector;
        EXPECT_EQ(model->ended[0], c.selector);
        EXPECT_EQ(frames, c.frames) << c.selector;
        EXPECT_EQ(calls, c.calls) << c.selector;
    }
}

// A limit of 0 ends the action within Enter: the continue selector runs before any frame, and the
// scripted Success is never asked for. The second action is stopped before its 2 s are up, and the
// frames that follow must bring no selector, not even the one for a reached limit.
TEST_F(BotBehaviour, ANoTimeActionEndsInsideEnteringAndStoppingRunsNoSelector) {
    int calls = 0;
    auto* model = Model();
    model->Run(std::make_shared<ScriptedAction>(std::vector{ResultCode::Success}, 0, &calls));
    EXPECT_EQ(model->ended, std::vector<std::string>{"continue"});
    EXPECT_EQ(calls, 0);

    auto* other = Model();
    other->Run(std::make_shared<ScriptedAction>(std::vector{ResultCode::Continue}, 2, &calls));
    app.Run(10);
    other->StopBehaviour();
    app.Run(200);
    EXPECT_TRUE(other->ended.empty());
}

// Enter is called from within itself here: the outer call starts the instant action, whose
// selector enters the timed node, and only then does the outer call return. It must leave the
// newer node and its routine in place, or StopBehaviour would act on the ended action and the
// timed one would run on to its selector.
TEST_F(BotBehaviour, StoppingAfterAnInstantActionEnteredATimedNodeStopsTheTimedOne) {
    int calls = 0;
    auto* model = Model();
    // CurrentNode is compared with this object's address, so the node has to stay alive while the
    // model runs it.
    RecordingModel::BehaviourNode timed;
    timed.sucessSelector = timed.failSelector =
        timed.continueSelector = [&] { model->ended.push_back("timed"); };
    // The instant action ends inside its entering; its selector enters the timed node from there.
    model->node.sucessSelector = model->node.failSelector = model->node.continueSelector = [&] {
        model->Enter(timed, std::make_shared<ScriptedAction>(std::vector{ResultCode::Continue}, 1, &calls));
    };
    model->Enter(model->node, std::make_shared<ScriptedAction>(std::vector{ResultCode::Success}, 0, &calls));
    ASSERT_EQ(model->CurrentNode(), &timed);
    app.Run(10);
    model->StopBehaviour();
    app.Run(120);
    EXPECT_TRUE(model->ended.empty()) << "the timed node's routine was stopped, so its end never came";
}

TEST_F(BotBehaviour, ASelectorMayEnterItsOwnNodeAgainWhileTheOldActionEnds) {
    int calls = 0;
    auto* model = Model();
    int entries = 0;
    model->node.continueSelector = nullptr;
    // Runs at each end and replaces the node's action while the old one is still ending. Entries 1
    // and 2 start a new action and entry 3 does not, so three actions run in all.
    std::function<void()> again = [&] {
        if (++entries < 3)
            model->Enter(model->node,
                         std::make_shared<ScriptedAction>(std::vector{ResultCode::Continue}, 0.2f, &calls));
    };
    model->node.sucessSelector = model->node.failSelector = model->node.continueSelector = again;
    model->Enter(model->node,
                 std::make_shared<ScriptedAction>(std::vector{ResultCode::Continue}, 0.2f, &calls));
    app.Run(60);
    EXPECT_EQ(entries, 3);
}

TEST_F(BotBehaviour, AKeptActionComesBackBlankOnlyOnceNothingHoldsIt) {
    auto* model = Model();
    // Raw pointers, because a shared one kept here would count as a holder and no action could
    // come back.
    std::vector<const AI::ActionWait*> handed;
    int entries = 0;
    std::function<void()> again = [&] {
        // The first entry comes from the test and the next four from selectors. The fifth returns
        // before asking for an action, so handed holds four pointers while entries ends at 5.
        if (++entries > 4) return;
        auto wait = model->FreshAction<AI::ActionWait>();
        EXPECT_EQ(wait->ImplementationTime, 0) << "entry " << entries << " got a used action";
        EXPECT_EQ(wait->resultCode, ResultCode::Continue);
        handed.push_back(wait.get());
        wait->SetStateSettings(model->transform(), 0.3f);
        model->Enter(model->node, std::move(wait));
        // Marks the action: a blank one shows no trace of it.
        model->node.implementationAction->resultCode = ResultCode::Fail;
    };
    model->node.sucessSelector = model->node.failSelector = model->node.continueSelector = again;
    again();
    app.Run(120);
    ASSERT_EQ(entries, 5);
    // The ending wait is still held while its selector asks for the next: two actions take turns.
    EXPECT_NE(handed[0], handed[1]);
    EXPECT_EQ(handed[2], handed[0]);
    EXPECT_EQ(handed[3], handed[1]);
}

TEST_F(BotBehaviour, AKeptActionReplacedWhileRunningEndsWithoutASelector) {
    auto* model = Model();
    model->node.sucessSelector = model->node.failSelector =
        model->node.continueSelector = [model] { model->ended.push_back("continue"); };
    auto first = model->FreshAction<AI::ActionWait>();
    first->SetStateSettings(model->transform(), 0.5f);
    model->Enter(model->node, std::move(first));
    app.Run(10);
    auto second = model->FreshAction<AI::ActionWait>();
    second->SetStateSettings(model->transform(), 2);
    model->Enter(model->node, std::move(second));
    // These frames cover the moment when the first wait of 0.5 s would have ended. The 90 after
    // them reach the end of the second wait of 2 s, so one selector call is due in total.
    app.Run(60);
    EXPECT_TRUE(model->ended.empty()) << "the first wait's end is no longer the model's";
    app.Run(90);
    EXPECT_EQ(model->ended, std::vector<std::string>{"continue"});
}

TEST_F(BotBehaviour, AWaitOfOneAndAHalfSecondsTurnsOneWayOnly) {
    ASSERT_NEAR(Engine::Time::FixedDeltaTime(), 0.02, 1e-9);
    auto* actor = Engine::GameObject::Create("Actor");
    AI::ActionWait wait;
    wait.SetStateSettings(actor->transform(), 1.5f);
    float yaw = 0;
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(wait.Do(), ResultCode::Continue);
        const float now = Engine::Quat::ToEuler(actor->transform()->Rotation()).y;
        // The small margin allows for rounding in the conversion to Euler angles; a real turn back
        // would exceed it.
        EXPECT_GE(now + 1e-4f, yaw) << "turned back at Do " << i + 1;
        yaw = now;
    }
    // The bound is half of the 1.5 s wait, so the counter must still be in the first half after 15
    // calls.
    EXPECT_LT(wait.WaitCounter(), 0.75f);
}

TEST_F(BotBehaviour, RandomPointsLieInTheSquareRingAroundThePoint) {
    const Engine::Vector3 centre{3, 1, -2};
    bool sides[2][2] = {};
    for (int i = 0; i < 400; ++i) {
        // Each axis keeps between half the radius and the full radius, here 3.5 to 7. As both axes
        // must hold at once, the points fall into four corner squares: an offset of 5 along x and
        // 0 along z does not qualify.
        const auto p = BotBehaviourModel::FindRandomPointInRadius(7, centre);
        const float dx = p.x - centre.x, dz = p.z - centre.z;
        EXPECT_GE(std::fabs(dx), 3.5f);
        EXPECT_LE(std::fabs(dx), 7.0f);
        EXPECT_GE(std::fabs(dz), 3.5f);
        EXPECT_LE(std::fabs(dz), 7.0f);
        EXPECT_EQ(p.y, centre.y);
        sides[dx > 0][dz > 0] = true;
    }
    EXPECT_TRUE(sides[0][0] && sides[0][1] && sides[1][0] && sides[1][1]);
}

// A flat 40 x 40 floor of navigation mesh.
void Floor() {
    Engine::NavMeshBuildSource floor;
    floor.vertices = {{-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20}};
    // With this order of corners the first edge crossed with the second points up, along +y, for
    // both triangles; the reverse order would turn the floor over.
    floor.triangles = {0, 2, 1, 0, 3, 2};
    // A failed ASSERT returns from this function only, so the calling test goes on and has to
    // check the mesh itself, as it does through IsOnNavMesh.
    ASSERT_TRUE(Engine::NavMesh::Build({floor}));
}

TEST_F(BotBehaviour, GoingToATargetStopsAtATenthForNoStoppingDistanceAndGivesTheSpeedBack) {
    Floor();
    auto* actor = Engine::GameObject::Create("Actor");
    auto* agent = actor->AddComponent<Engine::NavMeshAgent>();
    app.Step(1.0 / 60);
    ASSERT_TRUE(agent->IsOnNavMesh());
    auto* target = Engine::GameObject::Create("Target");
    target->transform()->SetPosition(actor->transform()->Position() + Engine::Vector3{0, 0, 0.05f});
    // Read before SetStateSettings doubles it, so the last check compares with the untouched
    // value.
    const float speed = agent->speed;
    AI::ActionGoToTarget go;
    // The stopping distance of 0 is replaced by 0.1. The target stands 0.05 away, already inside
    // that, so the first Do succeeds and gives the speed back in the same call.
    go.SetStateSettings(target->transform(), 0, agent, 1, 2);
    EXPECT_FLOAT_EQ(agent->stoppingDistance, 0.1f);
    EXPECT_FLOAT_EQ(agent->speed, speed * 2);
    EXPECT_EQ(go.Do(), ResultCode::Success);
    EXPECT_FLOAT_EQ(agent->speed, speed);
}

TEST_F(BotBehaviour, HoldingATargetOffTheMeshKeepsTryingAndStillFailsOutOfItsRadius) {
    auto* actor = Engine::GameObject::Create("Actor");
    auto* agent = actor->AddComponent<Engine::NavMeshAgent>();
    auto* target = Engine::GameObject::Create("Target");
    target->transform()->SetPosition({2, 0, 0});
    ASSERT_FALSE(agent->IsOnNavMesh());
    AI::ActionDestroyTarget hold;
    // No floor is built here, so distance alone decides: with a radius of 4, a target at 2 gives
    // Continue and one at 5 gives Fail.
    hold.SetStateSettings(actor->transform(), target->transform(), 4, agent, 1);
    EXPECT_EQ(hold.Do(), ResultCode::Continue) << "within its radius it keeps facing the target";
    target->transform()->SetPosition({5, 0, 0});
    EXPECT_EQ(hold.Do(), ResultCode::Fail);
    Engine::Object::Destroy(target);
    app.Step(1.0 / 60);
    EXPECT_EQ(hold.Do(), ResultCode::Fail) << "a target gone";
}

}  // namespace
}  // namespace Quornix::Testing
