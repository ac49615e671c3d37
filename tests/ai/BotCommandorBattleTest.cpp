/*
 * Takes bot commanders through a round in a room of two clients, where client 0 is the master. The
 * fixture builds the same map, mode, respawn system and controller on each client and prepares the
 * teams. A test then raises the mode's start or end event, kills bots through their commanders and
 * steps the rig. Roles and planned spawns are read from the controllers and the respawn system,
 * while the bots that came in are counted by their network views. Settle has to follow an exchange
 * before its result is looked for on the other client.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

#include "ai/EscortBotBehaviourModelSetter.h"
#include "battle/LevelModeControllerAbstract.h"
#include "battle/RespawnSystem.h"
#include "heroes/PlayerInstantData.h"
#include "heroes/WeaponEnums.h"
#include <nlohmann/json.hpp>

#include "platform/engine/core/Application.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/navigation/MapLoader.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkView.h"
#include "tests/fixtures/room/RoomRig.h"

namespace Quornix::Testing {
namespace {

using AI::BehaviourModel;
using AI::BotCommandorController;
using AI::EscortBotCommandor;
// Seconds divides by this to get a number of steps, so it has to equal the length of one rig step.
constexpr double Frame = 1.0 / 60.0;

// Three bots of a grenade, a rocket and a gun.
std::unique_ptr<EscortBotCommandor> Armed(const AI::TeamInfo&, std::uint8_t index) {
    auto commandor = std::make_unique<EscortBotCommandor>(index);
    using W = Heroes::WeaponID;
    // The tests rely on this order: the gun is bot 0, and the grenade, which a defender sends
    // first, is bot 2.
    for (auto weapon : {W::Uzi, W::ChickenBazooka, W::GeneralGrenade}) {
        AI::GeneralBotData data;
        data.SetChar(1, 1);
        data.SetWeapon(static_cast<int>(weapon), 1);
        commandor->AddBotToTeam(data);
    }
    return commandor;
}

// Two clients, each with the escort map's spawn points, a mode, the escort respawn system, a bot template
// and the bot commanders.
class CommandorsInBattle : public ::testing::Test {
protected:
    RoomRig rig{2};
    // Filled in client order, so the position in the list is the client's number.
    std::vector<BotCommandorController*> controllers;
    std::vector<Battle::LevelModeControllerAbstract*> modes;

    void SetUp() override {
        // A fatal failure in SetUp also keeps the test body from running, so no test works without
        // its room.
        ASSERT_TRUE(rig.Room(2));
        for (int i = 0; i < 2; ++i)
            rig.On(i, [&] {
                auto& app = rig.App(i);
                Engine::MapLoader::RegisterComponentTypes(app.GetResources());
                // The template adds the network view that Bots looks for; a spawned bot without
                // one would not be counted.
                app.GetResources().RegisterTemplate(Battle::EscortRespawnSystem::BotTemplate,
                                                    [](Engine::GameObject& go) { go.AddComponent<Net::NetworkView>(); });
                std::ifstream in(app.Settings().assetsFolder / "maps" / "Escort_Oil.json");
                Engine::MapLoader::Build(nlohmann::json::parse(in));
                auto* mode = Engine::GameObject::Create("Mode");
                // Both clients use the same ids, 2 for the mode and 3 for the respawn system, so
                // each object has its counterpart under the same number on the other client.
                mode->AddComponent<Net::NetworkView>()->SetViewId(2);
                modes.push_back(mode->AddComponent<Battle::LevelModeControllerAbstract>());
                auto* respawns = Engine::GameObject::Create("Respawns");
                respawns->AddComponent<Net::NetworkView>()->SetViewId(3);
                respawns->AddComponent<Battle::EscortRespawnSystem>();
                auto* controller = Engine::GameObject::Create("Bots")->AddComponent<BotCommandorController>();
                // The maker has to be in place before PrepareTeams, which creates the commanders.
                controller->SetCommandorMaker(&Armed);
                controllers.push_back(controller);
            });
        rig.Settle();
        // Two players in team one, none in team two.
        const AI::TeamInfo one{1, 2, 3, 3}, two{2, 0, 3, 3};
        // Client 1 prepares first, before the master has made any list. With three places a side,
        // two players leave one commander for team one, and no players leave three for team two:
        // four in all.
        for (int i : {1, 0}) rig.On(i, [&] { controllers[static_cast<std::size_t>(i)]->PrepareTeams(one, two, 3); });
        rig.Settle();
    }
    std::vector<Net::NetworkView*> Bots(int i) {
        return rig.On(i, [] {
            std::vector<Net::NetworkView*> found;
            // The mode and the respawn system carry network views too, so the template's name
            // picks out the bots.
            for (auto* view : Engine::GameObject::FindObjectsOfType<Net::NetworkView>())
                if (view->PrefabName() == Battle::EscortRespawnSystem::BotTemplate) found.push_back(view);
            return found;
        });
    }
    static int Count(const std::vector<std::unique_ptr<EscortBotCommandor>>& list, BehaviourModel role) {
        int n = 0;
        for (const auto& c : list) n += c->CurrentBehaviourModel() == role;
        return n;
    }
    // Gives the first defender of the team, or null if nobody has the role, as on the client that
    // deals none. The commander stays owned by its controller.
    EscortBotCommandor* Defender(int client, int team) {
        for (const auto& c : controllers[static_cast<std::size_t>(client)]->GetCommandorTeamByNumber(team))
            if (c->CurrentBehaviourModel() == BehaviourModel::Defender) return c.get();
        return nullptr;
    }
    // The cast cuts off fractions, so 0.5 is added to reach the nearest frame: 4.8 s gives 288
    // even if the division comes out slightly below.
    void Seconds(double s) { rig.Step(static_cast<int>(s / Frame + 0.5)); }
};

TEST_F(CommandorsInBattle, TheStartDealsOneDefenderASideAndBringsEveryCommandersFirstBotIn) {
    // Client 1 hears the start first and must deal nothing. On the master, one defender a side
    // leaves no attacker in team one and two in team two.
    rig.On(1, [&] { modes[1]->OnStartGame.Invoke(); });
    rig.On(0, [&] { modes[0]->OnStartGame.Invoke(); });
    rig.Settle();
    for (int team : {1, 2}) {
        const auto& list = controllers[0]->GetCommandorTeamByNumber(team);
        EXPECT_EQ(Count(list, BehaviourModel::Defender), 1) << team;
        EXPECT_EQ(Count(list, BehaviourModel::Attack), static_cast<int>(list.size()) - 1) << team;
        EXPECT_EQ(Count(controllers[1]->GetCommandorTeamByNumber(team), BehaviourModel::None),
                  static_cast<int>(list.size()))
            << "only the master deals roles";
    }
    for (int i = 0; i < 2; ++i) {
        const auto bots = Bots(i);
        // One bot for each of the 1 + 3 commanders, seen on both clients.
        ASSERT_EQ(bots.size(), 4u) << i;
        for (auto* view : bots) {
            const auto data = Heroes::PlayerInstantData::Parse(view->InstantiationData());
            ASSERT_TRUE(data);
            // Makes sure of a bot before the optional commander index is dereferenced.
            ASSERT_TRUE(data->IsBot());
            EXPECT_TRUE(controllers[static_cast<std::size_t>(i)]->GetBotData(data->PlayerID, *data->botCommanderIndex,
                                                                           data->team))
                << "every client finds the spawned bot's record";
        }
    }
    // The defenders send their grenades first, the attackers their first bots.
    auto* defender = Defender(0, 2);
    ASSERT_TRUE(defender && defender->GetCurrentBot());
    EXPECT_EQ(defender->GetCurrentBot(), defender->GetBotTeam()[2]);
}

TEST_F(CommandorsInBattle, ADefendersDeathHandsTheRoleOnAndItsNextBotComesFiveSecondsLater) {
    rig.On(0, [&] { modes[0]->OnStartGame.Invoke(); });
    rig.Settle();
    ASSERT_EQ(Bots(0).size(), 4u);

    auto* old = Defender(0, 2);
    ASSERT_TRUE(old);
    rig.On(0, [&] { old->GetCurrentBot()->Death(); });
    // The role moves within Death itself, as no frame is stepped between the death and these
    // checks.
    EXPECT_EQ(old->CurrentBehaviourModel(), BehaviourModel::Attack);
    EXPECT_EQ(Count(controllers[0]->GetCommandorTeamByNumber(2), BehaviourModel::Defender), 1);
    EXPECT_NE(Defender(0, 2), old);

    // Team one's only commander stays its defender.
    auto* alone = Defender(0, 1);
    ASSERT_TRUE(alone);
    rig.On(0, [&] { alone->GetCurrentBot()->Death(); });
    EXPECT_EQ(Defender(0, 1), alone);

    // A death on the other client deals nothing there.
    rig.On(1, [&] { controllers[1]->GetCommandorTeamByNumber(2)[0]->GetBotTeam()[0]->Death(); });
    EXPECT_EQ(Count(controllers[1]->GetCommandorTeamByNumber(2), BehaviourModel::None), 3);

    // The master's two deaths bring two new bots once 4.8 + 0.5 = 5.3 s have passed; the death on
    // client 1 brings none. A death leaves the old bot's object in the count, so 4 grows to 6.
    Seconds(4.8);
    EXPECT_EQ(Bots(0).size(), 4u) << "not before the respawn time";
    Seconds(0.5);
    rig.Settle();
    EXPECT_EQ(Bots(0).size(), 6u);
    EXPECT_EQ(Bots(1).size(), 6u);
    EXPECT_TRUE(old->GetCurrentBot()) << "the next bot is in fight";
}

TEST_F(CommandorsInBattle, ACommandorWhoseBotsAllDiedPlansOneAndTheRoundsEndStopsEverything) {
    rig.On(0, [&] { modes[0]->OnStartGame.Invoke(); });
    rig.Settle();
    auto* commandor = controllers[0]->GetCommandorTeamByNumber(1)[0].get();
    auto* respawns = rig.On(0, [] { return dynamic_cast<Battle::EscortRespawnSystem*>(Battle::RespawnSystem::Instance()); });
    ASSERT_TRUE(respawns);
    // The deaths follow one another with no frame between them. Together they leave a single
    // planned bot, not one for each death.
    rig.On(0, [&] {
        for (const auto& bot : commandor->GetBotTeam())
            if (bot->CanRespawn()) bot->Death();
    });
    Seconds(0.2);
    EXPECT_EQ(respawns->PlannedBots(), 1u) << "all dead: every bot back and one planned";
    EXPECT_TRUE(commandor->CanRespawnAnyone());

    const auto before = Bots(0).size();
    rig.On(0, [&] { modes[0]->OnEndRound.Invoke(); });
    for (int team : {1, 2})
        EXPECT_EQ(Count(controllers[0]->GetCommandorTeamByNumber(team), BehaviourModel::None),
                  static_cast<int>(controllers[0]->GetCommandorTeamByNumber(team).size()));
    // A death after the end must plan nothing new. Six seconds outlast the five of a respawn, so
    // the count may grow by the bot planned earlier and by no more.
    rig.On(0, [&] { controllers[0]->GetCommandorTeamByNumber(2)[0]->GetCurrentBot()->Death(); });
    Seconds(6);
    EXPECT_LE(Bots(0).size(), before + 1) << "only the bot planned before the end may still come";
    // During a round a leave would bring a replacement commander; after its end team one keeps the
    // single one it has.
    rig.On(0, [&] { controllers[0]->PlayerInTeamDisconnected(1); });
    EXPECT_EQ(controllers[0]->GetCommandorTeamByNumber(1).size(), 1u);
}

}  // namespace
}  // namespace Quornix::Testing
