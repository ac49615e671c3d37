// A whole escort battle with one client that lies the whole time: every few seconds it hits every other
// hero in a made-up player's name and in another player's, flings them, throws effects as another hero,
// leaves heroes in everyone's scene and moves the attackers' respawn points. The honest clients end the
// battle exactly as the same seed ends it without the lies.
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

namespace Quornix::Testing {
namespace {

constexpr int Clients = 3;
constexpr int Liar = 1;
constexpr std::uint64_t Seed = 5;

using Net::RpcTarget;
using Net::Value;

// What the liar sends once: every forbidden call, at every hero it does not own.
void Lie() {
    std::vector<Heroes::HeroGlobalData> others;
    std::vector<Net::NetworkView*> targets;
    for (auto* hero : Engine::GameObject::FindObjectsOfType<Heroes::PlayerDamageHandler>()) {
        auto* view = hero->GetComponent<Net::NetworkView>();
        if (!view || view->IsMine()) continue;
        targets.push_back(view);
        if (auto* identity = hero->GetComponent<Heroes::HeroGlobalDataComponent>())
            others.push_back(identity->Data());
    }
    for (Net::NetworkView* view : targets) {
        view->RPC("DamageRPC", RpcTarget::Others,
                  {Value(100000.0f), Value(std::int32_t{5}),
                   Heroes::HeroGlobalData{Heroes::Team::TeamOne, 0, 999, 999}.ToValue(), Value()});
        for (const auto& other : others) {
            view->RPC("DamageRPC", RpcTarget::Others,
                      {Value(100000.0f), Value(std::int32_t{5}), other.ToValue(), Value()});
            view->RPC("ThrowEffectRPC", RpcTarget::Others,
                      {Value(std::int64_t{1}), Value(std::int64_t{2}), Value(std::int32_t{1000}),
                       Value(std::int32_t{1000}), Value(other.OwnerViewID), Value(std::int32_t{0}),
                       Value(std::int32_t{1000})});
        }
        view->RPC("AddForceRPC", RpcTarget::Others,
                  {Value(Engine::Vector3(0, 1e30f, 0)), Value(std::int32_t{1})});
    }
    if (auto* level = Battle::LevelController::Instance())
        if (auto* view = level->GetComponent<Net::NetworkView>())
            view->RPC("CreateParticleSystem", RpcTarget::Others,
                      {Value("Heroes/Hero"), Value(Engine::Vector3(0, 0, 0))});
    if (auto* respawns = dynamic_cast<Battle::EscortRespawnSystem*>(Battle::RespawnSystem::Instance()))
        if (auto* view = respawns->GetComponent<Net::NetworkView>())
            view->RPC("ReplaceRespawnPointsRPC", RpcTarget::Others, {});
}

struct Outcome {
    int winner = 0;
    std::vector<std::vector<Battle::EscortHeroData>> statistics;  // per honest client
};

Outcome Play(bool lies) {
    Outcome outcome;
    WholeBattle battle(Clients, QuietRoom(Seed), 0.1);
    EXPECT_TRUE(battle.Start({1000, 1010, 1020}));
    int frames = 0;  // the liar's, counted by its hook while the battle lasts
    if (lies) {
        battle.room.rig.App(Liar).AddHook(Engine::Application::Phase::FrameStart, [&frames] {
            if (++frames % 50 == 0) Lie();
        });
    }
    const auto seen = battle.PlayToTheEnd();
    EXPECT_TRUE(battle.Decided());
    outcome.winner = seen.winner;
    for (int i = 0; i < Clients; ++i) {
        if (i == Liar) continue;
        const auto heroes =
            battle.room.On(i, [] { return Battle::EscortBattleController::Current().escortHeroes; });
        outcome.statistics.push_back(heroes ? *heroes : std::vector<Battle::EscortHeroData>{});
    }
    return outcome;
}

TEST(EscortLyingPeer, AWholeBattleWithALiarEndsOnEveryHonestClientAsWithoutTheLies) {
    const Outcome honest = Play(false);
    const Outcome lied = Play(true);
    ASSERT_TRUE(honest.winner == 1 || honest.winner == 2);
    EXPECT_EQ(lied.winner, honest.winner);
    EXPECT_EQ(lied.statistics, honest.statistics);
    for (const auto& stats : lied.statistics)
        for (const auto& hero : stats)
            EXPECT_NE(hero.PlayerID, 999) << "no kill credited to a made-up player";
}

}  // namespace
}  // namespace Quornix::Testing
