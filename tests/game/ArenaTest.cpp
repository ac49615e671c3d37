#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "ai/mobs/MobRoundSpawnerController.h"
#include "arena/ArenaModeController.h"
#include "arena/ArenaUIController.h"
#include "arena/RescuedCharacters.h"
#include "battle/PlayerSpawner.h"
#include "battle/RespawnSystem.h"
#include "battle/UIRootGame.h"
#include "heroes/HeroGlobalDataComponent.h"
#include "heroes/PlayerLogicRoot.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkView.h"
#include "backend/client/ServerSettings.h"
#include "backend/records/ChestRecords.h"
#include "backend/records/Json.h"
#include "tests/fixtures/backend/FakeBackend.h"
#include "tests/fixtures/room/RoomRig.h"
#include "tests/fixtures/game/BattleJoin.h"

namespace Quornix::Testing {
namespace {

using Arena::ArenaModeController;
using Arena::ArenaUIController;
using Arena::RescuedCharactersController;

constexpr double kFrame = 0.05;

// Clients of the game's own composition in one arena: they join from the main menu, the handshake
// starts the arena on each, and each makes its own hero.
struct ArenaRoom {
    RoomRig rig;
    // Every client's backend, answered in-process.
    FakeBackend backend;
    explicit ArenaRoom(int clients) : rig(clients, QuietRoom(11, kFrame)) {
        for (int i = 0; i < clients; ++i)
            rig.On(i, [&] { VantrelLab::Nivorn::Client::ServerSettings::SetCustomClient(backend.Direct()); });
    }

