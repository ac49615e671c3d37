// The battle-test sandbox on its own map, three clients of the game's own composition in one room.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ai/BotTeamRecord.h"
#include "app/game/BattleTestSceneSetup.h"
#include "app/game/SceneSetup.h"
#include "battle/LevelController.h"
#include "battle/PlayerSpawner.h"
#include "data/ServerData.h"
#include "devtools/battletest/BattleTestController.h"
#include "devtools/battletest/BattleTestEventReceiver.h"
#include "devtools/battletest/BattleTestExplosionModule.h"
#include "devtools/battletest/BattleTestRespawnSystem.h"
#include "devtools/battletest/TestBattlePanel.h"
#include "devtools/battletest/TestBotFactory.h"
#include "effects/ultas/UltaController.h"
#include "foundation/settings/RuntimeValues.h"
#include "heroes/PlayerDamageHandler.h"
#include "heroes/PlayerInstantData.h"
#include "heroes/PlayerLogicRoot.h"
#include "heroes/weapons/Interim.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/Time.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkView.h"
#include "platform/ui/ImmediateGui.h"
#include "tests/fixtures/battle/WeaponWorld.h"
#include "tests/fixtures/game/BattleJoin.h"
#include "tests/fixtures/room/RoomRig.h"

namespace Quornix::Testing {
namespace {

using DevTools::BattleTestController;
using DevTools::BattleTestExplosionModule;
using DevTools::TestBattlePanel;
using DevTools::TestBotFactory;
using DevTools::TestBotModel;
using DevTools::TestBattle::TestBotType;

constexpr double kFrame = 0.05;
constexpr int HeroId = 0, HeroLevel = 1, WeaponId = 1005, WeaponLevel = 1;

// Three clients in the sandbox, client 0 its master, each with its own hero once `SpawnHeroes` ran.
struct Sandbox {
    RoomRig rig{3, QuietRoom(33, kFrame)};

    template <class F>
    auto On(int i, F&& fn) {
        return rig.On(i, std::forward<F>(fn));
    }
    bool Start() {
        for (int i = 0; i < rig.Count(); ++i)
            On(i, [] {
                // The catalogues the bots are drawn from, and the seams the start scene would wire.
                LoadFixtureGameData();
                Game::SceneSetup::Compose();
                Foundation::RuntimeValues::Layers().Init();
            });
        if (!JoinAll(rig, Battle::GameModeType::BattleTest, {1000, 1000, 1000}, kFrame)) return false;
        for (int f = 0; f < 1200 && !AllTeamed(); ++f) rig.Step();
        return AllTeamed() && rig.Client(0).IsMasterClient();
    }
    int Team(int i) {
        auto local = rig.Client(i).LocalPlayer();
        return local ? local->Get<std::int32_t>("Team").value_or(0) : 0;
    }
    bool AllTeamed() {
        for (int i = 0; i < rig.Count(); ++i)
            if (Team(i) == 0) return false;
        return true;
    }
    void SpawnHeroes() {
        for (int i = 0; i < rig.Count(); ++i)
            On(i, [] {
                Battle::PlayerSpawner::Instance()->CreatePlayer(HeroId, HeroLevel, WeaponId, WeaponLevel);
            });
        Seconds(1);
    }
    void Seconds(double s) { rig.Step(static_cast<int>(s / kFrame + 0.5)); }
    // Client i's own player hero, found by its view.
    Heroes::PlayerLogicRoot* OwnHero(int i) {
        return On(i, []() -> Heroes::PlayerLogicRoot* {
            for (auto* hero : Engine::GameObject::FindObjectsOfType<Heroes::PlayerLogicRoot>())
                if (!hero->IsBotLogic() && hero->GetComponent<Net::NetworkView>()->IsMine()) return hero;
            return nullptr;
        });
    }
    // What a hit of 100 takes from the hero: the new player's damage reduction of the account level
    // applies to it as to any hit.
    float HitOfHundred(int i, Heroes::PlayerLogicRoot* hero) {
        return On(i, [&] {
            const auto reduction = hero->GetComponent<Heroes::PlayerDamageHandler>()->DamageReduction();
            return std::ceil(100.0f * static_cast<float>(100 - static_cast<int>(reduction)) / 100.0f);
        });
    }
    float Health(int i, Heroes::PlayerLogicRoot* hero) {
        return On(i, [&] { return hero->GetComponent<Heroes::PlayerDamageHandler>()->HealthCurrent(); });
    }
    TestBotFactory* Factory() {
        return On(0, [] { return TestBotFactory::Instance(); });
    }
    TestBattlePanel* Panel(int i) {
        return On(i, [] { return TestBattlePanel::Find(); });
    }
    Engine::GameObject* BotHero(const Engine::Ref<TestBotModel>& bot) {
        return bot ? bot->gameObject() : nullptr;
    }
};

// The master deals the sides in the room's player order, every hero gets a receiver on the master only,
// and one press of the hit button takes 100 from each player hero once, and nothing from the bots.
TEST(Sandbox, ThreeClientsGetTeamsOneTwoOneAndAHitPressTakesOneHundredFromEveryPlayerHero) {
    Sandbox sandbox;
    ASSERT_TRUE(sandbox.Start());
    std::vector<int> teams;
    for (const auto& player : sandbox.rig.Client(0).PlayerList())
        teams.push_back(player->Get<std::int32_t>("Team").value_or(0));
    EXPECT_EQ(teams, (std::vector<int>{1, 2, 1}));
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(sandbox.On(i, [] { return BattleTestController::TestInstance(); }), nullptr);
        TestBattlePanel* panel = sandbox.Panel(i);
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(sandbox.On(i, [&] { return panel->gameObject()->ActiveInHierarchy(); }))
            << "the test panel shows in the sandbox";
    }

