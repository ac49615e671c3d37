/*
 * Plays the heroes' ultas in a room of three clients and checks that their effects start, strike
 * and end as expected on the copies of the hero that the clients hold. Tests on the Ultas fixture
 * mostly spawn a group with Battle, adjust currentParameters on the clients, start the ulta on the
 * owner through StartAndWaitForLogic, step frames and compare what the copies show. Parameters
 * have to be set before the start, and frames must pass before another client can be asked about a
 * result. The plain tests beside them check tables, curves and direction formulas without a room.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "battle/net/SyncRigidbody.h"
#include "effects/ZarnTemporaryEffectHandler.h"
#include "effects/actions/BlackBox.h"
#include "effects/actions/DeathAction.h"
#include "effects/actions/StunAction.h"
#include "effects/actions/TemporaryAction.h"
#include "effects/core/TemporaryBuilder.h"
#include "effects/ultas/UltaAction.h"
#include "effects/ultas/UltaAssigner.h"
#include "effects/ultas/UltaButtonController.h"
#include "effects/ultas/UltaController.h"
#include "effects/ultas/UltaCuboCat.h"
#include "effects/ultas/UltaCuboCthulhu.h"
#include "effects/ultas/UltaCuboKin.h"
#include "effects/ultas/UltaCuboMario.h"
#include "effects/ultas/UltaCuboMouse.h"
#include "effects/ultas/UltaCuboVader.h"
#include "effects/ultas/UltaFinCube.h"
#include "effects/ultas/UltaHeroes.h"
#include "effects/visuals/ShaderEffects.h"
#include "foundation/widgets/TutorialElementPulsation.h"
#include "heroes/BattleRoster.h"
#include "heroes/PlayerDamageHandler.h"
#include "heroes/PlayerInstantData.h"
#include "heroes/PlayerLogicRoot.h"
#include "heroes/SkinController.h"
#include "heroes/explosions/Explosion.h"
#include "heroes/weapons/WeaponSystem.h"
#include "platform/engine/physics/Collider.h"
#include "platform/net/Network.h"
#include "platform/ui/Button.h"
#include "platform/ui/Sprite.h"
#include "tests/fixtures/battle/HeroRig.h"

using namespace Quornix;
using namespace Quornix::Effects;
using namespace Quornix::Effects::Ulta;
using Heroes::Team;
using State = UltaAbstract::UltaState;

namespace Quornix::Testing {

namespace {

// A creature that counts what reaches it.
class CountingMob : public Heroes::AbstractMob {
public:
    int damaged = 0, pushed = 0;
    Engine::Vector3 lastPush{0};
    void Damage(float, int, const Engine::Vector3&, const Heroes::HeroGlobalData&) override { ++damaged; }
    void PushBack(const Engine::Vector3& direction, float, float) override {
        ++pushed;
        lastPush = direction;
    }
};

// The values are the character ids given to SpawnHero and the UltaAssigner lookups, so they must
// match the game data. The enum is unscoped, so an entry converts to int by itself.
enum Hero {
    Cop = 0,
    Vader = 1,
    Mario = 3,
    Iron = 4,
    Batman = 5,
    Cat = 6,
    Dator = 7,
    Kin = 9,
    Nator = 10,
    Mouse = 11,
    Dadpul = 12,
    Fin = 15,
    Cthulhu = 17
};

// Three clients with the game's catalogues: client 0 owns the ulta's hero (team one) and an allied bot
// beside it, clients 1 and 2 each own an enemy hero (team two) within the ulta's radius.
class Ultas : public ::testing::Test {
protected:
    template <class T>
    T* Get(int client, std::int32_t view) {
        // Gives null when that client no longer has the view, for example after a dead hero's copy
        // was removed; a caller that may meet this has to test the pointer first.
        return room.Find<T>(client, view);
    }
    template <class F>
    auto On(int client, F&& f) {
        // Runs the callable with the given client as the current one and hands back its result.
        // Statics such as Net::Network::Get() depend on that. A fatal assertion inside the
        // callable leaves just the callable, not the test.
        return room.rig.On(client, std::forward<F>(f));
    }
    void SetUp() override {
        room.LoadGameData();
        for (int c = 0; c < room.Count(); ++c)
            Heroes::HeroTemplates::RegisterSkins(room.rig.App(c).GetResources());
    }
    std::int32_t SpawnHero(int client, int character, Team team, Engine::Vector3 at, bool bot = false) {
        // Players get client + 1 and bots 100 + client, so client 0's player is 1 and its bot 100.
        // A hero spawned later for the same player gets the same id again, as the test of the kept
        // charge needs.
        const auto id = static_cast<std::int16_t>(bot ? 100 + client : client + 1);
        return room.Spawn(
            client, at,
            Heroes::PlayerInstantData::Construct(team, "hero" + std::to_string(id), id, 5, character, 0, 0,
                                                 bot ? 0 : Heroes::PlayerInstantData::PlayerCommanderIndex));
    }
    // The ulta's hero with two enemies and an ally around it.
    void Battle(int character) {
        // Both enemies stand 3 units away, one ahead along z and one to the side along negative x,
        // with the ally 2 units away on the other side. The strike tests depend on this layout: a
        // box ahead of the hero meets enemy1 and misses enemy2.
        hero = SpawnHero(0, character, Team::TeamOne, {0, 0, 0});
        ally = SpawnHero(0, Cop, Team::TeamOne, {2, 0, 0}, true);
        enemy1 = SpawnHero(1, Cop, Team::TeamTwo, {0, 0, 3});
        enemy2 = SpawnHero(2, Cop, Team::TeamTwo, {-3, 0, 0});
        room.Seconds(1.5);  // the spawn hops land
        // Each hero is disarmed on the client that owns it, so no stray shot can change the health
        // and hit counts that the tests compare.
        for (auto [client, view] : {std::pair{0, hero}, {0, ally}, {1, enemy1}, {2, enemy2}})
            Disarm(client, view);
        room.Step(2);
    }
    void Disarm(int client, std::int32_t view) {
        // The weapons stay quiet for the whole test, also when an ulta shows them again.
        On(client, [&] {
            auto* weapons = Get<Heroes::WeaponSystem>(client, view);
            weapons->HideWeapon();
            weapons->SetEnabled(false);
        });
    }
    UltaController* Ulta(int client) { return Get<UltaController>(client, hero); }
    State StateOn(int client) {
        return On(client, [&] { return Ulta(client)->Logic()->CurrentUltaState; });
    }
    bool Using(int client) {
        return On(client, [&] { return Ulta(client)->IsUsingNow(); });
    }
    int Current(int client, std::int32_t view) {
        // The priority of the running action stands for the action itself. The tests read INT_MIN
        // as nothing running, INT_MAX as death, 500 as an ulta and 3000 as the Dator's ulta.
        return On(client, [&] { return Get<BlackBox>(client, view)->Currently()->Priority(); });
    }
    float Health(int client, std::int32_t view) {
        return On(client, [&] { return Get<Heroes::DamageHandler>(client, view)->HealthCurrent(); });
    }
    bool Afraid(int client, std::int32_t view) {
        return On(client, [&] { return Get<Heroes::PlayerLogicRoot>(client, view)->IsFear(); });
    }
    // The owner asks for the ulta and frames pass one at a time until the start clip has ended.
    void StartAndWaitForLogic(std::optional<float> duration = std::nullopt) {
        // Each copy of the logic has its own parameters, so the duration is written on the three
        // clients, before the start. A duration of 0 counts as given, since the optional is tested
        // and not the number.
        if (duration)
            for (int c = 0; c < room.Count(); ++c)
                On(c, [&] { Ulta(c)->Logic()->currentParameters.duration = *duration; });
        On(0, [&] { Ulta(0)->StartUltaAnimation(); });
        // Stops at the first frame in which the owner's logic works, so times counted afterwards
        // start there. After 120 frames it gives up; the assertion then ends just this helper, and
        // the calling test carries on with the failure recorded.
        for (int i = 0; i < 120 && !Using(0); ++i) room.Step(1);
        ASSERT_TRUE(Using(0));
    }

    // The damage taken by a hero, counted on every client.
    struct Hits {
        // Indexed by client. Declared before the connections and therefore destroyed after them,
        // as the connected handlers write here.
        std::array<int, 3> on{};
        std::vector<Engine::Connection> connections;
    };
    std::unique_ptr<Hits> CountHits(std::int32_t view) {
        // Kept on the heap because the handlers hold a raw pointer to it: the address stays the
        // same when ownership passes to the caller, who has to keep the result while hits are to
        // be counted.
        auto hits = std::make_unique<Hits>();
        for (int c = 0; c < room.Count(); ++c)
            On(c, [&] {
                hits->connections.push_back(Get<Heroes::DamageHandler>(c, view)->OnDamage.Connect(
                    [counts = hits.get(), c] { ++counts->on[static_cast<std::size_t>(c)]; }));
            });
        return hits;
    }
    // The same creature on every client at `at`.
    std::vector<CountingMob*> PlaceMob(Engine::Vector3 at) {
        // The creatures are made locally and not through the network, so the three are independent
        // and mobs[c] belongs to client c. Summing their counters tells how many clients acted.
        std::vector<CountingMob*> mobs;
        for (int c = 0; c < room.Count(); ++c)
            mobs.push_back(On(c, [&] {
                auto* object = Engine::GameObject::Create("Mob");
                object->SetTag("Mob");
                object->SetLayer(Engine::LayerMask::NameToLayer("Player"));
                object->transform()->SetPosition(at);
                object->AddComponent<Engine::SphereCollider>()->SetRadius(0.5f);
                return object->AddComponent<CountingMob>();
            }));
        return mobs;
    }
    int Pushes(int client, std::int32_t view) {
        return On(client, [&] { return Get<Battle::SyncRigidbody>(client, view)->AppliedPushes(); });
    }
    // The ulta weapon's damage at every level, on every client.
    void TuneUltaWeapon(int scriptId, float damage) {
        // Loads the game data again with a hook that overwrites Damage in the matching weapon's
        // levels. The id is compared as text, 1156 as "1156"; without a match nothing changes.
        // Call it before Battle, so that the heroes are spawned from the changed data.
        room.LoadGameData([&](nlohmann::json& weapons) {
            for (auto& weapon : weapons)
                if (weapon["ClientScriptId"] == std::to_string(scriptId))
                    for (auto& level : weapon["Levels"]) level["Damage"] = damage;
        });
    }
    // The components of a kind in client c's scene.
    template <class T>
    std::vector<T*> All(int client) {
        return On(client, [&] { return Engine::GameObject::FindObjectsOfType<T>(); });
    }
    Engine::Vector3 Position(int client, std::int32_t view) {
        return On(client,
                  [&] { return Get<Heroes::PlayerLogicRoot>(client, view)->transform()->Position(); });
    }
    bool CanRun(int client, std::int32_t view) {
        return On(client, [&] { return Get<Heroes::PlayerLogicRoot>(client, view)->IsCanRun(); });
    }

    HeroRoom room{3};
    std::int32_t hero = 0, ally = 0, enemy1 = 0, enemy2 = 0;
};

}  // namespace

// Character 2 is missing from the table, and the two lookups report that differently: animation 0
// but weapon -1, since 0 is a real weapon id there. Character 8 shows a third form, a null ulta.
TEST(UltaTable, RowsOfTheHeroes) {
    EXPECT_EQ(UltaAssigner::GetUltaAnimationByID(2), 0) << "Scorp has no row";
    EXPECT_EQ(UltaAssigner::GetUltaWeaponByType(0), 0) << "the Cop's weapon is 0, not -1";
    EXPECT_EQ(UltaAssigner::GetUltaWeaponByType(2), -1);
    EXPECT_EQ(UltaAssigner::GetUltaByCharID(8), nullptr);
    EXPECT_EQ(UltaAssigner::GetUltaAnimationByID(17), 5);
    EXPECT_EQ(UltaAssigner::GetUltaWeaponByType(10), 149);
    const auto cop = UltaAssigner::GetAudioForUlta(0);
    ASSERT_TRUE(cop);
    EXPECT_EQ(cop->GetAudioClip(AudioSystem::AudioClipTypeEnum::UltaDuration)->ArrayOfClips,
              std::vector<std::string>{"Audio/ultaDuration/ult_cop_duration"});
    EXPECT_EQ(cop->GetAudioClip(AudioSystem::AudioClipTypeEnum::UltaStart)->ArrayOfClips.front(),
              "Audio/ultaStart/ult_cop_start_1");
    const auto kin = UltaAssigner::GetAudioForUlta(9);
    ASSERT_TRUE(kin);
    EXPECT_EQ(kin->GetAudioClip(AudioSystem::AudioClipTypeEnum::UltaStart)->ArrayOfClips.size(), 3u);
    EXPECT_TRUE(kin->GetAudioClip(AudioSystem::AudioClipTypeEnum::UltaDuration)->ArrayOfClips.empty())
        << "no duration sound";
    EXPECT_EQ(UltaAssigner::GetPrepareUltaObject(3).objectName, "Ulta/Mario/Mario_Bottle");
    EXPECT_EQ(UltaAssigner::GetPrepareUltaObject(3).instancePlace, UltaAssigner::PlayerPart::rightHand);
    EXPECT_TRUE(UltaAssigner::GetPrepareUltaObject(5).IsEmpty());
}

TEST_F(Ultas, ParametersComeFromTheHerosRecordAtItsLevel) {
    On(0, [&] {
        const auto cop = UltaAssigner::GetUltaParametres(Cop, 2);
        ASSERT_TRUE(cop);
        EXPECT_FLOAT_EQ(cop->damage, 48);
        EXPECT_FLOAT_EQ(cop->duration, 6);
        EXPECT_FLOAT_EQ(cop->radius, 6);
        EXPECT_FLOAT_EQ(cop->scoreMurder, 25);
        EXPECT_FLOAT_EQ(cop->scorePerSecond, 1);
        EXPECT_FLOAT_EQ(cop->rateOfFire, 0.5f);
        EXPECT_EQ(cop->temporary.size(), 1u) << "the hero record's effect";
        EXPECT_FALSE(UltaAssigner::GetUltaParametres(2, 0)) << "no record for Scorp";
        // UltaAssigner gives an empty result where there is no record, while the controller's
        // function of the same name falls back to defaults, a rate of 0.2 and weapon -1, so its
        // result can be used directly.
        const auto fallback = UltaController::GetUltaParametres(2, 0);
        EXPECT_FLOAT_EQ(fallback.rateOfFire, 0.2f);
        EXPECT_EQ(fallback.weaponID, -1);
    });
}

TEST_F(Ultas, ScoreIsCappedAndOnlyKillsAddWhileTheUltaWorks) {
    Battle(Iron);
    On(0, [&] {
        // The first argument is the score gained by time, the second the score per kill. With 0 by
        // time the sums are exact: 95 + 20 = 115 is cut to 100. Later the first becomes 5, so that
        // a score still at 0 after a second means something.
        Ulta(0)->InitializeUltaScoresSettings(0, 20);
        Ulta(0)->SetUltaScores(95);
        Get<Heroes::WeaponSystem>(0, hero)->Killed.Invoke(Heroes::HeroGlobalData{}, 5);
        EXPECT_FLOAT_EQ(Ulta(0)->UltaScores(), 100);
        EXPECT_TRUE(Ulta(0)->IsCanUsed());
    });
    StartAndWaitForLogic(30);
    On(0, [&] {
        EXPECT_FLOAT_EQ(Ulta(0)->UltaScores(), 0) << "the start spends the score";
        Ulta(0)->InitializeUltaScoresSettings(5, 20);
    });
    room.Seconds(1);
    On(0, [&] {
        EXPECT_FLOAT_EQ(Ulta(0)->UltaScores(), 0) << "no score by time while the ulta works";
        Get<Heroes::WeaponSystem>(0, hero)->Killed.Invoke(Heroes::HeroGlobalData{}, 5);
        EXPECT_FLOAT_EQ(Ulta(0)->UltaScores(), 20);
    });
}

TEST_F(Ultas, ADurationOfZeroEndsTwoFramesAfterTheFirstUsingFrame) {
    Battle(Iron);
    StartAndWaitForLogic(0);
    // Duration 0 still passes through the end states frame by frame: UsingEnd, then StatesComplete
    // with IsUsingNow still true, then None with it false. That the resolver has dropped the
    // action is checked one frame after that, in a step of its own.
    for (int i = 0; i < 3 && StateOn(0) != State::us3_UsingEnd; ++i) room.Step(1);
    ASSERT_EQ(StateOn(0), State::us3_UsingEnd) << "the first using frame moves on without a using step";
    room.Step(1);
    EXPECT_EQ(StateOn(0), State::us5_StatesComplete);
    EXPECT_TRUE(Using(0));
    room.Step(1);
    EXPECT_FALSE(Using(0));
    EXPECT_EQ(StateOn(0), State::us0_None);
    room.Step(1);
    EXPECT_EQ(Current(0, hero), INT_MIN) << "the ulta action is finished";
    On(0, [&] { EXPECT_TRUE(Get<Heroes::WeaponSystem>(0, hero)->IsWeaponActive()); });
}

// A stun outranks the ulta while its start clip plays: the forced end starts the logic and ends it in the
// same call on every client, so the Cop's fear still reaches the enemies and the charge is spent once.
// The clip was cut short by "Idle": the hero's later ultas must still run their logic and end, a bot's too.
TEST_F(Ultas, AForcedEndDuringTheStartClipStillActsAndLeavesLaterUltasWorking) {
    Battle(Cop);
    // Client 0 owns both heroes and both are Cops, so the same expectations hold for each pass.
    // The second pass needs the first one's fear and actions to have run out, as both frighten the
    // same enemies.
    for (auto [owner, view] : {std::pair{0, hero}, {0, ally}}) {
        SCOPED_TRACE(view == hero ? "the player's hero" : "a bot");
        auto ulta = [&](int c) { return Get<UltaController>(c, view); };
        auto using_ = [&](int c) { return On(c, [&] { return ulta(c)->IsUsingNow(); }); };
        // Only the ulta's own fear: the hero record's effect adds a fear of its own.
        for (int c = 0; c < 3; ++c) On(c, [&] { ulta(c)->Logic()->currentParameters.temporary.clear(); });
        for (int c = 0; c < 3; ++c) On(c, [&] { ulta(c)->Logic()->currentParameters.duration = 2; });
        // The frightened enemies ran off: back within the ulta's radius, each moved by its owner.
        auto regroup = [&] {
            for (auto [client, enemy, at] : {std::tuple{1, enemy1, Engine::Vector3(0, 0, 3)},
                                             std::tuple{2, enemy2, Engine::Vector3(-3, 0, 0)}})
                On(client,
                   [&] { Get<Heroes::PlayerLogicRoot>(client, enemy)->transform()->SetPosition(at); });
            room.Step(6);
        };
        regroup();
        On(owner, [&] {
            // The charge is filled by hand and the gain by time set to 0, so the score can be
            // compared with exactly 0 after the start and after the cut.
            ulta(owner)->SetUltaScores(100);
            ulta(owner)->InitializeUltaScoresSettings(0, 20);
            ulta(owner)->StartUltaAnimation();
        });
        // Twelve frames, 0.2 s, are long enough for the ulta action with priority 500 to take over
        // and short enough for the clip to be still running; the stun has to land in this gap.
        room.Step(12);
        ASSERT_FALSE(using_(owner)) << "the start clip still plays";
        ASSERT_EQ(Current(owner, view), 500);
        EXPECT_FLOAT_EQ(On(owner, [&] { return ulta(owner)->UltaScores(); }), 0)
            << "the start spends the charge";
        // The 0.5 s stun goes into the owner's resolver directly and displaces the clip's action.
        // The 2.5 s waited below cover it as well as the 2 s fear.
        On(owner, [&] { Get<BlackBox>(owner, view)->Add(std::make_shared<ActionResolver::Stun>(0.5f)); });
        room.Step(2);
        EXPECT_FALSE(using_(owner)) << "started and ended at the resolver's step";
        room.Step(3);
        for (auto [client, enemy] : {std::pair{1, enemy1}, {2, enemy2}})
            EXPECT_TRUE(Afraid(client, enemy)) << "the cancelled ulta still frightens on " << client;
        EXPECT_FALSE(Afraid(0, view == hero ? ally : hero)) << "allies are untouched";
        room.Seconds(2.5);  // the fear and the stun run out
        for (int c = 0; c < 3; ++c) EXPECT_FALSE(using_(c)) << c;
        EXPECT_EQ(Current(owner, view), INT_MIN);
        EXPECT_FLOAT_EQ(On(owner, [&] { return ulta(owner)->UltaScores(); }), 0)
            << "spent once: neither refunded nor spent again";
        // Two more rounds follow the cut one, since a state left behind could let the next ulta
        // through and stop the one after it.
        for (int round = 2; round <= 3; ++round) {
            SCOPED_TRACE(round);
            regroup();
            On(owner, [&] {
                ulta(owner)->SetUltaScores(100);
                ulta(owner)->StartUltaAnimation();
            });
            std::array<bool, 3> ran{};
            // The flags latch per client, because the copies need not start in the same frame; the
            // loop ends once the three have been seen working, or after 120 frames.
            for (int f = 0; f < 120 && !(ran[0] && ran[1] && ran[2]); ++f) {
                room.Step(1);
                for (int c = 0; c < 3; ++c) ran[static_cast<std::size_t>(c)] |= using_(c);
            }
            room.Step(3);
            for (int c = 0; c < 3; ++c)
                EXPECT_TRUE(ran[static_cast<std::size_t>(c)]) << "the logic ran on " << c;
            for (auto [client, enemy] : {std::pair{1, enemy1}, {2, enemy2}})
                EXPECT_TRUE(Afraid(client, enemy)) << client;
            room.Seconds(2.5);
            for (int c = 0; c < 3; ++c) EXPECT_FALSE(using_(c)) << "ended on " << c;
            EXPECT_EQ(Current(owner, view), INT_MIN) << "the ulta action finished";
            EXPECT_TRUE(CanRun(owner, view));
            On(owner, [&] { EXPECT_TRUE(Get<Heroes::WeaponSystem>(owner, view)->IsWeaponActive()); });
        }
        room.Seconds(0.5);
    }
}

// Death and round end end the ulta with its own end: the Cat's speed and smoke, the Dator's cloak,
// invulnerability and effect resistance are gone from the hero on every client.
class UltaEnds : public Ultas, public ::testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(UltaEnds, LeaveNoUltaSettingOnTheHero) {
    const auto [character, byDeath] = GetParam();
    Battle(character);
    const float speed = On(0, [&] { return Get<Heroes::PlayerLogicRoot>(0, hero)->SpeedFactor(); });
    // 30 s is far beyond the test's length, so an ulta that ends here was ended by the death or
    // the round, not by its own time.
    StartAndWaitForLogic(30);
    room.Seconds(1);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Using(i)) << i;
    if (character == Cat) {
        On(0, [&] { ASSERT_NEAR(Get<Heroes::PlayerLogicRoot>(0, hero)->SpeedFactor(), speed * 1.3f, 1e-5); });
    } else {
        // A shown weight of INT_MAX marks the cloak. It is read on client 1, which does not own
        // the hero, to see the cloak on a remote copy.
        ASSERT_EQ(On(1, [&] { return Get<ShaderEffects>(1, hero)->ShownWeight(); }), INT_MAX) << "cloaked";
        On(0, [&] { ASSERT_TRUE(Get<Heroes::PlayerDamageHandler>(0, hero)->IsInvulnerable()); });
    }
    if (byDeath) {
        // The water takes an invulnerable hero too.
        On(0, [&] {
            Get<Heroes::DamageHandler>(0, hero)->SafeDeath(Heroes::DamageHandler::WATER_DAMAGE,
                                                           Heroes::HeroGlobalData::Empty());
        });
    } else {
        for (int i = 0; i < 3; ++i) On(i, [&] { Heroes::BattleRoster::Current()->EndRound(1); });
    }
    room.Step(6);
    int seen = 0;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Has to come first: Using and the lookups below follow the pointer without a check.
        if (!Get<UltaController>(i, hero)) continue;  // a dead hero's copy already taken away
        ++seen;
        EXPECT_FALSE(Using(i));
        On(i, [&] {
            auto* root = Get<Heroes::PlayerLogicRoot>(i, hero);
            EXPECT_FLOAT_EQ(root->GroundCheckDistance(), 1);
            if (i == 0) {
                EXPECT_NEAR(root->SpeedFactor(), speed, 1e-5) << "the owner's speed is its own again";
            }
            EXPECT_NE(Get<ShaderEffects>(i, hero)->ShownWeight(), INT_MAX) << "not cloaked";
            EXPECT_FALSE(Get<Heroes::PlayerDamageHandler>(i, hero)->IsInvulnerable());
            EXPECT_FALSE(Get<ZarnTemporaryEffectHandler>(i, hero)->ResisteAllEffects());
            if (auto* cat = dynamic_cast<UltaCuboCat*>(Ulta(i)->Logic())) {
                EXPECT_FALSE(cat->ShowsSmoke());
            }
        });
    }
    // Guards against an empty pass: with the copies gone everywhere, the loop would have checked
    // nothing.
    EXPECT_GT(seen, 0) << "some copy is left to look at";
}

// Two heroes times two endings make four runs, named like CatByDeath or DatorByRoundEnd;
// GoogleTest needs the names to be distinct. The int{} turns the enum entries into the int of the
// parameter tuple.
INSTANTIATE_TEST_SUITE_P(CatAndDator, UltaEnds,
                         ::testing::Combine(::testing::Values(int{Cat}, int{Dator}), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) == Cat ? "Cat" : "Dator") +
                                    (std::get<1>(info.param) ? "ByDeath" : "ByRoundEnd");
                         });

// A death that comes while the ulta works asks the ulta to end and waits for the controller to report its
// end; only then does the hero die, on every client.
TEST_F(Ultas, ADeathDuringAWorkingUltaWaitsForTheUltasEnd) {
    Battle(Iron);
    StartAndWaitForLogic(30);
    On(0, [&] {
        Get<BlackBox>(0, hero)->Add(
            std::make_shared<ActionResolver::DeathAction>(Heroes::HeroGlobalData{}, 5));
    });
    bool endedFirst = true;
    // Until death is the running action the hero must not be dead, and in the frame where it takes
    // over the ulta must have ended. The flag starts as true, so it means something only together
    // with the assertion that death arrived within 60 frames.
    for (int f = 0; f < 60 && Current(0, hero) != INT_MAX; ++f) {
        room.Step(1);
        if (Current(0, hero) == INT_MAX)
            endedFirst = !Using(0);
        else
            EXPECT_FALSE(On(0, [&] { return Get<Heroes::PlayerDamageHandler>(0, hero)->IsDead(); }))
                << "no death while the ulta ends";
    }
    ASSERT_EQ(Current(0, hero), INT_MAX) << "the death followed";
    EXPECT_TRUE(endedFirst) << "the ulta had ended when the death took over";
    room.Step(6);
    for (int c = 0; c < 3; ++c) {
        EXPECT_FALSE(Using(c)) << "the copy on client " << c << " ended too";
        EXPECT_TRUE(On(c,
                       [&] {
                           auto* damage = Get<Heroes::PlayerDamageHandler>(c, hero);
                           return !damage || damage->IsDead();
                       }))
            << "dead on client " << c;
    }
}

TEST_F(Ultas, AStartRefusedWhileAfraidEndsTheActionAndTheResolverMovesOn) {
    Battle(Iron);
    On(0, [&] {
        // The flag is set directly and no fear action is added, so the ulta's action has the
        // resolver to itself and INT_MIN afterwards means that it finished.
        Get<Heroes::PlayerLogicRoot>(0, hero)->SetIsFear(true);
        Ulta(0)->StartUltaAnimation();
    });
    room.Step(3);
    EXPECT_EQ(Current(0, hero), INT_MIN) << "the refused ulta's action finished";
    EXPECT_FALSE(Using(0));
    On(0, [&] { Get<BlackBox>(0, hero)->Add(std::make_shared<ActionResolver::Stun>(1)); });
    room.Step(2);
    EXPECT_EQ(Current(0, hero), ActionResolver::Stun::PRIORITY) << "later requests are still admitted";
}

TEST_F(Ultas, OnlyTheOwnerEndsTheUlta) {
    Battle(Iron);
    StartAndWaitForLogic(30);
    room.Step(6);
    ASSERT_TRUE(Using(1));
    // The call on client 1 must not even end that client's own copy, which is why Using is checked
    // there too. The same call on the owner ends the three copies.
    On(1, [&] { Ulta(1)->InstantEndUlta(); });
    room.Step(6);
    for (int c = 0; c < 3; ++c) EXPECT_TRUE(Using(c)) << "another client's end is not sent; " << c;
    On(0, [&] { Ulta(0)->InstantEndUlta(); });
    room.Step(6);
    for (int c = 0; c < 3; ++c) EXPECT_FALSE(Using(c)) << c;
}

TEST_F(Ultas, TheDatorUltaOutranksAStun) {
    Battle(Dator);
    for (auto [character, view] : {std::pair{Dator, hero}, {Cop, enemy1}}) {
        const int client = view == hero ? 0 : 1;
        // Both heroes go through the same steps: a 10 s stun first, then the start of the ulta.
        // The Dator's action at 3000 replaces the stun, while the Cop's at 500 does not.
        On(client, [&] { Get<BlackBox>(client, view)->Add(std::make_shared<ActionResolver::Stun>(10)); });
        room.Step(2);
        On(client, [&] { Get<UltaController>(client, view)->StartUltaAnimation(); });
        room.Step(3);
        EXPECT_EQ(Current(client, view), character == Dator ? 3000 : ActionResolver::Stun::PRIORITY)
            << character;
    }
    room.Seconds(1.2);
    EXPECT_TRUE(Using(0)) << "the Dator's ulta runs through the stun";
}

TEST_F(Ultas, TheDatorBlastHitsEnemiesOnceAndSkipsAllies) {
    Battle(Dator);
    for (int c = 0; c < 3; ++c) On(c, [&] { Ulta(c)->Logic()->currentParameters.damage = 10; });
    const float before1 = Health(1, enemy1), beforeAlly = Health(0, ally);
    StartAndWaitForLogic(1);
    On(0, [&] {
        EXPECT_TRUE(Get<Heroes::PlayerDamageHandler>(0, hero)->IsInvulnerable());
        EXPECT_TRUE(Get<ZarnTemporaryEffectHandler>(0, hero)->ResisteAllEffects());
    });
    // 0.7 s lies within the 1 s duration, when the cloak must show. A further second goes past the
    // end, where the damage is settled and cloak, invulnerability and resistance must be gone.
    room.Seconds(0.7);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(On(c, [&] { return Get<ShaderEffects>(c, hero)->ShownWeight(); }), INT_MAX)
            << "cloaked on " << c;
    room.Seconds(1);
    const float damage = On(0, [&] { return Ulta(0)->Logic()->currentParameters.damage; });
    for (int c = 0; c < 3; ++c) {
        EXPECT_FLOAT_EQ(Health(c, enemy1), before1 - damage) << "one blast hit, seen on " << c;
        EXPECT_FLOAT_EQ(Health(c, ally), beforeAlly) << "the ally is spared on " << c;
        EXPECT_NE(On(c, [&] { return Get<ShaderEffects>(c, hero)->ShownWeight(); }), INT_MAX) << c;
    }
    On(0, [&] {
        EXPECT_FALSE(Get<Heroes::PlayerDamageHandler>(0, hero)->IsInvulnerable());
        EXPECT_FALSE(Get<ZarnTemporaryEffectHandler>(0, hero)->ResisteAllEffects());
    });
}

TEST_F(Ultas, BatmanDamagesAndHealsOnceFromTheOwner) {
    Battle(Batman);
    On(0, [&] {
        Get<Heroes::DamageHandler>(0, hero)->Damage(50, 5, Heroes::HeroGlobalData{Team::TeamTwo, 2, 9, 2});
    });
    room.Step(6);
    const float hurt = Health(0, hero), before1 = Health(1, enemy1), before2 = Health(2, enemy2);
    StartAndWaitForLogic(5);
    room.Step(6);
    const float damage = On(0, [&] { return Ulta(0)->Logic()->currentParameters.damage; });
    for (int c = 0; c < 3; ++c) {
        EXPECT_FLOAT_EQ(Health(c, enemy1), before1 - damage) << c;
        EXPECT_FLOAT_EQ(Health(c, enemy2), before2 - damage) << c;
        // Healing is 15 % of the damage dealt to both enemies: with a damage of 40 it would be 2 *
        // 40 * 0.15 = 12. Had the three clients healed separately, the gain would be three times
        // that.
        EXPECT_NEAR(Health(c, hero), hurt + 2 * damage * 0.15f, 1e-3) << "healed once, seen on " << c;
    }
}

TEST_F(Ultas, TheCopsFearReachesEveryEnemyOnItsOwnClient) {
    Battle(Cop);
    // Only the ulta's own fear: the hero record's effect adds a fear of its own.
    for (int c = 0; c < 3; ++c) On(c, [&] { Ulta(c)->Logic()->currentParameters.temporary.clear(); });
    StartAndWaitForLogic(3);
    room.Step(3);
    EXPECT_TRUE(Afraid(1, enemy1));
    EXPECT_TRUE(Afraid(2, enemy2));
    EXPECT_EQ(Current(1, enemy1), UltaCuboCop::FearPriority);
    EXPECT_EQ(Current(2, enemy2), UltaCuboCop::FearPriority);
    EXPECT_FALSE(Afraid(0, ally)) << "allies are untouched";
    // Each enemy runs its own fear: a higher action ending one leaves the other.
    On(1, [&] {
        // An effect of 0.1 s wrapped at priority 1200 serves as the higher action. It goes to
        // enemy1's resolver on client 1 and must not touch enemy2's fear.
        Core::TemporaryBuilder<> quick;
        quick.InitByLifetime("quick", 0.1f);
        Get<BlackBox>(1, enemy1)->Add(
            std::make_shared<ActionResolver::TemporaryAction>(quick.Build(), 1200, false));
    });
    room.Step(3);
    EXPECT_FALSE(Afraid(1, enemy1));
    EXPECT_TRUE(Afraid(2, enemy2));
    room.Seconds(3.2);
    EXPECT_FALSE(Afraid(2, enemy2)) << "the fear lasts the ulta's duration";
}

TEST_F(Ultas, TheDadpulCurseReachesEveryEnemyOnItsOwnClient) {
    Battle(Dadpul);
    StartAndWaitForLogic(3.5f);
    room.Step(3);
    On(0, [&] {
        EXPECT_EQ(Get<Heroes::WeaponSystem>(0, hero)->WeaponData().WeaponID(), 148) << "the ulta weapon";
    });
    for (auto [client, view] : {std::pair{1, enemy1}, {2, enemy2}}) {
        EXPECT_TRUE(Afraid(client, view)) << client;
        EXPECT_EQ(Current(client, view), UltaCuboDeadpool::CursePriority) << client;
        On(client, [&] {
            auto* skin = Get<Heroes::SkinController>(client, view)->ShownSkin();
            ASSERT_NE(skin, nullptr);
            EXPECT_NE(skin->Name().find("hotdog_man"), std::string::npos) << client;
        });
    }
    EXPECT_FALSE(Afraid(0, ally));
    // 4 s outlast the 3.5 s duration, which bounds the curse on the enemies as well as the hero's
    // ulta weapon 148.
    room.Seconds(4);
    for (auto [client, view] : {std::pair{1, enemy1}, {2, enemy2}})
        EXPECT_FALSE(Afraid(client, view)) << client;
    On(0, [&] {
        EXPECT_NE(Get<Heroes::WeaponSystem>(0, hero)->WeaponData().WeaponID(), 148)
            << "its own weapon is back";
    });
}

TEST_F(Ultas, TheNatorStrikeBoxLiesAheadOfTheHero) {
    Battle(Nator);
    On(0, [&] {
        auto* nator = dynamic_cast<UltaCubonator*>(Ulta(0)->Logic());
        ASSERT_NE(nator, nullptr);
        const auto box = nator->StrikeBox();
        const auto position = Get<Heroes::PlayerLogicRoot>(0, hero)->transform()->Position();
        const auto forward = Get<Heroes::PlayerLogicRoot>(0, hero)->transform()->Forward();
        // The box begins at the hero and reaches forward: its centre lies one half length ahead,
        // so a half length of 4 would cover 0 to 8 units in front. Its height covers 0.25 to 1.75
        // above the hero's position, 1 plus or minus 0.75.
        EXPECT_NEAR(
            glm::length(box.center - (position + forward * (box.halfExtents.z) + Engine::Vector3(0, 1, 0))),
            0, 1e-4);
        EXPECT_FLOAT_EQ(box.halfExtents.y, 0.75f);
    });
}

TEST_F(Ultas, DeathKeepsTheChargeForTheNextHeroOfTheCategory) {
    On(0, [&] { room.scenes[0].ui->CreatePlayer(VantrelLab::Nivorn::ClassCategory::Firearm); });
    hero = SpawnHero(0, Iron, Team::TeamOne, {0, 0, 0});
    room.Seconds(1.5);
    On(0, [&] {
        Ulta(0)->SetUltaScores(60);
        Get<Heroes::DamageHandler>(0, hero)->Damage(1000, 5, Heroes::HeroGlobalData{Team::TeamTwo, 2, 9, 2});
    });
    room.Step(6);
    // The score still rose by time in the frames before the death.
    On(0, [&] { EXPECT_NEAR(room.scenes[0].ui->GetUltaScore(), 60, 0.2); });
    // The second hero has the same player id and character as the first and takes over the stored
    // charge. The tolerance grows from 0.2 to 0.3 because more frames have added score by time.
    const auto next = SpawnHero(0, Iron, Team::TeamOne, {4, 0, 0});
    room.Step(3);
    On(0, [&] { EXPECT_NEAR(Get<UltaController>(0, next)->UltaScores(), 60, 0.3); });
}

TEST_F(Ultas, TheButtonFillsAndTurnsReadyWhenFull) {
    hero = SpawnHero(0, Iron, Team::TeamOne, {0, 0, 0});
    room.Seconds(1.5);
    On(0, [&] {
        auto* button = room.scenes[0].ui->ultaButtonController.Get();
        Ulta(0)->SetUltaScores(99.9f);
        EXPECT_NEAR(button->_ultaProgress->fillAmount, 0.999f, 1e-5);
        EXPECT_FALSE(button->_readyButton->ActiveSelf());
        EXPECT_FALSE(button->_uiButton->Enabled()) << "no presses";
        Ulta(0)->SetUltaScores(100);
        EXPECT_TRUE(button->_readyButton->ActiveSelf());
        EXPECT_TRUE(button->_uiButton->Enabled());
        button->StopPulsation();
        EXPECT_FALSE(button->IsPulsation()) << "stopping without a pulse does nothing";
        button->StartPulsation();
        EXPECT_TRUE(button->IsPulsation());
        // The pulse is a component on the button's own object, with scale limits 2 % to either
        // side of full size.
        auto* pulse = button->gameObject()->GetComponent<UIScripts::TutorialElementPulsation>();
        ASSERT_NE(pulse, nullptr) << "the tutorial's own pulsation";
        EXPECT_FLOAT_EQ(pulse->speed, 15);
        EXPECT_FLOAT_EQ(pulse->minScale.x, 0.98f);
        EXPECT_FLOAT_EQ(pulse->maxScale.x, 1.02f);
    });
    On(0, [&] {
        auto* button = room.scenes[0].ui->ultaButtonController.Get();
        button->StopPulsation();
        EXPECT_FALSE(button->IsPulsation());
    });
    // IsPulsation turns false in the call itself, while the component gets a frame for its removal
    // to take effect before it is looked for.
    room.Step(1);
    On(0, [&] {
        auto* button = room.scenes[0].ui->ultaButtonController.Get();
        EXPECT_EQ(button->gameObject()->GetComponent<UIScripts::TutorialElementPulsation>(), nullptr)
            << "switched off with the pulse";
        // A press reaches the hero through the interface root.
        room.scenes[0].ui->OnUltaButtonClick();
    });
    room.Step(3);
    EXPECT_EQ(Current(0, hero), 500);
}

TEST_F(Ultas, TheSharkPathFollowsTheGroundWithinItsDistance) {
    Battle(Iron);
    struct Case {
        float distance;
        std::size_t points;
    };
    // The start point, then one point every 2 units while the distance allows: 5 gives three more.
    for (const Case c : {Case{-1, 1}, Case{0, 2}, Case{1, 2}, Case{5, 4}}) {
        // The counts fit a rule that sets a further point as long as the length covered so far
        // does not exceed the distance: for 5 at 0, 2 and 4, for 1 at 0 alone, for -1 not at all.
        // The path can therefore run past the distance, 6 units for 5.
        const auto view = On(0, [&] {
            return Net::Network::Get()
                .Instantiate("Ulta/Cthulhu/Shark", {0, 0, 10}, Engine::Quat::Identity(), 0,
                             CthulhuSharkMover::Data(c.distance, Team::TeamOne))
                ->GetComponent<Net::NetworkView>()
                ->ViewId();
        });
        room.Step(1);
        const auto path = On(0, [&] {
            auto points = Get<CthulhuSharkMover>(0, view)->PathPoints();
            Net::Network::Get().Destroy(Net::Network::Get().FindView(view));
            return points;
        });
        ASSERT_EQ(path.size(), c.points) << c.distance;
        for (std::size_t i = 1; i < path.size(); ++i) {
            EXPECT_NEAR(path[i].z - path[i - 1].z, 2, 1e-3) << c.distance;
            EXPECT_NEAR(path[i].y, 0, 1e-3) << "on the ground";
        }
    }
    room.Step(3);
    // Without its data a shark neither swims nor strikes.
    const auto bare = On(0, [&] {
        // A single string takes the place of the distance and team that Data is given. After four
        // frames the shark must be gone from its owner and from client 1 as well.
        return Net::Network::Get()
            .Instantiate("Ulta/Cthulhu/Shark", {0, 0, 10}, Engine::Quat::Identity(), 0,
                         {Net::Value(std::string("far"))})
            ->GetComponent<Net::NetworkView>()
            ->ViewId();
    });
    room.Step(4);
    EXPECT_EQ(Get<CthulhuSharkMover>(0, bare), nullptr) << "its owner took it away";
    EXPECT_TRUE(All<CthulhuSharkMover>(1).empty());
}

TEST_F(Ultas, OneSharkCatchesDragsAndReleasesItsCatchThenStrikes) {
    TuneUltaWeapon(1156, 10);
    Battle(Cthulhu);
    const float before1 = Health(1, enemy1), before2 = Health(2, enemy2), beforeAlly = Health(0, ally);
    const float start1 = Position(1, enemy1).z;
    StartAndWaitForLogic(3);
    room.Step(2);
    for (int c = 0; c < 3; ++c) {
        const auto sharks = All<CthulhuSharkMover>(c);
        ASSERT_EQ(sharks.size(), 1u) << "one shark on client " << c;
        EXPECT_EQ(On(c, [&] { return sharks.front()->PathPoints().size(); }), 4u)
            << "distance 5, seen on " << c;
    }
    EXPECT_FALSE(CanRun(1, enemy1)) << "caught on its owner's client";
    room.Step(10);
    EXPECT_GT(Position(1, enemy1).z, start1 + 1) << "carried along";
    room.Seconds(0.6);
    for (int c = 0; c < 3; ++c)
        EXPECT_FALSE(On(c, [&] { return All<CthulhuSharkMover>(c).front()->IsCanMove(); }))
            << "surfaced on " << c;
    EXPECT_TRUE(CanRun(1, enemy1)) << "let go when it surfaced";
    // Four points with 2 units between them make a path of 6, and the catch travels with the
    // shark, give or take 1.
    EXPECT_NEAR(Position(1, enemy1).z - start1, 6, 1) << "carried the length of the path";
    // The strike follows the surfacing, so damage is checked six frames later. It equals the 10
    // set by TuneUltaWeapon, taken off once although three clients show the shark.
    room.Step(6);
    const float damage = 10;
    for (int c = 0; c < 3; ++c) {
        EXPECT_FLOAT_EQ(Health(c, enemy1), before1 - damage) << "one strike, seen on " << c;
        EXPECT_FLOAT_EQ(Health(c, enemy2), before2) << "out of the strike's reach on " << c;
        EXPECT_FLOAT_EQ(Health(c, ally), beforeAlly) << c;
    }
    room.Seconds(1);
    for (int c = 0; c < 3; ++c) EXPECT_TRUE(All<CthulhuSharkMover>(c).empty()) << "gone from client " << c;
    for (auto [client, view] : {std::pair{1, enemy1}, {2, enemy2}, {0, ally}})
        EXPECT_TRUE(CanRun(client, view));
}

TEST_F(Ultas, ASharkTakenAwayMidSwimLeavesNoHeroHeld) {
    Battle(Iron);
    // A long swim through the enemy ahead of it, taken away by its owner before it surfaces.
    const auto view = On(0, [&] {
        // Starts at z = 2 with enemy1 at z = 3 and a distance of 40, so the catch comes at once
        // and the surfacing, which would release it, is far off. Enemy2 stands 3 units to the
        // side.
        auto* shark =
            Net::Network::Get().Instantiate("Ulta/Cthulhu/Shark", {0, 0, 2}, Engine::Quat::Identity(), 0,
                                            CthulhuSharkMover::Data(40, Team::TeamOne));
        return shark->GetComponent<Net::NetworkView>()->ViewId();
    });
    room.Step(8);
    ASSERT_FALSE(CanRun(1, enemy1)) << "caught";
    EXPECT_TRUE(CanRun(2, enemy2)) << "not in the way";
    On(0, [&] { Net::Network::Get().Destroy(Net::Network::Get().FindView(view)); });
    room.Step(4);
    EXPECT_TRUE(CanRun(1, enemy1));
    EXPECT_TRUE(All<CthulhuSharkMover>(1).empty());
}

TEST_F(Ultas, AnAllyArmsTheSharksStopAtTheNextObstacleWithoutBeingCaught) {
    Battle(Iron);
    const auto view = On(0, [&] {
        // The wall is a plain object in the owner's scene and is not networked. Being 1 deep and
        // centred at z = 6, it has its front face at 5.5, so the shark must halt before 6.
        auto* wall = Engine::GameObject::Create("Wall");
        wall->SetLayer(Engine::LayerMask::NameToLayer("Bittable"));
        wall->transform()->SetPosition({2, 1, 6});
        wall->AddComponent<Engine::BoxCollider>()->SetSize({4, 2, 1});
        // Through the ally at (2, 0, 0) towards the wall.
        return Net::Network::Get()
            .Instantiate("Ulta/Cthulhu/Shark", {2, 0, -1}, Engine::Quat::Identity(), 0,
                         CthulhuSharkMover::Data(20, Team::TeamOne))
            ->GetComponent<Net::NetworkView>()
            ->ViewId();
    });
    room.Step(3);
    On(0, [&] {
        auto* shark = Get<CthulhuSharkMover>(0, view);
        // The ally sets this flag and makes the shark visible, yet is not held: finding a hero and
        // catching one are separate steps.
        EXPECT_TRUE(shark->EnemyWasFound());
        EXPECT_EQ(shark->gameObject()->Layer(), Engine::LayerMask::NameToLayer("Weapon")) << "visible";
        EXPECT_EQ(shark->Catch().HeldHeroes(), 0u) << "the ally is not caught";
        // The fade adds 0.5 over 1.5 s. After three frames of 1/60 s that is 0.05 / 1.5 * 0.5,
        // about 0.017, so alpha should be near 0.517.
        EXPECT_NEAR(shark->Alpha(), 0.5f + 3 / 60.0f / 1.5f * 0.5f, 0.02) << "fading in from half";
    });
    EXPECT_TRUE(CanRun(0, ally));
    room.Seconds(1);
    On(0, [&] {
        auto* shark = Get<CthulhuSharkMover>(0, view);
        ASSERT_NE(shark, nullptr);
        EXPECT_FALSE(shark->IsCanMove()) << "stopped by the wall";
        EXPECT_LT(shark->transform()->Position().z, 6);
        EXPECT_LT(shark->PathPoints().back().z - shark->transform()->Position().z, 19)
            << "not at its path's end";
    });
}

TEST(UltaGrowth, TheGiantBouncesUpToItsSize) {
    const GrowthCurve curve;
    struct Case {
        float time, value;
    };
    // Values between keys lie on straight lines: 0.15 is half way from 0.7 at 0.1 to 0.4 at 0.2
    // and gives 0.55. Times before the first key or after the last keep the end values 0 and 1, so
    // evaluating late leaves the growth complete.
    for (const Case c : {Case{-0.3f, 0}, Case{0, 0}, Case{0.1f, 0.7f}, Case{0.15f, 0.55f}, Case{0.2f, 0.4f},
                         Case{0.5f, 0.99f}, Case{0.7f, 1}, Case{0.85f, 1}, Case{2, 1}})
        EXPECT_NEAR(curve.Evaluate(c.time), c.value, 1e-5) << c.time;
}

TEST_F(Ultas, TheGiantJumpsAtACloseEnemyAndItsLandingDamagesOnce) {
    Battle(Mario);
    On(1, [&] { Get<Heroes::PlayerLogicRoot>(1, enemy1)->transform()->SetPosition({0, 0, 1.5f}); });
    room.Step(20);
    for (int c = 0; c < 3; ++c)
        On(c, [&] {
            Ulta(c)->Logic()->currentParameters.damage = 10;
            Ulta(c)->Logic()->currentParameters.rateOfFire = 3;  // one jump in this test
        });
    const auto hits = CountHits(enemy1), allyHits = CountHits(ally);
    StartAndWaitForLogic(8);
    auto form = [&] {
        // Null while the hero has its normal skin, since a different controller is in place then.
        // This serves as the test for the big form at the start and at the end.
        return dynamic_cast<UltaMarioAnimationController*>(Ulta(0)->GetAnimationController());
    };
    On(0, [&] { ASSERT_NE(form(), nullptr) << "the big form drives the animation"; });
    room.Seconds(1);
    // The logic is already working here, as StartAndWaitForLogic made sure, but the state stays
    // None while the giant grows, and no hit may be counted.
    EXPECT_EQ(StateOn(0), State::us0_None) << "waits to grow before it stomps";
    On(0, [&] { EXPECT_GT(form()->transform()->LocalScale().x, 1.5f) << "growing"; });
    EXPECT_EQ(hits->on[1], 0);
    // Frames until the first landing has struck.
    int frames = 0;
    // Waits for the hit on client 1, which owns the enemy, so the test does not depend on the
    // exact length of the jump.
    while (frames < 120 && hits->on[1] == 0) {
        room.Step(1);
        ++frames;
    }
    ASSERT_LT(frames, 120) << "no landing";
    On(0, [&] {
        EXPECT_FLOAT_EQ(form()->transform()->LocalScale().x, 2.5f);
        // Raising the event by hand imitates an animation clip that fires it twice. The counts
        // below must stay at 1.
        form()->StartAttackEvent();  // the landing event again in the same jump
    });
    room.Step(3);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(hits->on[static_cast<std::size_t>(c)], 1) << "one landing, one hit, seen on " << c;
        EXPECT_EQ(allyHits->on[static_cast<std::size_t>(c)], 0) << c;
    }
    EXPECT_TRUE(On(0, [&] { return Get<Heroes::PlayerLogicRoot>(0, hero)->IsCanRun(); }))
        << "free after landing";
    On(0, [&] { Ulta(0)->InstantEndUlta(); });
    room.Step(3);
    EXPECT_FALSE(Using(0));
    On(0, [&] {
        EXPECT_TRUE(Get<Heroes::PlayerLogicRoot>(0, hero)->IsCanRun());
        EXPECT_EQ(dynamic_cast<UltaMarioAnimationController*>(Ulta(0)->GetAnimationController()), nullptr)
            << "the normal skin is back";
    });
}

TEST_F(Ultas, AGiantEndedBeforeItGrewEndsAtOnceAndNeverStomps) {
    Battle(Mario);
    StartAndWaitForLogic(8);
    // Half a second is inside the growing phase, which the test before finds still going on after
    // 1 s, so the end must not wait for a jump.
    room.Seconds(0.5);
    On(0, [&] {
        Ulta(0)->InstantEndUlta();
        EXPECT_FALSE(Ulta(0)->IsUsingNow()) << "ended within the call";
    });
    room.Seconds(1.5);
    for (int c = 0; c < 3; ++c) {
        EXPECT_FALSE(Using(c)) << c;
        EXPECT_EQ(StateOn(c), State::us0_None) << "the start routine never moved it on; " << c;
    }
}

TEST_F(Ultas, TheScreamStrikesTheBoxAheadAndThrowsEachEnemyOnceUpAndTwiceForward) {
    Battle(Kin);
    for (int c = 0; c < 3; ++c)
        On(c, [&] {
            Ulta(c)->Logic()->currentParameters.damage = 10;
            Ulta(c)->Logic()->currentParameters.radius = 8;
        });
    const auto hits1 = CountHits(enemy1), hits2 = CountHits(enemy2), allyHits = CountHits(ally);
    const float start1 = Position(1, enemy1).z;
    StartAndWaitForLogic(3);
    room.Step(1);
    EXPECT_GT(On(1, [&] { return Get<Engine::Rigidbody>(1, enemy1)->Velocity().y; }), 0) << "thrown up";
    room.Step(10);
    // Pushes are read on each hero's owner, whose copy applies them: three in all, although three
    // clients run the ulta.
    EXPECT_EQ(Pushes(1, enemy1), 3) << "one up and two forward, by its owner";
    EXPECT_EQ(Pushes(2, enemy2), 0) << "beside the box";
    EXPECT_EQ(Pushes(0, ally), 0) << "allies are not thrown";
    EXPECT_EQ(Pushes(0, hero), 0);
    EXPECT_GT(Position(1, enemy1).z, start1 + 1) << "forwards";
    for (int c = 0; c < 3; ++c) {
        const auto i = static_cast<std::size_t>(c);
        EXPECT_EQ(hits1->on[i], 1) << "struck once, seen on " << c;
        EXPECT_EQ(hits2->on[i], 0) << c;
        EXPECT_EQ(allyHits->on[i], 0) << c;
        // Screams are made by each client for itself, so one per client is right here, and the
        // damage must not follow from that number: the hits stay at one.
        const auto screams = All<DovakinWhiteScreaMover>(c);
        ASSERT_EQ(screams.size(), 1u) << "each client shows its own scream; " << c;
        On(c, [&] {
            EXPECT_TRUE(screams.front()->IsInit());
            EXPECT_GT(screams.front()->DomeGO->LocalPosition().z, 3) << "the dome races ahead";
        });
    }
    // Eleven frames and 2 s are less than the ulta's 3 s, so the scream goes by its own lifetime
    // and not with the ulta.
    room.Seconds(2);
    for (int c = 0; c < 3; ++c)
        EXPECT_TRUE(All<DovakinWhiteScreaMover>(c).empty()) << "gone after its time; " << c;
}

TEST(UltaScream, AGroundPieceRisesFallsBackAndSinks) {
    Engine::Application app;
    // GameObject::Create takes no app and works on the current one, so the scope has to be in
    // place before the piece's object is made.
    Engine::Application::Scope scope{app};
    {
        GroundObjectAnimation piece;
        auto* object = Engine::GameObject::Create("piece");
        // The piece rises from -0.1 to 0.1 in 0.1 s, then goes the same way back, so 0.05 s is the
        // half way point in both directions, at height 0. After 0.2 s it is back at -0.1 and is
        // put 10 lower, which gives -10.1.
        piece.StartAnimation(*object->transform(), {0, -0.1f, 0}, {0, 0.1f, 0}, 0.1f);
        EXPECT_NEAR(object->transform()->Position().y, -0.1f, 1e-6);
        piece.UpdateAnimation(0.05f);
        EXPECT_NEAR(object->transform()->Position().y, 0, 1e-6) << "half way up";
        piece.UpdateAnimation(0.05f);
        EXPECT_NEAR(object->transform()->Position().y, 0.1f, 1e-6);
        piece.UpdateAnimation(0.05f);
        EXPECT_NEAR(object->transform()->Position().y, 0, 1e-6) << "half way down";
        piece.UpdateAnimation(0.05f);
        EXPECT_TRUE(piece.IsAnimationEnd());
        EXPECT_NEAR(object->transform()->Position().y, -10.1f, 1e-5) << "sunk out of sight";
    }
}

TEST(UltaPush, HeroesFlyTheSteeperTheCloserTheyStood) {
    struct Case {
        Engine::Vector3 offset, direction;
    };
    // At half the radius of 6 the upward and outward parts are equal, and normalising 0.5 and 0.5
    // gives sqrt(0.5) for each. Distance 0 goes straight up, 6 flat outwards, and 9 is treated
    // like 6.
    const float half = std::sqrt(0.5f);
    for (const Case c : {Case{{0, 0, 0}, {0, 1, 0}}, Case{{6, 0, 0}, {1, 0, 0}},
                         Case{{0, 0, -3}, {0, half, -half}}, Case{{9, 0, 0}, {1, 0, 0}}})
        EXPECT_LT(glm::length(UltaCuboVader::PushDirection(c.offset, 6) - c.direction), 1e-4)
            << c.offset.x << " " << c.offset.z;
}

TEST_F(Ultas, TheForcePushHurlsEachEnemyOnceAndACreatureFromOneClient) {
    Battle(Vader);
    for (int c = 0; c < 3; ++c)
        On(c, [&] {
            Ulta(c)->Logic()->currentParameters.damage = 10;
            Ulta(c)->Logic()->currentParameters.radius = 6;
        });
    const auto mobs = PlaceMob({0, 0, -3});
    const auto hits1 = CountHits(enemy1), hits2 = CountHits(enemy2), allyHits = CountHits(ally);
    StartAndWaitForLogic(3);
    room.Step(6);
    EXPECT_EQ(Pushes(1, enemy1), 1);
    EXPECT_EQ(Pushes(2, enemy2), 1);
    EXPECT_EQ(Pushes(0, ally), 0);
    for (int c = 0; c < 3; ++c) {
        const auto i = static_cast<std::size_t>(c);
        EXPECT_EQ(hits1->on[i], 1) << c;
        EXPECT_EQ(hits2->on[i], 1) << c;
        EXPECT_EQ(allyHits->on[i], 0) << c;
    }
    int damaged = 0, pushed = 0;
    // The sums cover the three local creatures. A total of 1 means that a single client acted, and
    // the check on mobs[0] shows that it was the owner.
    for (auto* mob : mobs) {
        damaged += mob->damaged;
        pushed += mob->pushed;
    }
    EXPECT_EQ(damaged, 1) << "the creature is hurt by the owner";
    EXPECT_EQ(pushed, 1) << "and thrown by one client, not by every one";
    EXPECT_EQ(mobs[0]->pushed, 1);
    // A creature's direction differs from PushDirection, which would give equal parts up and back
    // at this offset. Here the upward part is half the backward one, 1.5 to 3.
    EXPECT_LT(glm::length(mobs[0]->lastPush - glm::normalize(Engine::Vector3(0, 1.5f, -3))), 1e-3);
}

TEST_F(Ultas, TheCatRunsFasterAndItsWorldAlignedBiteReachesFurtherAlongZ) {
    Battle(Cat);
    // The cat faces world x; one enemy stands 2.5 to its side along z, the other 2.5 behind it along x.
    On(0, [&] {
        // With the cat turned, a box that followed its facing would have its long side along x,
        // and enemy1 at 2.5 along z would fall to the short side.
        Get<Heroes::PlayerLogicRoot>(0, hero)->transform()->SetRotation(Engine::Quat::Euler(0, 90, 0));
    });
    On(1, [&] { Get<Heroes::PlayerLogicRoot>(1, enemy1)->transform()->SetPosition({0, 0, 2.5f}); });
    On(2, [&] { Get<Heroes::PlayerLogicRoot>(2, enemy2)->transform()->SetPosition({-2.5f, 0, 0}); });
    room.Step(20);
    for (int c = 0; c < 3; ++c)
        On(c, [&] {
            Ulta(c)->Logic()->currentParameters.damage = 10;
            Ulta(c)->Logic()->currentParameters.rateOfFire = 5;
        });
    const auto hits1 = CountHits(enemy1), hits2 = CountHits(enemy2);
    const float speed = On(0, [&] { return Get<Heroes::PlayerLogicRoot>(0, hero)->SpeedFactor(); });
    StartAndWaitForLogic(2);
    On(0, [&] {
        EXPECT_TRUE(Get<Heroes::PlayerDamageHandler>(0, hero)->IsInvulnerable()) << "the first half second";
        EXPECT_FALSE(Get<Heroes::PlayerLogicRoot>(0, hero)->IsCanRun());
    });
    room.Seconds(0.5);
    // Two frames beyond the half second, so the change is over: invulnerability off, speed times
    // 1.3 and the ground check at 3 instead of 1.
    room.Step(2);
    On(0, [&] {
        EXPECT_FALSE(Get<Heroes::PlayerDamageHandler>(0, hero)->IsInvulnerable());
        EXPECT_NEAR(Get<Heroes::PlayerLogicRoot>(0, hero)->SpeedFactor(), speed * 1.3f, 1e-5);
        EXPECT_FLOAT_EQ(Get<Heroes::PlayerLogicRoot>(0, hero)->GroundCheckDistance(), 3);
        const auto box = dynamic_cast<UltaCuboCat*>(Ulta(0)->Logic())->BiteBox();
        EXPECT_FLOAT_EQ(box.halfExtents.z, 2.88f) << "the long side stays along world z";
    });
    room.Step(3);
    for (int c = 0; c < 3; ++c) {
        const auto i = static_cast<std::size_t>(c);
        EXPECT_EQ(hits1->on[i], 1) << "bitten along world z, seen on " << c;
        EXPECT_EQ(hits2->on[i], 0) << "out of reach along world x, seen on " << c;
    }
    room.Seconds(2);
    EXPECT_FALSE(Using(0));
    On(0, [&] {
        EXPECT_NEAR(Get<Heroes::PlayerLogicRoot>(0, hero)->SpeedFactor(), speed, 1e-5)
            << "the other clients' copies leave the owner's speed alone";
        EXPECT_FLOAT_EQ(Get<Heroes::PlayerLogicRoot>(0, hero)->GroundCheckDistance(), 1);
    });
}

TEST_F(Ultas, ACatEndedInItsFirstHalfSecondIsFreeAndVulnerableAtOnce) {
    Battle(Cat);
    const float speed = On(0, [&] { return Get<Heroes::PlayerLogicRoot>(0, hero)->SpeedFactor(); });
    StartAndWaitForLogic(4);
    // 0.2 s lies inside the first half second, when the cat is still held and invulnerable; the
    // end has to undo both in the same call.
    room.Seconds(0.2);
    On(0, [&] {
        Ulta(0)->InstantEndUlta();
        EXPECT_FALSE(Ulta(0)->IsUsingNow()) << "ended in the same frame";
        EXPECT_FALSE(Get<Heroes::PlayerDamageHandler>(0, hero)->IsInvulnerable());
        EXPECT_TRUE(Get<Heroes::PlayerLogicRoot>(0, hero)->IsCanRun());
    });
    // Runs past the moment at which the speed-up was due. Were it delayed and not cancelled, the
    // factor would change here, after the end, with nothing left to undo it.
    room.Seconds(1);
    On(0, [&] {
        EXPECT_NEAR(Get<Heroes::PlayerLogicRoot>(0, hero)->SpeedFactor(), speed, 1e-5) << "never sped up";
    });
}

TEST(UltaBombs, FiveDropPointsHighAboveAFixedWorldPattern) {
    const Engine::Vector3 hero(1, 2, 3);
    // Offsets from the hero for a radius of 3: x and z are twice the radius, 6, except for the
    // first bomb, which stays above the hero. The heights run from 15 to 19, no two alike.
    const std::array<Engine::Vector3, 5> expected = {
        {{0, 15, 0}, {6, 16, 6}, {6, 18, -6}, {-6, 19, -6}, {-6, 17, 6}}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_LT(glm::length(UltaCuboMouse::DropPoint(hero, 3, i) - (hero + expected[i])), 1e-5) << i;
        const auto still = UltaCuboMouse::DropPoint(hero, 0, i) - hero;
        EXPECT_EQ(Engine::Vector2(still.x, still.z), Engine::Vector2(0, 0))
            << "radius 0: straight above; " << i;
    }
}

TEST_F(Ultas, TheOwnerDropsOneSetOfFiveBombsThatEveryClientSees) {
    Battle(Mouse);
    On(0, [&] {
        // A turn of 60 degrees lies on no axis of the pattern, so bombs placed by the hero's
        // facing would miss the spots.
        Get<Heroes::PlayerLogicRoot>(0, hero)->transform()->SetRotation(Engine::Quat::Euler(0, 60, 0));
    });
    room.Step(3);
    for (int c = 0; c < 3; ++c) On(c, [&] { Ulta(c)->Logic()->currentParameters.radius = 3; });
    StartAndWaitForLogic(3);
    room.Step(8);
    for (int c = 0; c < 3; ++c) {
        const auto bombs = On(c, [&] {
            std::vector<Engine::Vector3> at;
            for (auto* bomb : Engine::GameObject::FindObjectsOfType<Heroes::Explosion>())
                if (bomb->ThrowerViewID() == hero) at.push_back(bomb->transform()->Position());
            return at;
        });
        ASSERT_EQ(bombs.size(), 5u) << "one set, seen on client " << c;
        int matched = 0;
        // The spots lie more than 8 units apart and the tolerance is 0.2, so a bomb can match one
        // spot at most. Requiring y above 12 makes sure that the bombs are seen still high in
        // their fall from 15 to 19 units.
        for (const Engine::Vector3 spot :
             {Engine::Vector3{0, 0, 0}, {6, 0, 6}, {6, 0, -6}, {-6, 0, -6}, {-6, 0, 6}})
            for (const auto& bomb : bombs)
                if (std::abs(bomb.x - spot.x) < 0.2f && std::abs(bomb.z - spot.z) < 0.2f && bomb.y > 12)
                    ++matched;
        EXPECT_EQ(matched, 5) << "over the world-axis pattern, whatever the hero's facing; client " << c;
    }
}

TEST_F(Ultas, TheDogCarriesTheAllyItBumpsIntoAndLetsItGoAtTheEnd) {
    Battle(Fin);
    // The dog runs along world x, into the allied bot beside it.
    On(0, [&] {
        Get<Heroes::PlayerLogicRoot>(0, hero)->transform()->SetRotation(Engine::Quat::Euler(0, 90, 0));
    });
    room.Step(3);
    const float allyStart = Position(0, ally).x;
    StartAndWaitForLogic(2);
    int frames = 0;
    // The ally losing its ability to run is the sign of the catch. Waiting for it, and not for a
    // set time, ties the offset below to the moment of the pick-up.
    while (frames < 120 && CanRun(0, ally)) {
        room.Step(1);
        ++frames;
    }
    ASSERT_LT(frames, 120) << "the dog never reached the ally";
    // If this distance is unchanged half a second later, while the ally has moved on, it is
    // carried at a fixed place and not just pushed along.
    const float offset = Position(0, ally).x - Position(0, hero).x;
    room.Seconds(0.5);
    EXPECT_FALSE(CanRun(0, ally)) << "held while carried";
    EXPECT_GT(Position(0, ally).x, allyStart + 0.5f) << "carried along";
    EXPECT_NEAR(Position(0, ally).x - Position(0, hero).x, offset, 0.05f)
        << "at its place in front of the dog";
    EXPECT_TRUE(On(0, [&] { return Get<Heroes::PlayerLogicRoot>(0, hero)->IsCanRun(); }))
        << "the dog itself runs";
    room.Seconds(2.5);
    EXPECT_FALSE(Using(0));
    EXPECT_TRUE(CanRun(0, ally)) << "let go when the form was put away";
    EXPECT_TRUE(All<UltaFinCubeMover>(0).empty());
}

}  // namespace Quornix::Testing