    template <class F>
    auto On(int i, F&& fn) {
        return rig.On(i, std::forward<F>(fn));
    }
    ArenaModeController* Mode(int i) {
        return On(i, [] { return ArenaModeController::ArenaInstance(); });
    }
    ArenaUIController* Hud(int i) {
        return On(i, [] { return ArenaUIController::Instance(); });
    }
    RescuedCharactersController* Rescued(int i) {
        return On(i, [] { return RescuedCharactersController::Instance(); });
    }
    AI::MobRoundSpawnerController* Spawner(int i) {
        return On(i, [] { return AI::MobRoundSpawnerController::Instance(); });
    }
    std::set<int> startedSeen;
    bool Start() {
        if (!JoinAll(rig, Battle::GameModeType::Arena, std::vector<int>(static_cast<std::size_t>(rig.Count()), 1000),
                     kFrame))
            return false;
        for (int f = 0; f < 1200 && static_cast<int>(startedSeen.size()) < rig.Count(); ++f) {
            rig.Step();
            for (int i = 0; i < rig.Count(); ++i)
                if (Logged(i, "[Arena] the arena starts")) startedSeen.insert(i);
        }
        return static_cast<int>(startedSeen.size()) == rig.Count();
    }
    bool Logged(int i, std::string_view text) { return rig.App(i).GetLog().Contains(text); }
    void SpawnHeroes() {
        for (int i = 0; i < rig.Count(); ++i)
            On(i, [] { Battle::PlayerSpawner::Instance()->CreatePlayer(7, 3, 5, 2); });
        rig.Settle();
    }
    Heroes::PlayerLogicRoot* LocalHero(int i) {
        return On(i, [] {
            for (auto* hero : Engine::GameObject::FindObjectsOfType<Heroes::PlayerLogicRoot>())
                if (auto* view = hero->GetComponent<Net::NetworkView>(); view && view->IsMine()) return hero;
            return static_cast<Heroes::PlayerLogicRoot*>(nullptr);
        });
    }
    std::vector<AI::MobCommon*> Mobs(int i) {
        return On(i, [] {
            std::vector<AI::MobCommon*> alive;
            for (auto* mob : Engine::GameObject::FindObjectsOfType<AI::MobCommon>())
                if (mob->_mobHealth && !mob->_mobHealth->isDead) alive.push_back(mob);
            return alive;
        });
    }
    // Client i's hero hits every living creature it sees once, hard.
    int KillAll(int i) {
        Heroes::PlayerLogicRoot* hero = LocalHero(i);
        if (!hero) return 0;
        const Heroes::HeroGlobalData source =
            On(i, [&] { return hero->GetComponent<Heroes::HeroGlobalDataComponent>()->Data(); });
        int hits = 0;
        for (AI::MobCommon* mob : Mobs(i)) {
            On(i, [&] { mob->Damage(1000, 5, mob->transform()->Position(), source); });
            ++hits;
        }
        return hits;
    }
    bool EndShown(int i) {
        ArenaUIController* hud = Hud(i);
        return hud && hud->_endGameUI && hud->_endGameUI->ActiveSelf();
    }
};

// Two players fight every round on one team: the creatures of each round come from the master and are
// seen by both, the master's "NextRound" moves both clients through the rounds, the chest rounds 3, 6 and 9
// each use the next chest display (the backend gives one chest, then refuses, which shows none), the
// special-chest counter rises on those rounds, the score grows only on the killer's client, and after the
// round past the last the end view shows on both.
TEST(Arena, TwoClientsFightTheRoundsToTheEndWithChestRoundsAndTheKillersScore) {
    ArenaRoom room(2);
    namespace Nv = VantrelLab::Nivorn;
    int chestCalls = 0;
    room.backend.On("ChestsPlayer/AddChest", [&](const FakeBackend::Request&) {
        if (++chestCalls > 2) return FakeBackend::Answer(500, "{}");
        Nv::Chests::ChestProfileRelation chest;
        chest.Slot = 1;
        chest.Chest = std::make_shared<Nv::Chests::ChestItemModel>();
        chest.Chest->Rarity = Nv::RarityLevel::Middle;
        return FakeBackend::Answer(200, Nv::WriteJson(chest));
    });
    ASSERT_TRUE(room.Start());
    ASSERT_TRUE(room.rig.Client(0).IsMasterClient());
    for (int i = 0; i < 2; ++i) {
        auto local = room.rig.Client(i).LocalPlayer();
        ASSERT_TRUE(local);
        EXPECT_EQ(local->Get<std::int32_t>("Team").value_or(0), 1) << "every player on the one team";
        EXPECT_GE(room.Mode(i)->AverageCharPower(), 1);
        EXPECT_GE(room.Mode(i)->AverageWeaponPower(), 1);
        ASSERT_NE(room.Hud(i), nullptr) << "the arena HUD over the battle interface";
    }
    room.SpawnHeroes();
    ASSERT_NE(room.LocalHero(0), nullptr);
    ASSERT_NE(room.LocalHero(1), nullptr);

    // Round 0 comes 10 s after the start, on the master only, and both see its creatures.
    for (int f = 0; f < 300 && room.Spawner(0)->AliveMobs() == 0; ++f) room.rig.Step();
    room.rig.Settle();
    EXPECT_EQ(room.Spawner(0)->SpawnedInRound(), 2);
    EXPECT_EQ(room.Mobs(1).size(), 2u);
    EXPECT_EQ(room.Spawner(1)->AliveMobs(), 0) << "only the master spawns";

    std::vector<int> roundsSeen;
    std::map<int, int> chestIndexAt;
    int kills = 0;
    for (int f = 0; f < 20000 && !(room.EndShown(0) && room.EndShown(1)); ++f) {
        if (f % 10 == 0) kills += room.KillAll(1);
        // Chest displays used by the time each round ends.
        if (!roundsSeen.empty()) chestIndexAt[roundsSeen.back()] = room.Hud(1)->CurrentChestIndex();
        room.rig.Step();
        const int round = room.Mode(1)->CurrentRound();
        if (roundsSeen.empty() || roundsSeen.back() != round) {
            roundsSeen.push_back(round);
            EXPECT_EQ(room.Mode(0)->CurrentRound(), round) << "the master's round on both";
        }
    }
    ASSERT_TRUE(room.EndShown(0) && room.EndShown(1));
    const std::vector<int> expected{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(roundsSeen, expected);
    EXPECT_EQ(chestIndexAt[3], 1);
    EXPECT_EQ(chestIndexAt[5], 1);
    EXPECT_EQ(chestIndexAt[6], 2);
    EXPECT_EQ(chestIndexAt[8], 2);
    EXPECT_EQ(chestIndexAt[9], 3);
    EXPECT_EQ(room.Hud(0)->CurrentChestIndex(), 3);
    EXPECT_EQ(room.Hud(1)->_chestUIController->LastSlot(), -1) << "the refused chest: slot -1";
    EXPECT_EQ(room.backend.Count("ChestsPlayer/AddChest"), 6) << "each client asks for its own player, at 3, 6, 9";
    EXPECT_EQ(room.backend.Count("BattlesPlayer/IncreaseSpecialChestCounter"), 6);
    EXPECT_TRUE(room.Hud(0)->_chestShowers[0]->_blueChest->ActiveSelf()) << "round 3's chest: a blue one";
    EXPECT_GT(kills, 0);
    EXPECT_EQ(room.Mode(0)->Score(), 0) << "the master killed none";
    EXPECT_EQ(room.Mode(1)->Score(), 10 * (2 + 2 + 3 + 3 + 4 + 4 + 5 + 5 + 6 + 6));
    EXPECT_EQ(room.Hud(1)->_scoreLabel->text, std::to_string(room.Mode(1)->Score()));
    // The finished round circles shrank back: 1.5 x 0.75.
    EXPECT_NEAR(room.Hud(1)->_circles[0]->transform()->LocalScale().x, 1.125f, 1e-5);
    EXPECT_NEAR(room.Hud(1)->_circles[9]->transform()->LocalScale().x, 1.5f, 1e-5);
    EXPECT_FALSE(room.Hud(1)->TimerRunning()) << "the end view stops the pause timer";
}

// A repeated "NextRound" from the master changes nothing, and one from another client is refused.
TEST(Arena, ARepeatedOrForeignNextRoundNeitherSkipsNorRepeatsARound) {
    ArenaRoom room(2);
    ASSERT_TRUE(room.Start());
    room.SpawnHeroes();
    for (int f = 0; f < 300 && room.Spawner(0)->AliveMobs() == 0; ++f) room.rig.Step();
    room.rig.Settle();
    for (int f = 0; f < 40 && room.Mode(1)->CurrentRound() == 0; ++f) {
        room.KillAll(1);
        room.rig.Step();
    }
    ASSERT_EQ(room.Mode(1)->CurrentRound(), 1);
    room.On(0, [&] {
        room.Mode(0)->NetworkView()->Send(ArenaModeController::NextRoundCall, Net::RpcTarget::All, 1);
    });
    room.On(1, [&] {
        room.Mode(1)->NetworkView()->Send(ArenaModeController::NextRoundCall, Net::RpcTarget::All, 2);
    });
    room.rig.Settle();
    EXPECT_EQ(room.Mode(0)->CurrentRound(), 1);
    EXPECT_EQ(room.Mode(1)->CurrentRound(), 1);
}

// A rescued character leaves from one of the points but the last, is seen by both, loses one health per
// hit whatever the damage, and a player who touches it turns into an arena character: the character it
// was becomes an extra life, which the next death spends; the death after that ends the arena for it.
TEST(Arena, ARescuedCharacterIsTakenOverAndItsExtraLifeSpentBeforeTheArenaEndsForThePlayer) {
    ArenaRoom room(2);
    ASSERT_TRUE(room.Start());
    room.SpawnHeroes();
    const auto slots = room.Rescued(1)->ArenaSlots();
    ASSERT_EQ(slots.size(), 3u) << "no hero slots: three different basic characters";
    std::set<int> heroes;
    for (const auto& s : slots) heroes.insert(s.characterId);
    EXPECT_EQ(heroes.size(), 3u);

    std::set<int> indices;
    room.On(0, [&] {
        for (int n = 0; n < 200; ++n) indices.insert(Battle::RespawnSystem::Instance()->GetRandomPointIndex());
    });
    EXPECT_EQ(indices, (std::set<int>{0, 1, 2})) << "four points: the last is never drawn";

    room.On(0, [&] { room.Rescued(0)->SendRescued(); });
    room.rig.Settle();
    const auto rescuedOn = [&](int i) {
        return room.On(i, [] { return Engine::GameObject::FindObjectsOfType<Arena::RescuedCharacter>(); });
    };
    ASSERT_EQ(rescuedOn(0).size(), 1u);
    ASSERT_EQ(rescuedOn(1).size(), 1u);
    auto* health = room.On(0, [&] { return rescuedOn(0)[0]->GetComponent<Arena::RescuedCharacterHealth>(); });
    const float before = health->healthCurrent;
    room.On(1, [&] { rescuedOn(1)[0]->Damage(500, 5, {0, 0, 0}, {}); });
    room.rig.Settle();
    EXPECT_FLOAT_EQ(health->healthCurrent, before - 1);

    // Client 1's hero walks onto it.
    Heroes::PlayerLogicRoot* hero = room.LocalHero(1);
    ASSERT_NE(hero, nullptr);
    for (int f = 0; f < 200 && !rescuedOn(0).empty(); ++f) {
        room.On(1, [&] {
            auto found = Engine::GameObject::FindObjectsOfType<Arena::RescuedCharacter>();
            if (!found.empty()) hero->transform()->SetPosition(found[0]->transform()->Position());
        });
        room.rig.Step();
    }
    room.rig.Settle();
    EXPECT_TRUE(rescuedOn(0).empty()) << "the master destroyed it for everybody";
    EXPECT_TRUE(rescuedOn(1).empty());
    EXPECT_EQ(room.Rescued(1)->ExtraLives(), 1u);
    EXPECT_EQ(room.Rescued(0)->ExtraLives(), 0u) << "extra lives are the local player's own";
    EXPECT_EQ(room.Hud(1)->_extraLifeLabel->text, "1");

    // Another one dies of its third hit, whatever hit it; its death comes once and the master destroys it.
    room.On(0, [&] { room.Rescued(0)->SendRescued(); });
    room.rig.Settle();
    ASSERT_EQ(rescuedOn(1).size(), 1u);
    for (int hit = 0; hit < 3; ++hit) {
        room.On(1, [&] {
            if (!rescuedOn(1).empty()) rescuedOn(1)[0]->Damage(0.1f, 5, {0, 0, 0}, {});
        });
        room.rig.Settle();
    }
    EXPECT_TRUE(rescuedOn(0).empty());
    EXPECT_TRUE(rescuedOn(1).empty());
    EXPECT_EQ(room.Rescued(1)->ExtraLives(), 1u) << "a death gives no extra life";

    // A death spends the extra life: the hero comes back 3 s later.
    const auto die = [&] {
        room.On(1, [&] {
            auto* view = room.LocalHero(1)->GetComponent<Net::NetworkView>();
            Battle::PlayerSpawner::Instance()->SwitchToSelectScreen(view);
        });
        room.rig.Settle();
    };
    die();
    EXPECT_EQ(room.LocalHero(1), nullptr);
    room.rig.Step(static_cast<int>(3.2 / kFrame));
    EXPECT_NE(room.LocalHero(1), nullptr);
    EXPECT_EQ(room.Rescued(1)->ExtraLives(), 0u);
    EXPECT_EQ(room.Hud(1)->_extraLifeLabel->text, "0");
    EXPECT_FALSE(room.EndShown(1));
    die();
    room.rig.Step(static_cast<int>(2 / kFrame));
    EXPECT_TRUE(room.EndShown(1)) << "no extra life left: the arena ends for this player";
    EXPECT_FALSE(room.EndShown(0));
}

}  // namespace
}  // namespace Quornix::Testing