    sandbox.SpawnHeroes();
    sandbox.On(0, [&] { sandbox.Factory()->SpawnBot(TestBotType::Stay, 2, 1); });
    sandbox.Seconds(1.5);
    std::vector<Heroes::PlayerLogicRoot*> heroes;
    std::vector<float> before;
    for (int i = 0; i < 3; ++i) {
        heroes.push_back(sandbox.OwnHero(i));
        ASSERT_NE(heroes.back(), nullptr);
        before.push_back(sandbox.Health(i, heroes.back()));
        ASSERT_GT(before.back(), 100) << "enough health to take one hit";
    }
    const int receivers = sandbox.On(0, [] {
        return static_cast<int>(
            Engine::GameObject::FindObjectsOfType<DevTools::BattleTestEventReceiver>().size());
    });
    EXPECT_EQ(receivers, 4) << "three player heroes and the bot, on the master";
    for (int i = 1; i < 3; ++i)
        EXPECT_TRUE(sandbox.On(i, [] {
            return Engine::GameObject::FindObjectsOfType<DevTools::BattleTestEventReceiver>().empty();
        }));
    Engine::Ref<TestBotModel> bot = sandbox.Factory()->_stayBots[0];
    ASSERT_TRUE(bot);
    const float botHealth =
        sandbox.On(0, [&] { return bot->GetComponent<Heroes::PlayerDamageHandler>()->HealthCurrent(); });

    sandbox.On(0, [&] { sandbox.Panel(0)->OnHitMeClick(); });
    sandbox.Seconds(0.5);
    for (int i = 0; i < 3; ++i) {
        Heroes::PlayerLogicRoot* hero = heroes[static_cast<std::size_t>(i)];
        EXPECT_FLOAT_EQ(sandbox.Health(i, hero),
                        before[static_cast<std::size_t>(i)] - sandbox.HitOfHundred(i, hero))
            << "one hit of 100 on client " << i;
    }
    EXPECT_FLOAT_EQ(
        sandbox.On(0, [&] { return bot->GetComponent<Heroes::PlayerDamageHandler>()->HealthCurrent(); }),
        botHealth);
    // A press on another client reaches nobody: its heroes have no receivers there.
    sandbox.On(1, [&] { sandbox.Panel(1)->OnHitMeClick(); });
    sandbox.Seconds(0.5);
    EXPECT_FLOAT_EQ(sandbox.Health(1, heroes[1]), before[1] - sandbox.HitOfHundred(1, heroes[1]));

