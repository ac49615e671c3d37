/*
 * Exercises the object pool from taking an object to its return, by hand or by timeout, and checks
 * the active and sleeping queues of each template. PoolScene registers templates and then builds
 * the pool, which makes its prewarmed objects during that build. After that the tests use the
 * pool's static functions, which reach the pool of the current Application. Time passes only
 * through Run, with frames of 0.02 s, so frame counts turn directly into seconds.
 */
#include <gtest/gtest.h>

#include "foundation/pools/LocalObjectPool.h"
#include "foundation/pools/PoolReturner.h"
#include "foundation/pools/ScaleByTimeAndReturnToPool.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/rendering/Material.h"
#include "platform/engine/rendering/MeshRenderer.h"

namespace Quornix::Testing {
using namespace Quornix::Engine;
using Foundation::LocalObjectPool;

// Holds an application with templates and one pool. The order in the constructor matters: the log
// capture starts first so that later errors are kept, and the templates are registered before the
// pool, which needs them for prewarming.
struct PoolScene {
    Application app;
    // Counts objects built from the three plain templates, not the two under "Effects/". A reused
    // object leaves it unchanged, which is how the tests tell reuse from a new build.
    int made = 0;
    PoolScene(std::vector<LocalObjectPool::Configured> configured = {}) {
        app.GetLog().StartCapture();
        for (const char* path : {"ParticleSystems/Spark", "ParticleSystems/Smoke", "Decals/Blood"})
            app.GetResources().RegisterTemplate(path, [this](GameObject&) { ++made; });
        app.GetResources().RegisterTemplate(
            "Effects/Returner", [](GameObject& go) { go.AddComponent<Foundation::PoolReturner>(); });
        app.GetResources().RegisterTemplate("Effects/Grow", [](GameObject& go) {
            auto* r = go.AddComponent<MeshRenderer>();
            r->SetSharedMaterial(std::make_shared<Material>());
            // With a life of 1 s, the elapsed seconds and the expected scale are the same number
            // in the growth test.
            go.AddComponent<Foundation::ScaleByTimeAndReturnToPool>()->maxLifeTime = 1;
        });
        GameObject::Build("Pool", [&](GameObject& go) {
            go.AddComponent<LocalObjectPool>()->PoolableTemplates = configured;
        });
    }
    // The template must already be known to the pool: FindTemplate gives null for other names, and
    // the result is used unchecked here and in Sleeping.
    std::size_t Active(std::string_view name) {
        return LocalObjectPool::FindTemplate(name)->ActiveObjects.size();
    }
    std::size_t Sleeping(std::string_view name) {
        return LocalObjectPool::FindTemplate(name)->SleepingObjects.size();
    }
};

TEST(LocalObjectPoolTest, PrewarmsConfiguredTemplatesAndReusesReturnedObjects) {
    // The entry holds the template name, its time to live and the number to prewarm. Three objects
    // exist before the first request, so the request must not raise the count.
    PoolScene s({{"ParticleSystems/Spark", 0, 3}});
    EXPECT_EQ(s.made, 3);
    GameObject* a =
        LocalObjectPool::GetObjectFromPool("ParticleSystems/Spark", {1, 2, 3}, Quat::Identity(), -1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(s.made, 3);
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_EQ(a->Name(), "ParticleSystems/Spark");
    EXPECT_EQ(a->transform()->Position(), Vector3(1, 2, 3));
}

// A name that was not configured gets a template entry on first use, and its returned object goes
// to sleep there. The second request must therefore give the same pointer and leave made at 1.
TEST(LocalObjectPoolTest, AnUnknownNameMakesOneObjectThatIsReusedAfterItsReturn) {
    PoolScene s;
    GameObject* a = LocalObjectPool::GetObjectFromPool("Decals/Blood");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(s.made, 1);
    LocalObjectPool::PushBackObject(a);
    EXPECT_FALSE(a->ActiveSelf());
    GameObject* b = LocalObjectPool::GetObjectFromPool("Decals/Blood");
    EXPECT_EQ(a, b);
    EXPECT_EQ(s.made, 1);
}

TEST(LocalObjectPoolTest, AMissingTemplateGivesNoneAndAnError) {
    PoolScene s;
    EXPECT_EQ(LocalObjectPool::GetObjectFromPool("ParticleSystems/Nothing"), nullptr);
    EXPECT_TRUE(s.app.GetLog().Contains(LogLevel::Error, "ParticleSystems/Nothing"));
}

// Expiry looks only at the head of the active queue and stops if that object is not due. At 3 s, b
// is past its 2 s but stands behind a, due at 10 s; at 3 + 7.2 = 10.2 s both go. A short time
// taken after a long one is thus only a lower bound.
TEST(LocalObjectPoolTest, ReturnTimesAreCheckedAtTheHeadOfEachQueue) {
    PoolScene s({{"ParticleSystems/Spark", 0, 0}});
    GameObject* a = LocalObjectPool::GetObjectFromPool("ParticleSystems/Spark", {}, Quat::Identity(), 10);
    GameObject* b = LocalObjectPool::GetObjectFromPool("ParticleSystems/Spark", {}, Quat::Identity(), 2);
    s.app.Run(150, 0.02);  // 3 s
    EXPECT_TRUE(b->ActiveSelf()) << "waits behind the first, which expires later";
    s.app.Run(360, 0.02);  // past 10 s
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_FALSE(b->ActiveSelf());
    EXPECT_EQ(s.Sleeping("ParticleSystems/Spark"), 2u);
}

TEST(LocalObjectPoolTest, ReturnTimesRunOnTheMonotonicClockNotGameTime) {
    PoolScene s({{"ParticleSystems/Spark", 1, 0}});
    GameObject* a = LocalObjectPool::GetObjectFromPool("ParticleSystems/Spark");
    // Game time stands still from here on. 60 frames of 0.02 s are 1.2 s on the monotonic clock,
    // past the template's 1 s.
    Time::SetTimeScale(0);
    s.app.Run(60, 0.02);
    EXPECT_FALSE(a->ActiveSelf()) << "the template's time to live passes while the game is paused";
}

// The timed object expires within 30 frames, 0.6 s, and comes back at scale 1. PushBackObject
// leaves the scale alone, so code returning an object by hand must reset it if that matters.
TEST(LocalObjectPoolTest, ExpiryResetsTheScaleButAReturnByHandKeepsIt) {
    PoolScene s({{"ParticleSystems/Spark", 0, 0}});
    GameObject* a = LocalObjectPool::GetObjectFromPool("ParticleSystems/Spark", {}, Quat::Identity(), 0.5);
    a->transform()->SetLocalScale(Vector3(3));
    s.app.Run(30, 0.02);
    EXPECT_EQ(a->transform()->LocalScale(), Vector3(1));
    GameObject* b = LocalObjectPool::GetObjectFromPool("ParticleSystems/Spark");
    b->transform()->SetLocalScale(Vector3(2));
    LocalObjectPool::PushBackObject(b);
    EXPECT_EQ(b->transform()->LocalScale(), Vector3(2));
}

// A second PushBackObject must not queue the object again, or two later requests would both
// receive it.
TEST(LocalObjectPoolTest, AnObjectReturnedTwiceOrByHandBeforeItsTimeIsQueuedOnce) {
    PoolScene s({{"ParticleSystems/Spark", 0, 0}});
    GameObject* a = LocalObjectPool::GetObjectFromPool("ParticleSystems/Spark", {}, Quat::Identity(), 1);
    LocalObjectPool::PushBackObject(a);
    LocalObjectPool::PushBackObject(a);
    EXPECT_EQ(s.Sleeping("ParticleSystems/Spark"), 1u);
    // Taken again with no time: the first taking's return time must not put it back to sleep.
    GameObject* again = LocalObjectPool::GetObjectFromPool("ParticleSystems/Spark");
    EXPECT_EQ(again, a);
    // 2 s pass, beyond the 1 s given at the first taking. That old return time has to be dropped
    // when the object is returned by hand, or it would put the new holder's object to sleep.
    s.app.Run(100, 0.02);
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_EQ(s.Sleeping("ParticleSystems/Spark"), 0u);
    // The only object made so far is in use, so the pool has to build another one.
    GameObject* other = LocalObjectPool::GetObjectFromPool("ParticleSystems/Spark");
    EXPECT_NE(other, a) << "one object is never handed to two takers";
}

// Smoke is not among the configured templates, so its entry is created by the request itself. The
// expiry pass must cover such late entries too, and 1.2 s is past the 1 s asked for.
TEST(LocalObjectPoolTest, TimedObjectsOfOnDemandTemplatesAreReturnedToo) {
    PoolScene s;
    GameObject* a = LocalObjectPool::GetObjectFromPool("ParticleSystems/Smoke", {}, Quat::Identity(), 1);
    s.app.Run(60, 0.02);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(s.Active("ParticleSystems/Smoke"), 0u);
    EXPECT_EQ(s.Sleeping("ParticleSystems/Smoke"), 1u);
}

// Returning a foreign object must not create a template entry under its name, or a later request
// for that name could be given it.
TEST(LocalObjectPoolTest, AnObjectOfNoPooledTemplateIsOnlyDeactivated) {
    PoolScene s;
    GameObject* stray = GameObject::Create("Stray");
    LocalObjectPool::PushBackObject(stray);
    EXPECT_FALSE(stray->ActiveSelf());
    EXPECT_EQ(LocalObjectPool::FindTemplate("Stray"), nullptr);
}

// When its object goes back to sleep, takes one object of each of several templates the pool does not
// know yet, and hands its own object back as well.
class TakesNewTemplatesOnSleep : public Component {
public:
    // Stays false until the test sets it, so an earlier deactivation takes nothing.
    bool armed = false;
    std::vector<GameObject*> taken;

protected:
    void OnDisable() override {
        if (!armed) return;
        // Cleared before the pool is called, so another OnDisable on this object cannot start the
        // whole round again.
        armed = false;
        for (int i = 0; i < 40; ++i)
            taken.push_back(LocalObjectPool::GetObjectFromPool("Effects/New" + std::to_string(i)));
        // The pool is already returning this object when the call arrives, so it must notice that
        // and not queue it a second time.
        LocalObjectPool::PushBackObject(gameObject());
    }
};

// The pool's set of templates grows by 40 while its expiry pass is running, so the pass must not
// depend on references or positions that such growth would upset. Spark is configured after
// Spawner and shows that the pass still reaches the remaining templates.
TEST(LocalObjectPoolTest, ExpiryGoesOnWhenATemplateIsAddedDuringIt) {
    Application app;
    app.GetLog().StartCapture();
    for (int i = 0; i < 40; ++i)
        app.GetResources().RegisterTemplate("Effects/New" + std::to_string(i), [](GameObject&) {});
    app.GetResources().RegisterTemplate("Effects/Spawner",
                                        [](GameObject& go) { go.AddComponent<TakesNewTemplatesOnSleep>(); });
    app.GetResources().RegisterTemplate("ParticleSystems/Spark", [](GameObject&) {});
    GameObject::Build("Pool", [&](GameObject& go) {
        go.AddComponent<LocalObjectPool>()->PoolableTemplates = {{"Effects/Spawner", 0, 0},
                                                                 {"ParticleSystems/Spark", 0, 0}};
    });
    // Both objects get 1 s and are taken together, so they fall due in the same pass.
    GameObject* spawner = LocalObjectPool::GetObjectFromPool("Effects/Spawner", {}, Quat::Identity(), 1);
    GameObject* spark = LocalObjectPool::GetObjectFromPool("ParticleSystems/Spark", {}, Quat::Identity(), 1);
    auto* hook = spawner->GetComponent<TakesNewTemplatesOnSleep>();
    hook->armed = true;
    app.Run(60, 0.02);
    EXPECT_FALSE(spawner->ActiveSelf());
    EXPECT_FALSE(spark->ActiveSelf()) << "the template after the one that added others still expires";
    EXPECT_EQ(LocalObjectPool::FindTemplate("Effects/Spawner")->SleepingObjects.size(), 1u)
        << "handed back during its own expiry, queued once";
    EXPECT_EQ(LocalObjectPool::FindTemplate("ParticleSystems/Spark")->SleepingObjects.size(), 1u);
    ASSERT_EQ(hook->taken.size(), 40u);
    for (GameObject* object : hook->taken) {
        ASSERT_NE(object, nullptr);
        EXPECT_TRUE(object->ActiveSelf()) << object->Name() << " has no return time";
    }
    // Exactly one entry is asleep, so the first request gets the spawner and the second must get a
    // different object.
    EXPECT_EQ(LocalObjectPool::GetObjectFromPool("Effects/Spawner"), spawner);
    EXPECT_NE(LocalObjectPool::GetObjectFromPool("Effects/Spawner"), spawner) << "never to two takers";
}

// The wait starts anew on each activation. After 3 s the object is switched off and on; 4 s later,
// 7 s after the first taking, it must still be active, and 1.1 s after that it must be gone. A
// timer kept from the first activation would have ended before the 7 s.
TEST(LocalObjectPoolTest, PoolReturnerWaitsAFullTimeFromEachActivation) {
    PoolScene s;
    GameObject* a = LocalObjectPool::GetObjectFromPool("Effects/Returner");
    s.app.Run(150, 0.02);  // 3 s
    a->SetActive(false);
    a->SetActive(true);
    s.app.Run(200, 0.02);  // 4 s after the new activation
    EXPECT_TRUE(a->ActiveSelf());
    s.app.Run(55, 0.02);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(s.Sleeping("Effects/Returner"), 1u);
}

// The scale follows age over lifetime: 0.5 at 0.5 s and 0.9 at 0.9 s. An alpha of 0.5 at 0.9 s
// fits a linear fade from 0.8 s to the end at 1 s. Until the fade starts the renderer keeps the
// shared material, which spares a copy for each object.
TEST(LocalObjectPoolTest, ScaleByTimeGrowsFadesAndReturns) {
    PoolScene s;
    GameObject* a = LocalObjectPool::GetObjectFromPool("Effects/Grow");
    auto* grow = a->GetComponent<Foundation::ScaleByTimeAndReturnToPool>();
    auto* renderer = a->GetComponent<MeshRenderer>();
    s.app.Run(25, 0.02);  // 0.5 s
    EXPECT_NEAR(a->transform()->LocalScale().x, 0.5f, 1e-4);
    EXPECT_FALSE(renderer->HasInstancedMaterial()) << "no alpha before the fade";
    s.app.Run(20, 0.02);  // 0.9 s
    EXPECT_NEAR(grow->CurrentScale(), 0.9f, 1e-4);
    EXPECT_NEAR(renderer->GetMaterial()->GetFloat("_Alpha"), 0.5f, 1e-3);
    s.app.Run(5, 0.02);  // 1.0 s
    EXPECT_FALSE(a->ActiveSelf());
}

}  // namespace Quornix::Testing
