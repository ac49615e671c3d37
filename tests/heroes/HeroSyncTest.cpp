/*
 * Runs several clients in one process and checks that their separate copies of a hero agree. A
 * test spawns a hero on one client, acts inside rig.On so that the call comes from a chosen
 * client, steps the room so the messages can travel, and then looks the hero up by view id on the
 * clients. The expectations follow ownership: the owner decides movement, death and removal, while
 * copies follow what it sends. Forged, malformed or inflated calls must leave health unchanged on
 * all of them.
 */
#include "effects/ultas/UltaController.h"
#include "heroes/DeathController.h"
#include "heroes/PlayerParticleHandler.h"
#include "tests/fixtures/battle/HeroRig.h"

namespace Quornix::Testing {

using namespace Heroes;

namespace {

using Net::RpcTarget;
using Net::Value;

// Three clients give an owner, an attacker and a bystander who is neither. Client indexes start at
// 0 and player ids at 1, so the hero of client 1 belongs to player 2, the id used with GetPlayer
// below.
class HeroSync : public ::testing::Test {
protected:
    HeroRoom room{3};
};

TEST_F(HeroSync, SpawnedHeroAppearsEverywhereWithOneIdentity) {
    const std::int32_t id = room.Spawn(1, {2, 0, 3}, Team::TeamTwo);
    ASSERT_NE(id, 0);
    room.Step(10);
    // The identity combines the team, the view id returned by Spawn, the owner's actor number and
    // the player id. It is built once from the owner's side and compared whole on the three
    // clients.
    const HeroGlobalData expected{Team::TeamTwo, id, room.rig.Client(1).LocalPlayer()->actorNumber, 2};
    for (int i = 0; i < 3; ++i) {
        auto* identity = room.Find<HeroGlobalDataComponent>(i, id);
        ASSERT_NE(identity, nullptr) << "client " << i;
        EXPECT_EQ(identity->Data(), expected) << "client " << i;
        auto* root = room.Find<PlayerLogicRoot>(i, id);
        EXPECT_FALSE(root->IsBotLogic());
        EXPECT_EQ(room.scenes[i].mode->GetPlayer(2).team, Team::TeamTwo)
            << "registered with the mode on " << i;
    }
}

TEST_F(HeroSync, StateStreamMovesRemoteCopiesTowardTheOwner) {
    const std::int32_t id = room.Spawn(0, {0, 0, 0});
    room.Seconds(1.5);  // the spawn hop lands
    auto* owner = room.Find<PlayerLogicRoot>(0, id);
    // The axis is written directly, without a touch, so it stays at 1 until it is set back. It has
    // to return to 0 before the target is read, or the owner would run on while the copies are
    // being measured.
    room.scenes[0].input->joystick->AxisY = 1;  // run forward
    room.Seconds(1);
    room.scenes[0].input->joystick->AxisY = 0;
    const Engine::Vector3 target = owner->transform()->Position();
    ASSERT_GT(target.z, 3.0f) << "the owner ran forward";
    std::vector<float> gaps;
    for (int step = 0; step < 3; ++step) {
        // The larger gap of the two copies is kept, so one copy that follows well cannot hide
        // another that is stuck.
        float worst = 0;
        for (int i = 1; i < 3; ++i) {
            auto* copy = room.Find<PlayerLogicRoot>(i, id);
            worst = std::max(worst, Engine::Vec::Distance(copy->transform()->Position(), target));
        }
        gaps.push_back(worst);
        room.Seconds(0.5);
    }
    // The gaps were taken at 0, 0.5 and 1 s after the owner stopped. The copies trail at first and
    // must have closed in by the last reading.
    EXPECT_LT(gaps[2], gaps[0]);
    EXPECT_LT(gaps[2], 0.3f) << "copies settle on the owner's position";
}

TEST_F(HeroSync, HitShowsTheSameHealthEverywhere) {
    const std::int32_t victim = room.Spawn(1, {0, 0, 0}, Team::TeamTwo);
    room.Step(10);
    room.rig.On(0, [&] {
        // The hit is dealt on client 0, which does not own the victim, so the result has to travel
        // to the other two clients.
        room.Find<PlayerDamageHandler>(0, victim)->Damage(30.4f, 5, HeroGlobalData{Team::TeamOne, 0, 1, 1});
    });
    room.Step(10);
    for (int i = 0; i < 3; ++i) {
        auto* handler = room.Find<PlayerDamageHandler>(i, victim);
        // Damage is rounded up to whole points: 30.4 costs 31 and leaves 69. Clients that rounded
        // differently would drift apart with each hit.
        EXPECT_FLOAT_EQ(handler->HealthCurrent(), 100 - 31) << "client " << i;
        EXPECT_FALSE(handler->IsDead());
    }
}

TEST_F(HeroSync, OnlyTheOwnerDecidesTheDeathAndEveryoneSeesIt) {
    const std::int32_t victim = room.Spawn(1, {0, 0, 0}, Team::TeamTwo);
    room.Step(10);
    // A forged death from a client that does not own the hero is ignored everywhere.
    room.rig.On(2, [&] {
        Net::Network::Of(room.rig.App(2))
            .FindView(victim)
            ->RPC("DeathRPC", RpcTarget::All, {Value(std::int32_t{5}), HeroGlobalData{}.ToValue()});
    });
    room.Step(10);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(room.Find<PlayerDamageHandler>(i, victim)->IsDead()) << i;

    const HeroGlobalData killer{Team::TeamOne, 0, 1, 1};
    // This time the death follows from damage, which the owner evaluates itself. 500 is far above
    // the full 100, and health must stop at 0.
    room.rig.On(0, [&] { room.Find<PlayerDamageHandler>(0, victim)->Damage(500, 5, killer); });
    room.Step(10);
    for (int i = 0; i < 3; ++i) {
        auto* handler = room.Find<PlayerDamageHandler>(i, victim);
        EXPECT_TRUE(handler->IsDead()) << "client " << i;
        EXPECT_EQ(handler->HealthCurrent(), 0);
        // Passes when the list is empty, or when asking for player 2 yields a participant with
        // another ID. A dead player may still be in the room without being in the battle.
        EXPECT_FALSE(room.scenes[i].mode->GetPlayers().size() > 0 &&
                     room.scenes[i].mode->GetPlayer(2).ID == 2)
            << "removed from the players in battle on " << i;
        EXPECT_TRUE(room.Find<DeathController>(i, victim)->LastPlayed().has_value());
    }
    // The owner removes the hero after the grave delay (blood is off: a simple death, 3 s).
    room.Seconds(3.5);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(room.Find<PlayerLogicRoot>(i, victim), nullptr) << i;
}

TEST_F(HeroSync, DamageNumberOnlyOnAttackerAndVictim) {
    const std::int32_t victim = room.Spawn(1, {0, 0, 0}, Team::TeamTwo);
    room.Step(10);
    // Client 0's player (id 1) hits client 1's hero.
    room.rig.On(0, [&] {
        // The last field of the source is the player id 1. That names client 0 as the attacker,
        // although the hit itself reaches all clients.
        room.Find<PlayerDamageHandler>(0, victim)->Damage(12, 5, HeroGlobalData{Team::TeamOne, 0, 1, 1});
    });
    room.Step(10);
    auto shown = [&](int i) { return room.scenes[i].ui->HitControl->Shown(); };
    // An ASSERT, because the next line indexes the first number.
    ASSERT_EQ(shown(0).size(), 1u);
    EXPECT_EQ(shown(0)[0]->Label->text, "-12");
    EXPECT_EQ(shown(1).size(), 1u) << "the victim's own client";
    EXPECT_TRUE(shown(2).empty()) << "a third player sees no number";
}

TEST_F(HeroSync, MalformedPeerCallsAreIgnored) {
    const std::int32_t victim = room.Spawn(1, {0, 0, 0}, Team::TeamTwo);
    room.Step(10);
    const auto source = HeroGlobalData{Team::TeamOne, 0, 1, 1}.ToValue();
    // The arguments are damage, weapon, source identity and a position that may be empty. Each row
    // spoils one of them and keeps the rest valid, so a single missing check is enough to fail the
    // test. A NaN that got through would stay in the health for good, since any sum with NaN is
    // NaN again.
    const std::vector<Net::ValueArray> bad = {
        {Value(10.0f)},  // too short
        {Value(std::numeric_limits<float>::quiet_NaN()), Value(std::int32_t{5}), source, Value()},
        {Value(std::numeric_limits<float>::infinity()), Value(std::int32_t{5}), source, Value()},
        {Value(-20.0f), Value(std::int32_t{5}), source, Value()},  // would heal
        {Value("ten"), Value(std::int32_t{5}), source, Value()},
        {Value(10.0f), Value(std::int32_t{5}), Value(std::int32_t{7}), Value()},
        {Value(10.0f), Value(std::int32_t{5}), source, Value(glm::vec3(NAN, 0, 0))},
    };
    room.rig.On(2, [&] {
        auto* view = Net::Network::Of(room.rig.App(2)).FindView(victim);
        for (const auto& args : bad) view->RPC("DamageRPC", RpcTarget::All, args);
        view->RPC("HealRpc", RpcTarget::All, {Value(std::numeric_limits<float>::infinity())});
        view->RPC("SetSpeedFactorRPC", RpcTarget::Others, {Value(std::numeric_limits<float>::quiet_NaN())});
    });
    room.Step(10);
    // The owner is checked along with the copies: health must still be 100 and the speed factor 1
    // on all three clients.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(room.Find<PlayerDamageHandler>(i, victim)->HealthCurrent(), 100) << i;
        EXPECT_FLOAT_EQ(room.Find<PlayerLogicRoot>(i, victim)->SpeedFactor(), 1) << i;
    }
}

TEST_F(HeroSync, SpeedFactorIsStoredOnlyByTheOwner) {
    const std::int32_t id = room.Spawn(1, {0, 0, 0});
    room.Step(10);
    // Setting the factor on a copy sends it to the owner, whose client runs the hero, and leaves
    // the copy unchanged. Code on another client must not expect to read back the value it has
    // just set.
    room.rig.On(2, [&] { room.Find<PlayerLogicRoot>(2, id)->SetSpeedFactor(1.5f); });
    room.Step(10);
    EXPECT_FLOAT_EQ(room.Find<PlayerLogicRoot>(1, id)->SpeedFactor(), 1.5f);
    EXPECT_FLOAT_EQ(room.Find<PlayerLogicRoot>(2, id)->SpeedFactor(), 1) << "the sender keeps its copy";
    EXPECT_FLOAT_EQ(room.Find<PlayerLogicRoot>(0, id)->SpeedFactor(), 1);
}

}  // namespace
}  // namespace Quornix::Testing