    // The immediate-mode ulta button of every receiver takes one press once.
    int ultaPresses = 0;
    auto counting =
        sandbox.On(0, [&] { return sandbox.Panel(0)->UltaClicked.Connect([&] { ++ultaPresses; }); });
    sandbox.On(0, [] {
        UI::ImmediateGui::Current().InjectPress(DevTools::BattleTestEventReceiver::UltaButtonLabel);
    });
    sandbox.rig.Step();
    EXPECT_EQ(ultaPresses, 1);
    const UI::ImmediateGui::Control* button = sandbox.On(0, [] {
        return UI::ImmediateGui::Current().Find(DevTools::BattleTestEventReceiver::UltaButtonLabel);
    });
    ASSERT_NE(button, nullptr);
    EXPECT_FLOAT_EQ(button->area.x, 1920 - 240);
    EXPECT_FLOAT_EQ(button->area.y, 216);
    EXPECT_FLOAT_EQ(button->area.height, 135);
    counting.Disconnect();

    // The ulta button starts the bots' ultas, not the players'.
    sandbox.On(0, [&] { sandbox.Panel(0)->OnButtonUltaBotClick(); });
    sandbox.Seconds(1);
    const auto usingUlta = [&](int i, Engine::GameObject* hero) {
        return sandbox.On(i, [&] {
            auto* ulta = hero->GetComponentInChildren<Effects::Ulta::UltaController>(true);
            return ulta && ulta->IsUsingNow();
        });
    };
    EXPECT_TRUE(usingUlta(0, bot->gameObject()));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(usingUlta(i, heroes[static_cast<std::size_t>(i)]->gameObject())) << i;

