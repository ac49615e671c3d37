#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "ai/mobs/BossCommon.h"
#include "ai/mobs/MobRoundSpawnerController.h"
#include "arena/ArenaModeController.h"
#include "arena/ArenaUIController.h"
#include "arena/RescuedCharacters.h"
#include "backend/client/ServerSettings.h"
#include "backend/records/ChestRecords.h"
#include "backend/records/Json.h"
#include "battle/PlayerSpawner.h"
#include "battle/RespawnSystem.h"
#include "battle/UIRootGame.h"
#include "heroes/HeroGlobalDataComponent.h"
#include "heroes/PlayerLogicRoot.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkView.h"
#include "tests/fixtures/backend/FakeBackend.h"
#include "tests/fixtures/engine/LogLines.h"
#include "tests/fixtures/game/ArenaRoom.h"
#include "tests/fixtures/room/LyingPeer.h"
#include "tests/fixtures/room/RoomRig.h"

namespace Quornix::Testing {
namespace {

// The rescued character comes down where it left from, as on a map with ground all around: on the
// master, which streams it to the others.
void LandRescued(ArenaRoom& room) {
    room.On(0, [] {
        for (auto* rescued : Engine::GameObject::FindObjectsOfType<Arena::RescuedCharacter>()) {
            rescued->GetComponent<Engine::Rigidbody>()->SetIsKinematic(true);
            rescued->transform()->SetPosition(
                Battle::RespawnSystem::Instance()->GetRespawnPointByIndex(0)->Position());
        }
    });
    room.Seconds(1);
}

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
    for (int f = 0; f < 400 && room.Mobs(1).empty(); ++f) room.rig.Step();
    room.rig.Settle();
    EXPECT_FALSE(room.Mobs(1).empty());
    EXPECT_EQ(room.Spawner(0)->ActiveSpawners() > 0, true);
    EXPECT_EQ(room.Spawner(1)->ActiveSpawners(), 0) << "only the master counts the round";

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
    // The map's rounds 0 to 8; the chest round 9 follows the last.
    const std::vector<int> expected{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(roundsSeen, expected);
    EXPECT_EQ(chestIndexAt[3], 1);
    EXPECT_EQ(chestIndexAt[5], 1);
    EXPECT_EQ(chestIndexAt[6], 2);
    EXPECT_EQ(chestIndexAt[8], 2);
    EXPECT_EQ(chestIndexAt[9], 3);
    EXPECT_EQ(room.Hud(0)->CurrentChestIndex(), 3);
    EXPECT_EQ(room.Hud(1)->_chestUIController->LastSlot(), -1) << "the refused chest: slot -1";
    EXPECT_EQ(room.backend.Count("ChestsPlayer/AddChest"), 6)
        << "each client asks for its own player, at 3, 6, 9";
    EXPECT_EQ(room.backend.Count("BattlesPlayer/IncreaseSpecialChestCounter"), 6);
    EXPECT_TRUE(room.Hud(0)->_chestShowers[0]->_blueChest->ActiveSelf()) << "round 3's chest: a blue one";
    EXPECT_GT(kills, 0);
    EXPECT_EQ(room.Mode(0)->Score(), 0) << "the master killed none";
    // The boss rounds 2, 5 and 8 each brought the next boss, which died there.
    int bosses = 0;
    int bossPoints = 0;
    room.On(1, [&] {
        for (const auto& boss : room.Nemesis(1)->_bosses)
            if (boss && boss->IsDead()) {
                ++bosses;
                bossPoints = boss->_mobHealthLogic->scoreForDeath;
            }
    });
    EXPECT_EQ(bosses, 3);
    EXPECT_EQ(room.Nemesis(0)->_currentIndex, 3);
    EXPECT_EQ(room.Mode(1)->Score(), 10 * (kills - bosses) + bossPoints * bosses)
        << "each creature's points on its killer's client";
    EXPECT_EQ(room.Hud(1)->_scoreLabel->text, std::to_string(room.Mode(1)->Score()));
    // The finished round circles shrank back: 1.5 x 0.75.
    EXPECT_NEAR(room.Hud(1)->_circles[0]->transform()->LocalScale().x, 1.125f, 1e-5);
    EXPECT_NEAR(room.Hud(1)->_circles[8]->transform()->LocalScale().x, 1.5f, 1e-5);
    EXPECT_FALSE(room.Hud(1)->TimerRunning()) << "the end view stops the pause timer";
}

// A repeated "NextRound" from the master changes nothing, and one from another client is refused.
TEST(Arena, ARepeatedOrForeignNextRoundNeitherSkipsNorRepeatsARound) {
    ArenaRoom room(2);
    ASSERT_TRUE(room.Start());
    room.SpawnHeroes();
    for (int f = 0; f < 400 && room.Mobs(1).empty(); ++f) room.rig.Step();
    room.rig.Settle();
    for (int f = 0; f < 2000 && room.Mode(1)->CurrentRound() == 0; ++f) {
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
    // The rounds held back: the creatures play no part here.
    ASSERT_TRUE(room.Start(100000));
    room.SpawnHeroes();
    const auto slots = room.Rescued(1)->ArenaSlots();
    ASSERT_EQ(slots.size(), 3u) << "no hero slots: three different basic characters";
    std::set<int> heroes;
    for (const auto& s : slots) heroes.insert(s.characterId);
    EXPECT_EQ(heroes.size(), 3u);

    std::set<int> indices;
    room.On(0, [&] {
        for (int n = 0; n < 200; ++n)
            indices.insert(Battle::RespawnSystem::Instance()->GetRandomPointIndex());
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
    // A hit of 5 (a hit a hero deals; a stronger one than any of the room's is refused) takes 1.
    room.On(1, [&] { rescuedOn(1)[0]->Damage(5, 5, {0, 0, 0}, room.Source(1)); });
    room.rig.Settle();
    EXPECT_FLOAT_EQ(health->healthCurrent, before - 1);

    // Client 1's hero walks onto it once it has landed.
    LandRescued(room);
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
    // Off the point, so that the next one does not land on it.
    room.On(1, [&] { hero->transform()->SetPosition({10, 0, 10}); });

    // Another one dies of its third hit, whatever hit it; its death comes once and the master destroys it.
    room.On(0, [&] { room.Rescued(0)->SendRescued(); });
    room.rig.Settle();
    ASSERT_EQ(rescuedOn(1).size(), 1u);
    for (int hit = 0; hit < 3; ++hit) {
        room.On(1, [&] {
            if (!rescuedOn(1).empty()) rescuedOn(1)[0]->Damage(0.1f, 5, {0, 0, 0}, room.Source(1));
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
    room.rig.Step(static_cast<int>(3.2 / kArenaFrame));
    EXPECT_NE(room.LocalHero(1), nullptr);
    EXPECT_EQ(room.Rescued(1)->ExtraLives(), 0u);
    EXPECT_EQ(room.Hud(1)->_extraLifeLabel->text, "0");
    EXPECT_FALSE(room.EndShown(1));
    die();
    room.rig.Step(static_cast<int>(2 / kArenaFrame));
    EXPECT_TRUE(room.EndShown(1)) << "no extra life left: the arena ends for this player";
    EXPECT_FALSE(room.EndShown(0));
}

// Two players touch one rescued character in the same frame: the master hands it to the first that asks,
// once, and every client sees that one player take it over, which alone gets the extra life. A player
// whose hero is far from it and writes "ReturnToPool" by hand anyway takes nothing, and the master says so
// once.
TEST(Arena, TwoPlayersTouchingOneRescuedCharacterInOneFrameLeaveOneTakerOnEveryClient) {
    ArenaRoom room(3);
    // Client 2 writes its lie by hand on its own link.
    LinkTap tap;
    room.rig.Client(2).Settings().link = tap.Tapping(
        [hub = room.rig.hub](Net::TimeSource clock) { return hub->CreateLink(std::move(clock)); });
    ASSERT_TRUE(room.Start(kNoRounds));
    room.SpawnHeroes();
    for (int i = 0; i < 3; ++i) room.rig.App(i).GetLog().StartCapture();
    const auto rescuedOn = [&](int i) {
        return room.On(i, [] { return Engine::GameObject::FindObjectsOfType<Arena::RescuedCharacter>(); });
    };
    const auto placeHero = [&](int i, const Engine::Vector3& offset) {
        room.On(i, [&] {
            auto found = Engine::GameObject::FindObjectsOfType<Arena::RescuedCharacter>();
            if (!found.empty())
                room.LocalHero(i)->transform()->SetPosition(found[0]->transform()->Position() + offset);
        });
    };
    room.On(0, [&] { room.Rescued(0)->SendRescued(); });
    LandRescued(room);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(rescuedOn(i).size(), 1u) << "client " << i;

    // From afar, client 2 asks for it, as a liar would, again and again.
    placeHero(1, {10, 0, 10});
    placeHero(2, {10, 0, -10});
    room.Seconds(1);
    for (int n = 0; n < 3; ++n) {
        room.On(2, [&] {
            Net::Msg::Rpc ask;
            ask.viewId = rescuedOn(2)[0]->GetComponent<Net::NetworkView>()->ViewId();
            ask.method = "ReturnToPool";
            ask.target = static_cast<std::uint8_t>(Net::Msg::RpcTargetWire::Others);
            tap.Send(ask, room.rig.Client(2).Types());
        });
        room.Seconds(0.5);
    }
    room.Seconds(Arena::RescuedCharacter::AskPatience + 0.5);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(rescuedOn(i).size(), 1u) << "client " << i;
        EXPECT_EQ(rescuedOn(i)[0]->TakenOverBy(), 0) << "client " << i;
        EXPECT_EQ(room.Rescued(i)->ExtraLives(), 0u) << "client " << i;
    }
    EXPECT_EQ(LogCount(room.rig.App(0), "ignored ReturnToPool from actor"), 1);

    // Clients 1 and 2 walk onto it in the same frame.
    for (int i = 1; i < 3; ++i) placeHero(i, {0, 0, 0});
    room.Seconds(2);
    std::set<std::string> takers;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(rescuedOn(i).empty()) << "client " << i;
        const auto lines = LogLinesWith(room.rig.App(i), "takes the rescued character over");
        EXPECT_EQ(lines.size(), 1u) << "client " << i;
        takers.insert(lines.begin(), lines.end());
    }
    EXPECT_EQ(takers.size(), 1u) << "the same player on every client";
    EXPECT_EQ(room.Rescued(1)->ExtraLives() + room.Rescued(2)->ExtraLives(), 1u) << "one of them took it";
    EXPECT_EQ(room.Rescued(0)->ExtraLives(), 0u);
}

}  // namespace
}  // namespace Quornix::Testing