namespace Quornix::Testing {

using namespace Heroes;

namespace {

TEST(HeroRoles, EightEntriesMakeABotWithANavigationAgent) {
    HeroRoom room(2);
    // The last argument asks for a bot. The bot role and its navigation agent must show on both
    // clients, not just on the one that spawned it.
    const std::int32_t bot = room.Spawn(0, {0, 0, 0}, Team::TeamTwo, true);
    const std::int32_t player = room.Spawn(1, {4, 0, 0});
    room.Step(10);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(room.Find<PlayerLogicRoot>(i, bot)->IsBotLogic());
        EXPECT_NE(room.Find<PlayerLogicRoot>(i, bot)->Agent(), nullptr);
        EXPECT_TRUE(room.Find<PlayerDamageHandler>(i, bot)->IsBot());
        EXPECT_FALSE(room.Find<PlayerLogicRoot>(i, player)->IsBotLogic());
        EXPECT_EQ(room.Find<PlayerLogicRoot>(i, player)->Agent(), nullptr);
    }
    // A bot never gets the newbie reduction, a player does on every client by that client's level.
    room.rig.On(1, [&] { HeroDataSource::Get().accountLevel = [] { return std::optional<int>(0); }; });
    // The level is set before this spawn, so the new hero starts with it.
    const std::int32_t newbie = room.Spawn(1, {8, 0, 0});
    room.Step(10);
    EXPECT_EQ(room.Find<PlayerDamageHandler>(1, newbie)->DamageReduction(), DamageMultiply::Eighty);
    // The same hero has a different reduction on client 0, where no level 0 was set. The reduction
    // is therefore local to a client and not part of the synchronised state.
    EXPECT_EQ(room.Find<PlayerDamageHandler>(0, newbie)->DamageReduction(), DamageMultiply::None);
}

TEST(HeroKill, TheOwnerReportsTheKillThroughTheKillersView) {
    HeroRoom room(2);
    const std::int32_t killer = room.Spawn(0, {0, 0, 0});
    const std::int32_t victim = room.Spawn(1, {4, 0, 0}, Team::TeamTwo);
    room.Step(10);
    std::vector<int> reports(2, 0);
    for (int i = 0; i < 2; ++i)
        room.rig.On(i, [&] {
            auto* view = Net::Network::Of(room.rig.App(i)).FindView(killer);
            // A counting handler is registered for the killer's view on each client. It ignores
            // malformed arguments and reports about other victims, so the totals below count this
            // one kill.
            view->RegisterRpc(view, "OnKillRpc",
                              [&reports, i, victim](const Net::ValueArray& a, const Net::MessageInfo&) {
                                  auto who = a.empty() ? std::nullopt : HeroGlobalData::FromValue(a[0]);
                                  if (who && who->OwnerViewID == victim)
                                      ++reports[static_cast<std::size_t>(i)];
                              });
        });
    // The source must be the killer's real identity, because the view id in it is how the report
    // finds the killer's view. The made-up sources in other tests carry view id 0.
    const auto source = room.Find<HeroGlobalDataComponent>(0, killer)->Data();
    room.rig.On(0, [&] { room.Find<PlayerDamageHandler>(0, victim)->Damage(1000, 5, source); });
    room.Step(12);
    // Two clients each counting 1 means one report was sent to all. If both clients reported the
    // death, each count would be 2.
    EXPECT_EQ(reports, (std::vector<int>{1, 1})) << "one report, seen on every client";
}

TEST(HeroUlta, UltaHealthReturnsToWhatItWas) {
    HeroRoom room(1);
    room.rig.On(0, [] {
        // The row holds 100 health for normal play and 300 for the ulta. It is installed before
        // the spawn so that the hero is built from it.
        HeroDataSource::Get().characterLevel = [](int, int) {
            return std::optional<HeroDataSource::CharacterLevel>({100, 300, BloodColor::Red});
        };
    });
    const std::int32_t id = room.Spawn(0, {0, 0, 0});
    room.Step(10);
    auto* handler = room.Find<PlayerDamageHandler>(0, id);
    auto* ulta = room.Find<Effects::Ulta::UltaController>(0, id);
    auto hit = [&](float d) {
        room.rig.On(0, [&] { handler->Damage(d, 5, HeroGlobalData{Team::TeamTwo, 0, 9, 7}); });
        room.Step(2);
    };
    hit(30);
    room.rig.On(0, [&] { ulta->OccurredStartUlta(); });
    // Starting the ulta raises the maximum to 300 and fills the health, whatever was left before,
    // here 70.
    EXPECT_FLOAT_EQ(handler->HealthMaximal(), 300);
    EXPECT_FLOAT_EQ(handler->HealthCurrent(), 300);
    hit(120);
    EXPECT_FLOAT_EQ(handler->HealthCurrent(), 180);
    room.rig.On(0, [&] { ulta->OccurredEndUlta(); });
    EXPECT_FLOAT_EQ(handler->HealthMaximal(), 100);
    // The 70 from before the ulta comes back. The 120 lost during it is not carried over, so the
    // old health has to be remembered at the start.
    EXPECT_FLOAT_EQ(handler->HealthCurrent(), 70);
}

TEST(HeroParticles, InstanceIdsStayInStepOnEveryClient) {
    HeroRoom room(2);
    const std::int32_t id = room.Spawn(0, {0, 0, 0});
    room.Seconds(1.5);
    auto* particles = room.Find<PlayerParticleHandler>(0, id);
    using P = PlayerParticleHandler::Position;
    std::vector<int> ids;
    room.rig.On(0, [&] {
        // The returned id is the position in the Created() list, and the second argument chooses
        // the effect.
        for (int k = 0; k < 3; ++k) ids.push_back(particles->CreateParticle(P::Body, k));
    });
    room.Step(10);
    room.rig.On(0, [&] {
        particles->DestroyParticle(1);
        // The new effect gets id 3, although slot 1 has just become free. Reusing or closing the
        // gap would let an id name different effects on clients that handle the messages at
        // different times.
        ids.push_back(particles->CreateParticle(P::Body, 3));
        particles->DestroyParticle(7);  // out of range: logged, nothing else
    });
    room.Step(10);
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 3}));
    for (int i = 0; i < 2; ++i) {
        const auto& created = room.Find<PlayerParticleHandler>(i, id)->Created();
        ASSERT_EQ(created.size(), 4u) << i;
        EXPECT_FALSE(created[1]) << "destroyed entries stay empty";
        EXPECT_TRUE(created[2]);
        EXPECT_EQ(created[2]->Name(), "ParticleSystems/Poison_Dot") << "id 2 still names the third effect";
    }
    // A floor effect far above the ground: the untimed form lists an empty object.
    room.rig.On(0, [&] {
        room.Find<PlayerLogicRoot>(0, id)->transform()->SetPosition({0, 10, 0});
        particles->CreateParticle(P::Floor, 0);
    });
    room.Step(1);
    // The placeholder still takes a place in the list, so later ids are not shifted.
    EXPECT_EQ(particles->Created().back()->Name(), "empty");
}

}  // namespace
}  // namespace Quornix::Testing

