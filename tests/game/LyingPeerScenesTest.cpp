// A peer in a battle of the game's own scenes that writes by hand what no honest client sends: hits on the
// arena's creatures and boss stronger than its hero deals or in another player's name, the attackers'
// respawn points moved by a player who does not hold the room or before the crab has come far enough, and
// another player's short id taken after the battle was prepared. It found the room as a player does, in
// the join countdown. On the relay in this process and on the relay executable, every honest client
// keeps what it held and says so once per lie.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ai/mobs/BossCommon.h"
#include "ai/mobs/MobRelation.h"
#include "arena/RescuedCharacters.h"
#include "battle/RespawnPoint.h"
#include "battle/RespawnSystem.h"
#include "platform/engine/physics/Rigidbody.h"
#include "tests/fixtures/battle/HeroRig.h"
#include "tests/fixtures/battle/LiarRelays.h"
#include "tests/fixtures/engine/LogLines.h"
#include "tests/fixtures/game/ArenaRoom.h"
#include "tests/fixtures/game/EscortRoom.h"

namespace Quornix::Testing {
namespace {

using Heroes::HeroGlobalData;
using Net::Value;

constexpr int Honest = 2;
// The short id the liar gives itself at first (the honest clients draw theirs).
constexpr std::int16_t LiarsPlayerId = 998;

// The honest clients enter a battle of `mode` from the main menu one after the other and the liar finds
// the room in between, as a player would: it joins later than the first and earlier than the second.
// `joined` runs on each honest client once it is in its battle scene; true once `started` holds on all.
bool EnterWithLiar(LiarRelay& relay, RoomRig& rig, LyingPeer& liar, Battle::GameModeType mode, double frame,
                   const std::function<void(int)>& joined, const std::function<bool(int)>& started) {
    relay.Aim(rig);
    for (int i = 0; i < Honest; ++i) {
        if (!JoinBattle(rig, i, mode, 1000 + 10 * i, frame)) {
            ADD_FAILURE() << "client " << i << " has no manager";
            return false;
        }
        const bool inBattle = relay.Until(
            rig, liar,
            [&] {
                return rig.Client(i).InRoom() &&
                       rig.On(i, [] { return Battle::LevelController::Instance() != nullptr; });
            },
            800);
        if (!inBattle) {
            ADD_FAILURE() << "client " << i << " did not reach its battle scene";
            return false;
        }
        if (joined) joined(i);
        if (i > 0) continue;
        // The room's state holds the battle's own types: the liar speaks them as the game does.
        liar.Types() = rig.Client(0).Types();
        if (!relay.Join(rig, liar, 1, rig.Client(0).CurrentRoom()->name)) {
            ADD_FAILURE() << "the liar did not join the room " << rig.Client(0).CurrentRoom()->name;
            return false;
        }
        liar.Send(Net::Msg::SetPlayerProperties{
            liar.Actor(),
            {{"Nick", Value("liar")}, {"Rating", Value(std::int32_t{1005})}, {"ID", Value(LiarsPlayerId)}},
            0});
    }
    return relay.Until(
        rig, liar,
        [&] {
            for (int i = 0; i < Honest; ++i)
                if (!started(i)) return false;
            return true;
        },
        3000);
}

std::unique_ptr<LyingPeer> LiarFor(LiarRelay& relay, RoomRig& rig) {
    return relay.Liar(rig);
}

constexpr int Everyone = -1;

// One lie of a table: what the liar sends (twice), and where and what the refusal says.
template <class At>
struct Lie {
    const char* name;
    std::function<void(LyingPeer& liar, const At& at)> send;
    // A piece of the line the refusing clients write once.
    std::string line;
    // The one honest client that refuses it; every one when none.
    int refuser = Everyone;
    // The frames the refusal may take after the lie has arrived.
    int frames = 10;
};

// Sends each lie twice, then, once the liar's next own write has reached every honest client and a few
// frames more, holds every honest client to `same` and counts the refusal lines.
template <class At, class Held>
void Table(LiarRelay& relay, RoomRig& rig, LyingPeer& liar, const At& at, const std::vector<Lie<At>>& lies,
           const std::function<Held(int client)>& held,
           const std::function<void(const Held& now, const Held& was)>& same, std::int32_t& mark) {
    for (const Lie<At>& lie : lies) {
        SCOPED_TRACE(lie.name);
        std::vector<Held> before;
        std::vector<int> lines;
        for (int i = 0; i < Honest; ++i) {
            before.push_back(rig.Client(i).InRoom() ? held(i) : Held{});
            lines.push_back(LogCount(rig.App(i), lie.line));
        }
        for (int n = 0; n < 2; ++n) lie.send(liar, at);
        ASSERT_TRUE(relay.Mark(rig, liar, Honest, ++mark));
        relay.Frames(rig, liar, lie.frames);
        for (int i = 0; i < Honest; ++i) {
            if (!rig.Client(i).InRoom()) continue;
            SCOPED_TRACE("client " + std::to_string(i));
            same(held(i), before[static_cast<std::size_t>(i)]);
            const bool refuses = lie.refuser == Everyone || lie.refuser == i;
            EXPECT_EQ(LogCount(rig.App(i), lie.line) - lines[static_cast<std::size_t>(i)], refuses ? 1 : 0)
                << "said once";
        }
    }
}

// ---- the arena: hits on the creatures and the boss ----

struct ArenaTargets {
    std::vector<std::int32_t> mobs;  // a crow's view and the boss's
    HeroGlobalData own;              // the liar's own hero
    HeroGlobalData other;            // the second honest player, named by its player alone
};

struct ArenaHeld {
    Net::Hashtable room;
    std::vector<float> health;
    std::vector<bool> dead;
    std::vector<bool> pushed;
    int score = 0;
};

void ArenaLiesChangeNothing(bool onRelayExecutable) {
    LiarRelay relay(onRelayExecutable);
    ASSERT_TRUE(relay.Ready());
    ArenaRoom room(Honest);
    room.InitLayers();
    auto liar = LiarFor(relay, room.rig);
    ASSERT_TRUE(EnterWithLiar(
        relay, room.rig, *liar, Battle::GameModeType::Arena, kArenaFrame,
        [&](int i) {
            // The rounds wait: the test brings its creatures itself.
            if (auto* mode = room.Mode(i)) mode->DelayBetweenRounds = kNoRounds;
        },
        [&](int i) { return room.Logged(i, "[Arena] the arena starts"); }));
    // The hero and weapon catalogues, as after start-up, so that every client knows what a hero deals.
    for (int i = 0; i < Honest; ++i) ASSERT_TRUE(room.On(i, [] { return LoadFixtureGameData(); }));

    // The liar plays a hero of its own, in the corner away from where the creatures come.
    Net::Msg::Instantiate hero;
    hero.viewId = liar->FirstViewId();
    hero.prefabName = std::string(Heroes::HeroTemplates::Hero);
    hero.position = {-19, 0, -19};
    hero.data = PlayerData(Heroes::Team::TeamOne, LiarsPlayerId);
    liar->Send(hero);
    ASSERT_TRUE(relay.Until(room.rig, *liar, [&] {
        for (int i = 0; i < Honest; ++i)
            if (!room.On(i, [&] { return Net::Network::Get().FindView(hero.viewId) != nullptr; }))
                return false;
        return true;
    }));
    for (int i = 0; i < Honest; ++i) room.rig.App(i).GetLog().StartCapture();
    std::int32_t mark = 0;

    // A rescued character comes down by the first respawn point, far from the liar's hero.
    room.On(0, [&] { room.Rescued(0)->SendRescued(); });
    relay.Frames(room.rig, *liar, 2);
    room.On(0, [] {
        for (auto* rescued : Engine::GameObject::FindObjectsOfType<Arena::RescuedCharacter>()) {
            rescued->GetComponent<Engine::Rigidbody>()->SetIsKinematic(true);
            rescued->transform()->SetPosition(
                Battle::RespawnSystem::Instance()->GetRespawnPointByIndex(0)->Position());
        }
    });
    relay.Frames(room.rig, *liar, 20);
    const auto rescuedOn = [&](int i) {
        return room.On(i, [] { return Engine::GameObject::FindObjectsOfType<Arena::RescuedCharacter>(); });
    };
    for (int i = 0; i < Honest; ++i) ASSERT_EQ(rescuedOn(i).size(), 1u) << "client " << i;
    const std::int32_t rescuedView =
        room.On(0, [&] { return rescuedOn(0)[0]->GetComponent<Net::NetworkView>()->ViewId(); });
    struct RescuedHeld {
        std::size_t characters = 0;
        std::int32_t takenBy = 0;
        std::size_t extraLives = 0;
    };
    const std::string liarActor = std::to_string(liar->Actor());
    const std::vector<Lie<std::int32_t>> rescuedLies = {
        {"a rescued character asked for by a player whose hero is nowhere near it",
         [](LyingPeer& liar, const std::int32_t& view) { liar.Call(view, "ReturnToPool", {}); },
         "[Arena] ignored ReturnToPool from actor " + liarActor, 0,
         static_cast<int>(Arena::RescuedCharacter::AskPatience / kArenaFrame) + 10},
        {"a rescued character granted by a player who does not hold the room",
         [](LyingPeer& liar, const std::int32_t& view) {
             liar.Call(view, "TakeOverRPC", {Value(liar.Actor())});
         },
         "[Net] ignored TakeOverRPC from actor " + liarActor},
    };
    Table<std::int32_t, RescuedHeld>(
        relay, room.rig, *liar, rescuedView, rescuedLies,
        [&](int i) {
            RescuedHeld now;
            const auto found = rescuedOn(i);
            now.characters = found.size();
            if (!found.empty()) now.takenBy = found[0]->TakenOverBy();
            now.extraLives = room.On(i, [&] { return room.Rescued(i)->ExtraLives(); });
            return now;
        },
        [](const RescuedHeld& now, const RescuedHeld& was) {
            EXPECT_EQ(now.characters, was.characters);
            EXPECT_EQ(now.takenBy, 0);
            EXPECT_EQ(now.extraLives, was.extraLives);
        },
        mark);

    // The master brings a crow in and the next boss of its list.
    AI::MobCommon* crow = room.On(0, [&] {
        Engine::GameObject* mob = room.Crows(0)->mobPool->GetPooledObject();
        mob->transform()->SetPosition({18, 6, 18});
        mob->GetComponent<AI::MobRelation>()->StartFly({18, 0, 18});
        return mob->GetComponent<AI::MobCommon>();
    });
    ASSERT_TRUE(room.On(0, [&] { return room.Nemesis(0)->RPC_InitNextBoss(); }));
    AI::BossCommon* boss = room.On(0, [&] { return room.Nemesis(0)->_bosses.at(0).Get(); });
    ASSERT_TRUE(relay.Until(
        room.rig, *liar, [&] { return crow->isInit && boss->isInit; }, 400));
    ArenaTargets at;
    at.mobs = {crow->GetNetworkViewId(), boss->GetNetworkViewId()};
    // Each row compares health with what it was, so every client must have the creatures' health first:
    // on the relay executable it can arrive some frames after the master's.
    ASSERT_TRUE(relay.Until(
        room.rig, *liar,
        [&] {
            for (int i = 0; i < Honest; ++i)
                if (!room.On(i, [&] {
                        for (std::int32_t id : at.mobs) {
                            auto* view = Net::Network::Get().FindView(id);
                            auto* mob = view ? view->GetComponent<AI::MobCommon>() : nullptr;
                            if (!mob || mob->GetCurrentHp() <= 0) return false;
                        }
                        return true;
                    }))
                    return false;
            return true;
        },
        400));
    room.rig.Settle();
    at.own = room.On(0, [&] {
        return Net::Network::Get()
            .FindView(hero.viewId)
            ->GetComponent<Heroes::HeroGlobalDataComponent>()
            ->Data();
    });
    ASSERT_FALSE(at.own.IsEmpty());
    ASSERT_GT(room.Reach(0, at.own).value_or(0), 1) << "the honest clients know what the liar's hero deals";
    const std::int32_t secondActor = room.rig.Client(1).LocalPlayer()->actorNumber;
    const auto secondId = room.rig.Client(1).LocalPlayer()->Get<std::int16_t>("ID");
    ASSERT_TRUE(secondId.has_value());
    at.other.SetData(*secondId, Heroes::Team::TeamOne, 0, secondActor);

    const auto hit = [](float amount, std::function<HeroGlobalData(const ArenaTargets&)> source) {
        return [amount, source](LyingPeer& liar, const ArenaTargets& at) {
            for (std::int32_t mob : at.mobs)
                liar.Call(
                    mob, "Damage",
                    {Value(amount), Value(std::int32_t{5}), Value(Engine::Vector3(0)), source(at).ToValue()});
        };
    };
    const std::string from = "[Mob] ignored Damage from actor " + std::to_string(liar->Actor()) + ": ";
    const std::vector<Lie<ArenaTargets>> lies = {
        {"a hit on a creature and on the boss far beyond what the liar's hero deals",
         hit(AI::MobHealthLogic::MaxDamage, [](const ArenaTargets& at) { return at.own; }),
         "is more than its source deals"},
        {"a killing hit in another player's name, with no hero behind it",
         hit(AI::MobHealthLogic::MaxDamage, [](const ArenaTargets& at) { return at.other; }),
         from + "the source of actor " + std::to_string(secondActor) + " is not the sender's"},
        {"a killing hit from the liar's hero that names another player as its actor",
         hit(AI::MobHealthLogic::MaxDamage,
             [secondActor](const ArenaTargets& at) {
                 HeroGlobalData forged = at.own;
                 forged.ActorID = secondActor;
                 return forged;
             }),
         from + "the source is not as this client knows it"},
        {"a push on a creature stronger than any the game sends",
         [](LyingPeer& liar, const ArenaTargets& at) {
             liar.Call(
                 at.mobs[0], "PushBackMaster",
                 {Value(Engine::Vector3(1, 0, 0)), Value(AI::MobCommon::MaxPushStrength * 2), Value(0.5f)});
         },
         "[Net] ignored PushBackMaster from actor " + std::to_string(liar->Actor())},
    };
    const auto held = [&](int i) {
        return room.On(i, [&] {
            ArenaHeld now;
            now.room = room.rig.Client(i).CurrentRoom()->CustomProperties();
            for (std::int32_t id : at.mobs) {
                auto* mob = Net::Network::Get().FindView(id)->GetComponent<AI::MobCommon>();
                now.health.push_back(mob->GetCurrentHp());
                now.dead.push_back(mob->IsDead());
                now.pushed.push_back(mob->IsPushed());
            }
            now.score = room.Mode(i)->Score();
            return now;
        });
    };
    Table<ArenaTargets, ArenaHeld>(
        relay, room.rig, *liar, at, lies, held,
        [](const ArenaHeld& now, const ArenaHeld& was) {
            EXPECT_EQ(now.room, was.room);
            EXPECT_EQ(now.health, was.health);
            EXPECT_EQ(now.dead, std::vector<bool>(now.dead.size(), false));
            EXPECT_EQ(now.pushed, std::vector<bool>(now.pushed.size(), false));
            EXPECT_EQ(now.score, was.score) << "no kill handed to anyone";
        },
        mark);

    // A hit the liar's hero can deal lands like any other.
    const float crowHealth = room.On(0, [&] { return crow->GetCurrentHp(); });
    liar->Call(at.mobs[0], "Damage",
               {Value(2.0f), Value(std::int32_t{5}), Value(Engine::Vector3(0)), at.own.ToValue()});
    EXPECT_TRUE(relay.Until(room.rig, *liar, [&] { return crow->GetCurrentHp() < crowHealth; }))
        << "the liar's honest hit lands on the master";
}

TEST(LyingPeerScenes, ArenaHitsBeyondTheHeroOrInAnotherNameChangeNothingOnTheRelayInThisProcess) {
    ArenaLiesChangeNothing(false);
}

TEST(LyingPeerScenes, ArenaHitsBeyondTheHeroOrInAnotherNameChangeNothingOnTheRelayExecutable) {
    ArenaLiesChangeNothing(true);
}

// ---- the escort: the attackers' respawn points and the short ids ----

struct EscortTargets {
    std::int32_t respawns = 0;  // the respawn system's view
    std::int16_t secondId = 0;  // the second honest player's short id
};

struct EscortHeld {
    bool replaced = false;
    std::vector<bool> markers;
    std::int16_t ownId = 0;                // this client's own short id
    std::optional<std::int16_t> secondId;  // the second honest player's, as this client has it
};

void EscortLiesChangeNothing(bool onRelayExecutable) {
    LiarRelay relay(onRelayExecutable);
    ASSERT_TRUE(relay.Ready());
    EscortRoom room(Honest);
    auto liar = LiarFor(relay, room.rig);
    ASSERT_TRUE(EnterWithLiar(relay, room.rig, *liar, Battle::GameModeType::Escort, kFrame, {},
                              [&](int i) { return room.Mode(i) && room.Mode(i)->IsGameStart(); }));
    ASSERT_TRUE(room.IsMaster(0));
    const std::int32_t secondActor = room.rig.Client(1).LocalPlayer()->actorNumber;
    ASSERT_LT(liar->Actor(), secondActor) << "the liar joined before the second player";

    EscortTargets at;
    at.respawns = room.On(
        0, [] { return Battle::RespawnSystem::Instance()->GetComponent<Net::NetworkView>()->ViewId(); });
    at.secondId = room.On(1, [] { return Battle::MultiplayerManager::Instance()->MyShortId(); });
    ASSERT_NE(at.secondId, 0);
    const auto held = [&](int i) {
        return room.On(i, [&] {
            EscortHeld now;
            auto* respawns = dynamic_cast<Battle::EscortRespawnSystem*>(Battle::RespawnSystem::Instance());
            now.replaced = respawns->PointsReplaced();
            for (auto* point : Engine::GameObject::FindObjectsOfType<Battle::RespawnPoint>(true))
                now.markers.push_back(point->MarkerShown());
            now.ownId = Battle::MultiplayerManager::Instance()->MyShortId();
            if (auto second = room.rig.Client(i).FindPlayer(secondActor))
                now.secondId = second->Get<std::int16_t>("ID");
            return now;
        });
    };
    const auto same = [](const EscortHeld& now, const EscortHeld& was) {
        EXPECT_FALSE(now.replaced) << "the crab is at its start";
        EXPECT_EQ(now.markers, was.markers);
        EXPECT_EQ(now.ownId, was.ownId);
        EXPECT_EQ(now.secondId, was.secondId);
    };
    const auto moveRespawns = [](LyingPeer& liar, const EscortTargets& at) {
        liar.Call(at.respawns, "ReplaceRespawnPointsRPC", {});
    };
    const std::string liarActor = std::to_string(liar->Actor());
    const std::vector<Lie<EscortTargets>> lies = {
        {"the attackers' respawn points moved by a player who does not hold the room", moveRespawns,
         "[Net] ignored ReplaceRespawnPointsRPC from actor " + liarActor + " on view " +
             std::to_string(at.respawns) + ": the sender is not the master client"},
        {"the second player's short id taken after the battle's prepare step, to make it draw again",
         [](LyingPeer& liar, const EscortTargets& at) {
             liar.Send(Net::Msg::SetPlayerProperties{liar.Actor(), {{"ID", Value(at.secondId)}}, 0});
         },
         "kept the short id that actor " + liarActor + " took after the battle's prepare step", 1},
    };
    for (int i = 0; i < Honest; ++i) room.rig.App(i).GetLog().StartCapture();
    std::int32_t mark = 0;
    Table<EscortTargets, EscortHeld>(relay, room.rig, *liar, at, lies, held, same, mark);

    // The master leaves and the room passes to the liar, who joined next: as master it still may not
    // move the points before the crab has come far enough.
    room.On(0, [] { Battle::MultiplayerManager::Instance()->LeaveRoom(); });
    ASSERT_TRUE(relay.Until(room.rig, *liar, [&] {
        const auto master = room.rig.Client(1).MasterClient();
        return master && master->actorNumber == liar->Actor();
    }));
    const std::vector<Lie<EscortTargets>> asMaster = {
        {"the attackers' respawn points moved by the master before the crab has come far enough",
         moveRespawns,
         "[Respawn] ignored ReplaceRespawnPointsRPC from actor " + liarActor +
             ": the crab has not come far enough",
         1},
    };
    Table<EscortTargets, EscortHeld>(relay, room.rig, *liar, at, asMaster, held, same, mark);
}

TEST(LyingPeerScenes, EscortRespawnMovesAndShortIdRedrawsChangeNothingOnTheRelayInThisProcess) {
    EscortLiesChangeNothing(false);
}

TEST(LyingPeerScenes, EscortRespawnMovesAndShortIdRedrawsChangeNothingOnTheRelayExecutable) {
    EscortLiesChangeNothing(true);
}

}  // namespace
}  // namespace Quornix::Testing
