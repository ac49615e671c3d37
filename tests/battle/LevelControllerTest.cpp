/*
 * Tests the battle scene's root object: the effects it shows on a network call, its list of
 * fighters, the local player's team and its template lookup. The fixture puts a root, a pool and
 * one effect template on each of three clients, and calls sent by one client are checked on all
 * three. The tests without the fixture run a single application with no room. Since the root is
 * reached through a static accessor, code that uses it has to run inside the scope of the client
 * it belongs to.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "battle/LevelController.h"
#include "foundation/pools/LocalObjectPool.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/Transform.h"
#include "platform/net/NetworkView.h"
#include "tests/fixtures/room/RoomRig.h"

namespace Quornix::Testing {

using namespace Battle;

namespace {

using Net::RpcTarget;
using Net::Value;

constexpr const char* Boom = "Explosions/Test_Boom";

// Three clients in one room, each with the battle scene's root on its scene view and a pool.
class LevelEffects : public ::testing::Test {
protected:
    RoomRig rig{3};

    void SetUp() override {
        ASSERT_TRUE(rig.Room(3));
        for (int i = 0; i < 3; ++i)
            rig.On(i, [&] {
                rig.App(i).GetResources().RegisterTemplate(Boom, [](Engine::GameObject&) {});
                rig.App(i).GetLog().StartCapture();
                Engine::GameObject::Create("Pool")->AddComponent<Foundation::LocalObjectPool>();
                auto* level = Engine::GameObject::Create("Level");
                // The same view id on every client ties the three roots together, so a call sent
                // through one of them reaches its counterparts.
                level->AddComponent<Net::NetworkView>()->SetViewId(1);
                return level->AddComponent<LevelController>();
            });
        rig.Settle();
    }
    LevelController* Level(int client) {
        return rig.On(client, [] { return LevelController::Instance(); });
    }
    // The arguments go out as given, without a check on the sending side, so malformed calls reach
    // the receivers. The target includes the sender, and the room settles before the return, so
    // results can be read right away.
    void Send(int client, const Net::ValueArray& args) {
        rig.On(client, [&] {
            return LevelController::Instance()->GetComponent<Net::NetworkView>()->RPC("CreateParticleSystem",
                                                                                      RpcTarget::All, args);
        });
        rig.Settle();
    }
};

TEST_F(LevelEffects, UnknownTemplatesAndPositionsThatAreNoPlaceAreRefusedOnEveryClient) {
    // NaN sits in x, plus infinity in y and minus infinity in z, so a check that skips an axis or
    // a sign lets one row through. Arguments are counted from 1 in the messages: the name is 1 and
    // the position is 2.
    constexpr float Nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float Inf = std::numeric_limits<float>::infinity();
    struct Bad {
        const char* name;
        Net::ValueArray args;
        const char* why;
    };
    const std::vector<Bad> calls = {
        {"no such template",
         {Value("Explosions/No_Such"), Value(glm::vec3(0, 0, 0))},
         "not an effect template"},
        {"no name", {Value(""), Value(glm::vec3(0, 0, 0))}, "not an effect template"},
        // A whole object on every client that nothing returns.
        {"a hero", {Value("Heroes/Hero"), Value(glm::vec3(0, 0, 0))}, "not an effect template"},
        {"a player", {Value("PlayerPrefab"), Value(glm::vec3(0, 0, 0))}, "not an effect template"},
        {"not a number", {Value(Boom), Value(glm::vec3(Nan, 0, 0))}, "argument 2 is not finite"},
        {"infinitely far", {Value(Boom), Value(glm::vec3(0, Inf, 0))}, "argument 2 is not finite"},
        {"below infinity", {Value(Boom), Value(glm::vec3(0, 0, -Inf))}, "argument 2 is not finite"},
        {"no position", {Value(Boom)}, "wrong number of arguments"},
        {"a number for a name",
         {Value(std::int32_t{3}), Value(glm::vec3(0, 0, 0))},
         "argument 1 is not of type text"},
    };
    for (const Bad& call : calls) {
        SCOPED_TRACE(call.name);
        // Emptied for each row, so a message left by an earlier row cannot satisfy the log checks
        // below.
        for (int i = 0; i < 3; ++i) rig.App(i).GetLog().ClearCaptured();
        // Past the interval in which a repeated refusal is written once: each row is a first refusal.
        rig.Step(1, 6.0);
        Send(2, call.args);
        for (int i = 0; i < 3; ++i) {
            // The counter has to stay at 0 through all the rows; the valid call at the end then
            // brings it to exactly 1.
            EXPECT_EQ(Level(i)->EffectsShown(), 0) << i;
            EXPECT_EQ(rig.On(i, [] { return Foundation::LocalObjectPool::FindTemplate(Boom); }), nullptr)
                << "nothing was made on " << i;
            EXPECT_TRUE(rig.App(i).GetLog().Contains(std::string("ignored CreateParticleSystem from actor ")))
                << i;
            EXPECT_TRUE(rig.App(i).GetLog().Contains(call.why)) << i;
        }
    }
    // A valid call from the same peer still shows the effect everywhere.
    Send(2, {Value(Boom), Value(glm::vec3(1, 2, 3))});
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Level(i)->EffectsShown(), 1) << i;
        EXPECT_EQ(Level(i)->LastEffectPosition(), Engine::Vector3(1, 2, 3)) << i;
        EXPECT_NE(rig.On(i, [] { return Engine::GameObject::Find(Boom); }), nullptr) << i;
    }
}

TEST(LevelController, ABattleSceneOpenedWithoutAConnectionGoesToTheMenuWithoutARoot) {
    Engine::Application app;
    Engine::Application::Scope scope(app);
    app.Scenes().Register(LevelController::kMainMenuScene, "MainMenu", [](Engine::Scene&) {});
    app.Scenes().Register(20, "Battle", [](Engine::Scene&) {
        auto* level = Engine::GameObject::Create("Level");
        level->AddComponent<Net::NetworkView>()->SetViewId(1);
        level->AddComponent<LevelController>();
    });
    ASSERT_TRUE(app.Scenes().LoadScene("Battle"));
    // Without a connection the root does not register itself, and this already holds when the load
    // returns. The change to the menu is given ten frames to happen.
    EXPECT_EQ(LevelController::Instance(), nullptr);
    for (int f = 0; f < 10; ++f) app.Step(1.0 / 60);
    EXPECT_EQ(app.Scenes().ActiveScene().Name(), "MainMenu");
}

TEST_F(LevelEffects, FightersAreRegisteredOnceAndTheTeamComesFromThePlayersProperty) {
    LevelController* level = Level(0);
    rig.On(0, [&] {
        auto* hero = Engine::GameObject::Create("Hero")->transform();
        auto* other = Engine::GameObject::Create("Other")->transform();
        level->AddMob(hero);
        // Adding the same transform again must not create a second entry, or the single removal
        // below would leave one behind.
        level->AddMob(hero);
        EXPECT_EQ(level->MobCount(), 1u);
        // Other was never added, so removing it must leave the hero's entry alone.
        level->RemoveMob(other);
        EXPECT_EQ(level->MobCount(), 1u);
        level->RemoveMob(hero);
        EXPECT_EQ(level->MobCount(), 0u);
        // Setting the property is only the first half; SetTeam then reads it and turns the 2 into
        // TeamTwo.
        Net::Network::Client().SetLocalPlayerCustomProperties({{"Team", Value(std::int32_t{2})}});
        LevelController::SetTeam();
        EXPECT_EQ(LevelController::LocalPlayerTeam(), Heroes::Team::TeamTwo);
        // A bad value leaves the team as it was.
        Net::Network::Client().SetLocalPlayerCustomProperties({{"Team", Value(std::int32_t{9})}});
        LevelController::SetTeam();
        EXPECT_EQ(LevelController::LocalPlayerTeam(), Heroes::Team::TeamTwo);
        return 0;
    });
}

// A template is looked up once per client: one described by a file is loaded from the assets folder the
// first time and then comes from the cache, even once the file is gone; a name that names nothing stays
// none, even when a template of that name is registered afterwards.
TEST(LevelController, TemplatesAreLoadedOnceAndMissingNamesAreNotLookedForAgain) {
    // A random suffix gives each run its own folder, so leftovers or a parallel run cannot supply
    // the file.
    const auto assets = std::filesystem::temp_directory_path() /
                        ("quornix-templates-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(assets / "templates" / "Props");
    const auto file = assets / "templates" / "Props" / "Crate.json";
    { std::ofstream(file) << R"({"name": "Crate", "tag": "Prop"})"; }
    Engine::ApplicationSettings settings;
    // Set before the application is built, because the settings are handed over in its
    // constructor.
    settings.assetsFolder = assets;
    Engine::Application app(settings);
    Engine::Application::Scope scope(app);
    app.GetLog().StartCapture();

    const auto crate = LevelController::GetGOResource("Props/Crate");
    ASSERT_TRUE(crate);
    // The lookup yields the template's name, not an object; the object is made later by
    // Instantiate.
    EXPECT_EQ(*crate, "Props/Crate");
    EXPECT_TRUE(app.GetResources().HasTemplate("Props/Crate")) << "a networked spawn finds it too";
    std::filesystem::remove(file);
    EXPECT_EQ(LevelController::GetGOResource("Props/Crate"), crate);
    Engine::GameObject* made = app.GetResources().Instantiate("Props/Crate");
    ASSERT_NE(made, nullptr);
    // The tag was written only in the deleted file, so the template must have kept its contents
    // and not just its name.
    EXPECT_EQ(made->Tag(), "Prop");

    EXPECT_FALSE(LevelController::GetGOResource("Props/Barrel"));
    // A name that climbs out of the templates folder yields nothing, although Props/Crate itself
    // is already cached.
    EXPECT_FALSE(LevelController::GetGOResource("../Props/Crate"));
    app.GetResources().RegisterTemplate("Props/Barrel", [](Engine::GameObject&) {});
    EXPECT_FALSE(LevelController::GetGOResource("Props/Barrel")) << "the miss is kept";
    // With an error code the removal does not throw when the file system refuses, so a failed
    // cleanup cannot fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(assets, ignored);
}

}  // namespace
}  // namespace Quornix::Testing