namespace Quornix::Testing {

// A player's hit in its own hero's name is bounded by what that hero's weapon and ulta deal, by the
// catalogue: an honest one lands everywhere, an inflated one nowhere, said once on each client.
TEST(HeroHits, AHitWithinTheAttackersWeaponLandsAndAnInflatedOneIsRefusedEverywhere) {
    using namespace Heroes;
    HeroRoom room(3);
    // The limit for a hit is worked out from the catalogue, so the game data has to be loaded
    // before the heroes spawn.
    room.LoadGameData();
    const std::int32_t attacker = room.Spawn(1, {5, 0, 0}, Team::TeamOne);
    const std::int32_t victim = room.Spawn(2, {0, 0, 0}, Team::TeamTwo);
    room.Step(1);
    for (auto [client, view] : {std::pair{1, attacker}, std::pair{2, victim}})
        room.rig.On(client, [&] { room.Find<WeaponSystem>(client, view)->HideWeapon(); });
    room.Seconds(1.5);
    const HeroGlobalData source = room.Find<HeroGlobalDataComponent>(1, attacker)->Data();
    auto health = [&](int client) { return room.Find<PlayerDamageHandler>(client, victim)->HealthCurrent(); };
    // Read from the hero instead of assuming 100, because the loaded data decides the health here.
    const float full = health(2);
    // Capturing starts before the first hit, so the count below covers the accepted hit as well as
    // the refused ones.
    for (int client = 0; client < 3; ++client) room.rig.App(client).GetLog().StartCapture();
    auto hit = [&](int client, float amount) {
        room.rig.On(client,
                    [&] { room.Find<PlayerDamageHandler>(client, victim)->Damage(amount, 5, source); });
        room.Step(10);
    };

    hit(1, 6);  // the uzi's hit at level 0
    for (int client = 0; client < 3; ++client)
        EXPECT_FLOAT_EQ(health(client), full - 6) << "client " << client;
    // Two different inflated amounts are sent, yet each client may log only one line. Repeated bad
    // hits must not flood the log.
    hit(1, 100000);
    hit(1, 5000);
    for (int client = 0; client < 3; ++client) {
        EXPECT_FLOAT_EQ(health(client), full - 6) << "client " << client;
        int lines = 0;
        for (const auto& line : room.rig.App(client).GetLog().Captured())
            if (line.text.find("is more than its source deals") != std::string::npos) ++lines;
        EXPECT_EQ(lines, 1) << "client " << client;
    }
    // The master's blasts name their shooter and are its own word.
    hit(0, 30);
    // 36 is the accepted 6 plus this 30. The call names the same attacker as before but comes from
    // client 0, the master, and so it lands.
    for (int client = 0; client < 3; ++client)
        EXPECT_FLOAT_EQ(health(client), full - 36) << "client " << client;
}

}  // namespace Quornix::Testing