    // The kill button kills every player hero and leaves the bot.
    sandbox.On(0, [&] { sandbox.Panel(0)->OnSuicideClick(); });
    sandbox.Seconds(0.5);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(sandbox.On(i, [&] { return heroes[static_cast<std::size_t>(i)]->IsDead(); })) << i;
    EXPECT_FALSE(sandbox.On(0, [&] { return bot->GetComponent<Heroes::PlayerLogicRoot>()->IsDead(); }));
}

// Bots come only from the master, each place holds one living bot, and a bot is made of a random hero
// with that hero's first weapon, an id from the bots' range, and the next bots' health and speed a second
// after it is made.
TEST(Sandbox, ASpawnOnATakenPlaceKillsTheBotThereAndNewBotsGetHealthAndSpeedAfterOneSecond) {
    Sandbox sandbox;
    ASSERT_TRUE(sandbox.Start());
    sandbox.SpawnHeroes();
    TestBotFactory* factory = sandbox.Factory();
    ASSERT_NE(factory, nullptr);

    sandbox.On(1, [&] {
        sandbox.Panel(1)->OnSpawnStayBotClick(3);
        EXPECT_FALSE(TestBotFactory::Instance()->_stayBots[2]) << "not on a client other than the master";
    });
    sandbox.On(0, [&] {
        TestBattlePanel* panel = sandbox.Panel(0);
        panel->OnHPSubmit("250");
        panel->OnSpeedSubmit("1.5");
        panel->OnSpeedSubmit("fast");
        panel->OnSpawnStayBotClick(3);
    });
    EXPECT_FLOAT_EQ(factory->NextBotSpeed(), 1.5f) << "a text that is no number is not applied";
    Engine::Ref<TestBotModel> first = factory->_stayBots[2];
    ASSERT_TRUE(first);
    auto* firstHero = sandbox.On(0, [&] { return first->GetComponent<Heroes::PlayerLogicRoot>(); });
    const Engine::Vector3 placed = sandbox.On(
        0, [] { return DevTools::BattleTestRespawnSystem::Instance()->GetRespawnPoint(1, 2)->Position(); });
    EXPECT_NEAR(sandbox.On(0, [&] { return first->transform()->Position().x; }), placed.x, 0.01f)
        << "place 3 is the side's third point";

    const auto record = sandbox.On(0, [&] {
        return Heroes::PlayerInstantData::Parse(
            firstHero->GetComponent<Net::NetworkView>()->InstantiationData());
    });
    ASSERT_TRUE(record && record->IsBot());
    EXPECT_TRUE(AI::BotIds::IsBotId(record->PlayerID)) << record->PlayerID;
    EXPECT_EQ(record->team, Heroes::Team::TeamOne);
    EXPECT_EQ(record->WeaponID, 4) << "every test bot's weapon, whatever its hero";

    sandbox.Seconds(0.9);
    auto health = [&](Heroes::PlayerLogicRoot* hero) {
        return sandbox.On(0,
                          [&] { return hero->GetComponent<Heroes::PlayerDamageHandler>()->HealthMaximal(); });
    };
    EXPECT_NE(health(firstHero), 250) << "not before a second";
    sandbox.Seconds(0.2);
    EXPECT_FLOAT_EQ(health(firstHero), 250);
    EXPECT_FLOAT_EQ(
        sandbox.On(0,
                   [&] { return firstHero->GetComponent<Heroes::PlayerDamageHandler>()->HealthCurrent(); }),
        250);
    EXPECT_FLOAT_EQ(firstHero->SpeedFactor(), 1.5f);
    sandbox.On(0, [&] { sandbox.Panel(0)->OnHPSubmit("40"); });
    sandbox.Seconds(1.5);
    EXPECT_FLOAT_EQ(health(firstHero), 250) << "a living bot keeps its values";

    // The same place again: the bot there dies before the new one comes.
    sandbox.On(0, [&] { sandbox.Panel(0)->OnSpawnStayBotClick(3); });
    Engine::Ref<TestBotModel> second = factory->_stayBots[2];
    sandbox.rig.Settle();
    EXPECT_TRUE(sandbox.On(0, [&] { return firstHero->IsDead(); }));
    ASSERT_TRUE(second);
    EXPECT_NE(second.Get(), first.Get());
    auto* secondHero = sandbox.On(0, [&] { return second->GetComponent<Heroes::PlayerLogicRoot>(); });
    EXPECT_NE(secondHero->PlayerID(), firstHero->PlayerID());
    sandbox.Seconds(1.1);
    EXPECT_FLOAT_EQ(health(secondHero), 40);

    // A running bot heads for the centre point, and back to where it came from once there or after a leg
    // of at most 5 s.
    sandbox.On(0, [&] { sandbox.Panel(0)->OnTeamTabClick(); });
    sandbox.On(0, [&] { sandbox.Panel(0)->OnSpawnRunBotClick(1); });
    Engine::Ref<TestBotModel> runner = factory->_runBots[0];
    ASSERT_TRUE(runner);
    auto* run = dynamic_cast<DevTools::TestBotRunBehaviourModel*>(runner.Get());
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(record->team, Heroes::Team::TeamOne);
    EXPECT_EQ(sandbox.On(0, [&] { return run->GetComponent<Heroes::PlayerLogicRoot>()->PlayerTeam(); }),
              Heroes::Team::TeamTwo)
        << "the side tab chose team 2";
    const Engine::Vector3 centre = factory->CenterPointPosition();
    const Engine::Vector3 start = sandbox.On(
        0, [] { return DevTools::BattleTestRespawnSystem::Instance()->GetRespawnPoint(2, 0)->Position(); });
    EXPECT_NEAR(Engine::Vec::Distance(run->CurrentTarget(), centre), 0, 1e-3);
    bool turned = false;
    for (int f = 0; f < 400 && !turned && runner; ++f) {
        sandbox.rig.Step();
        turned = Engine::Vec::Distance(run->CurrentTarget(), start) < 0.5f;
    }
    EXPECT_TRUE(turned) << "back to its spawn point once at the centre";
    EXPECT_LT(Engine::Vec::Distance(sandbox.On(0, [&] { return run->transform()->Position(); }), centre),
              2.0f)
        << "within the stop distance of the centre, give or take a step";

    // A group press while one of its bots lives kills all three, then makes three new ones.
    sandbox.On(0, [&] { sandbox.Panel(0)->OnGroupFirstClick(); });
    std::vector<Heroes::PlayerLogicRoot*> group;
    for (auto& bot : factory->_firstGroup) {
        ASSERT_TRUE(bot);
        group.push_back(sandbox.On(0, [&] { return bot->GetComponent<Heroes::PlayerLogicRoot>(); }));
    }
    sandbox.Seconds(0.5);
    sandbox.On(0, [&] { sandbox.Panel(0)->OnGroupFirstClick(); });
    sandbox.rig.Settle();
    for (auto* old : group) EXPECT_TRUE(sandbox.On(0, [&] { return old->IsDead(); }));
    for (auto& bot : factory->_firstGroup) EXPECT_TRUE(bot);
}

// A hit on one of the random props re-creates them all 3 s later, once however many hits come meanwhile.
TEST(Sandbox, AHitPropResetsTheRandomPropsOnceThreeSecondsLater) {
    Sandbox sandbox;
    ASSERT_TRUE(sandbox.Start());
    BattleTestExplosionModule* module =
        sandbox.On(0, [] { return Engine::GameObject::FindObjectOfType<BattleTestExplosionModule>(); });
    ASSERT_NE(module, nullptr);
    sandbox.Seconds(0.5);
    ASSERT_EQ(module->_explosionElements.size(), 4u) << "one prop at each of the map's four places";
    const Engine::Ref<Heroes::ObjectDamageHandler> hit = module->_explosionElements[0];
    std::vector<std::int32_t> views;
    for (const auto& element : module->_explosionElements)
        views.push_back(sandbox.On(0, [&] { return element->GetComponent<Net::NetworkView>()->ViewId(); }));
    // A hit on the master's copy, as every client's hit call reaches it.
    const auto strike = [&](std::int32_t viewId) {
        sandbox.On(0, [&] {
            Net::NetworkView* view = Net::Network::Get().FindView(viewId);
            ASSERT_NE(view, nullptr);
            view->GetComponent<Heroes::ObjectDamageHandler>()->Damage(10, WeaponId,
                                                                      Heroes::HeroGlobalData::Empty());
        });
    };
    strike(views[0]);
    sandbox.Seconds(1);
    strike(views[1]);
    sandbox.Seconds(1.8);
    EXPECT_EQ(module->Resets(), 0);
    EXPECT_TRUE(hit);
    sandbox.Seconds(0.4);
    EXPECT_EQ(module->Resets(), 1);
    EXPECT_FALSE(hit) << "the hit prop was replaced";
    sandbox.Seconds(3.5);
    EXPECT_EQ(module->Resets(), 1) << "the second hit started no second reset";
    EXPECT_EQ(module->_explosionElements.size(), 4u) << "the new props are watched again";
}

// The sandbox leaves the time scale at 1 for the next scene, whatever a developer set.
TEST(Sandbox, LeavingTheSceneRestoresTheTimeScale) {
    Sandbox sandbox;
    ASSERT_TRUE(sandbox.Start());
    sandbox.On(0, [&] {
        Engine::Time::SetTimeScale(0.25);
        sandbox.rig.App(0).Scenes().LoadScene(Game::SceneSetup::kMainMenuScene);
    });
    sandbox.rig.Step();
    EXPECT_DOUBLE_EQ(sandbox.On(0, [] { return Engine::Time::TimeScale(); }), 1.0);
}

}  // namespace
}  // namespace Quornix::Testing
