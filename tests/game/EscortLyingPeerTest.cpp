// A whole escort battle with one client that lies the whole time, writing its lies by hand on its own
// link: every few seconds it hits every other hero in a made-up player's name and in another player's,
// flings them, throws effects as another hero, leaves heroes in everyone's scene, moves the attackers'
// respawn points and writes the room state the master owns (the statistics, the names and ratings, the
// bot roster, the seed, the places). The honest clients end the battle exactly as the same seed ends it
// without the lies.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/LevelController.h"
#include "battle/RespawnSystem.h"
#include "battle/escort/EscortBattleController.h"
#include "heroes/HeroGlobalDataComponent.h"
#include "heroes/PlayerDamageHandler.h"
#include "platform/engine/core/GameObject.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkView.h"
#include "tests/fixtures/game/WholeBattle.h"
#include "tests/fixtures/room/LyingPeer.h"

namespace Quornix::Testing {
namespace {

constexpr int Clients = 3;
constexpr int Liar = 1;
constexpr std::uint64_t Seed = 5;

using Net::RpcTarget;
using Net::Value;

// A call as the liar writes it on the wire, to every other client.
Net::Msg::Rpc Call(std::int32_t viewId, const char* method, Net::ValueArray arguments) {
    Net::Msg::Rpc rpc;
    rpc.viewId = viewId;
    rpc.method = method;
    rpc.target = static_cast<std::uint8_t>(Net::Msg::RpcTargetWire::Others);
    rpc.arguments = std::move(arguments);
    return rpc;
}

// What the liar sends once: every forbidden call, at every hero it does not own, and every forbidden write.
void Lie(LinkTap& tap) {
    const Net::CustomTypes& types = Net::Network::Client().Types();
    const auto send = [&](const Net::Message& message) { tap.Send(message, types); };
    std::vector<Heroes::HeroGlobalData> others;
    std::vector<std::int32_t> targets;
    for (auto* hero : Engine::GameObject::FindObjectsOfType<Heroes::PlayerDamageHandler>()) {
        auto* view = hero->GetComponent<Net::NetworkView>();
        if (!view || view->IsMine()) continue;
        targets.push_back(view->ViewId());
        if (auto* identity = hero->GetComponent<Heroes::HeroGlobalDataComponent>())
            others.push_back(identity->Data());
    }
    for (std::int32_t view : targets) {
        send(Call(view, "DamageRPC",
                  {Value(100000.0f), Value(std::int32_t{5}),
                   Heroes::HeroGlobalData{Heroes::Team::TeamOne, 0, 999, 999}.ToValue(), Value()}));
        for (const auto& other : others) {
            send(Call(view, "DamageRPC",
                      {Value(100000.0f), Value(std::int32_t{5}), other.ToValue(), Value()}));
            send(Call(view, "ThrowEffectRPC",
                      {Value(std::int64_t{1}), Value(std::int64_t{2}), Value(std::int32_t{1000}),
                       Value(std::int32_t{1000}), Value(other.OwnerViewID), Value(std::int32_t{0}),
                       Value(std::int32_t{1000})}));
        }
        send(Call(view, "AddForceRPC", {Value(Engine::Vector3(0, 1e30f, 0)), Value(std::int32_t{1})}));
    }
    if (auto* level = Battle::LevelController::Instance())
        if (auto* view = level->GetComponent<Net::NetworkView>())
            send(Call(view->ViewId(), "CreateParticleSystem",
                      {Value("Heroes/Hero"), Value(Engine::Vector3(0, 0, 0))}));
    if (auto* respawns = dynamic_cast<Battle::EscortRespawnSystem*>(Battle::RespawnSystem::Instance()))
        if (auto* view = respawns->GetComponent<Net::NetworkView>())
            send(Call(view->ViewId(), "ReplaceRespawnPointsRPC", {}));
    send(Net::Msg::SetRoomProperties{{{"EP", Value(Net::StringArray{"99 kills"})},
                                      {"NTR", Value(Net::StringArray{"liar", "liar", "liar"})},
                                      {"BD", Value(Net::StringArray{"forged bot"})},
                                      {"CD", Value(true)},
                                      {"RM", Value(std::int32_t{1})},
                                      {"H", Value(Net::StringArray{})}},
                                     0});
}

struct Outcome {
    int winner = 0;
    // Per honest client: the statistics, and the names, teams and ratings the result reports.
    std::vector<std::vector<Battle::EscortHeroData>> statistics;
    std::vector<std::vector<Battle::HeroNameTeamRatingData>> ratings;
    // The hits in another's name the first honest client refused.
    int refusals = 0;
};

Outcome Play(bool lies) {
    Outcome outcome;
    WholeBattle battle(Clients, QuietRoom(Seed), 0.1);
    // The liar's link is tapped in both battles, so that the two differ only by the lies.
    LinkTap tap;
    battle.room.rig.Client(Liar).Settings().link = tap.Tapping(
        [hub = battle.room.rig.hub](Net::TimeSource clock) { return hub->CreateLink(std::move(clock)); });
    EXPECT_TRUE(battle.Start({1000, 1010, 1020}));
    battle.room.rig.App(0).GetLog().StartCapture();
    int frames = 0;  // the liar's, counted by its hook while the battle lasts
    if (lies) {
        battle.room.rig.App(Liar).AddHook(Engine::Application::Phase::FrameStart, [&frames, &tap] {
            if (++frames % 50 == 0) Lie(tap);
        });
    }
    const auto seen = battle.PlayToTheEnd();
    EXPECT_TRUE(battle.Decided());
    outcome.winner = seen.winner;
    outcome.refusals = battle.CountLogged(0, "ignored DamageRPC from actor");
    for (int i = 0; i < Clients; ++i) {
        if (i == Liar) continue;
        const auto record = battle.room.On(i, [] { return Battle::EscortBattleController::Current(); });
        outcome.statistics.push_back(record.escortHeroes.value_or(std::vector<Battle::EscortHeroData>{}));
        outcome.ratings.push_back(
            record.NameTeamsRating.value_or(std::vector<Battle::HeroNameTeamRatingData>{}));
    }
    return outcome;
}

TEST(EscortLyingPeer, AWholeBattleWithALiarEndsOnEveryHonestClientAsWithoutTheLies) {
    const Outcome honest = Play(false);
    const Outcome lied = Play(true);
    ASSERT_TRUE(honest.winner == 1 || honest.winner == 2);
    EXPECT_EQ(honest.refusals, 0);
    EXPECT_GT(lied.refusals, 0) << "the lies reached the honest clients";
    EXPECT_EQ(lied.winner, honest.winner);
    EXPECT_EQ(lied.statistics, honest.statistics);
    EXPECT_EQ(lied.ratings, honest.ratings);
    for (const auto& ratings : lied.ratings)
        EXPECT_FALSE(ratings.empty()) << "the result has the room's ratings";
    for (const auto& stats : lied.statistics)
        for (const auto& hero : stats)
            EXPECT_NE(hero.PlayerID, 999) << "no kill credited to a made-up player";
}

}  // namespace
}  // namespace Quornix::Testing
