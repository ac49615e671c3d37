#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ai/EscortBotBehaviourModelSetter.h"
#include "heroes/AbstractAnimationController.h"
#include "heroes/HealthRegeneration.h"
#include "heroes/PlayerParticleHandler.h"
#include "heroes/SkinController.h"
#include "heroes/weapons/WeaponSystem.h"
#include "platform/engine/rendering/Animator.h"
#include "tests/fixtures/battle/HeroRig.h"

namespace Quornix::Testing {

using namespace Heroes;

namespace {

// The game's catalogue: the uzi (6 points every 0.12 s, 10 m) and the iron hammer, whose speed factor is
// tuned here so that a change to it shows.
constexpr int Uzi = 5;
constexpr int IronHammer = 4;
constexpr float HammerSpeed = 1.25f;
constexpr int Fatcop = 0;    // 100 health at level 0
constexpr int Predator = 7;  // 130 health at level 0, 247 at level 9
constexpr int TargetLevel = 9;
constexpr float TargetHealth = 247;
constexpr std::int16_t ShooterId = 1, TargetId = 2;

Net::ValueArray HeroData(Team team, std::int16_t id, int weapon, int character, int characterLevel = 0,
                         int botCommander = -1) {
    Heroes::PlayerInstantData d;
    d.team = team;
    d.nickname = "hero" + std::to_string(id);
    d.PlayerID = id;
    d.WeaponID = weapon;
    d.CharacterID = character;
    d.CharacterLevel = characterLevel;
    if (botCommander >= 0) d.botCommanderIndex = static_cast<std::uint8_t>(botCommander);
    return d.ToArray();
}

// Two clients with the game's catalogues, each ready to spawn its own hero of the game's hero template.
class BattleHero : public ::testing::Test {
protected:
    void SetUp() override { NewRoom(); }
    // A fresh room: two clients with the game's catalogues.
    void NewRoom() {
        room.reset();
        room = std::make_unique<HeroRoom>(2);
        for (int i = 0; i < room->Count(); ++i) room->rig.App(i).GetLog().StartCapture();
        room->LoadGameData([](nlohmann::json& weapons) {
            for (auto& w : weapons)
                if (w.value("ClientScriptId", "") == std::to_string(1000 + IronHammer))
                    w["SpeedBoost"] = HammerSpeed;
        });
    }
    template <class T>
    T* Get(int client, std::int32_t view) {
        return room->Find<T>(client, view);
    }
    // The error lines a client logged since the room was made.
    std::vector<std::string> Errors(int client) {
        std::vector<std::string> out;
        for (const auto& line : room->rig.App(client).GetLog().Captured())
            if (line.level == Engine::LogLevel::Error) out.push_back(line.text);
        return out;
    }
    float Health(int client, std::int32_t view) {
        return Get<PlayerDamageHandler>(client, view)->HealthCurrent();
    }
    // The skin's animator of the hero's copy on a client.
    Engine::Animator* SkinAnimator(int client, std::int32_t view) {
        return Get<SkinController>(client, view)->AnimationController()->animator.Get();
    }
    void ChangeWeaponEverywhere(std::int32_t view, int weapon) {
        for (int i = 0; i < room->Count(); ++i)
            room->rig.On(i, [&] { Get<WeaponSystem>(i, view)->ChangeWeapon(weapon, 0); });
    }

    std::unique_ptr<HeroRoom> room;
};

// The shooter of client 0 kills the target of client 1 with the uzi; both clients see every hit and the
// death, and the shooter, hurt before, heals only once it has stopped hitting.
TEST_F(BattleHero, AGunKillsAnotherClientsHeroOnEveryClient) {
    struct Case {
        const char* name;
        int spawnWeapon;  // the uzi itself, or a hammer that is changed for the uzi before the fight
    };
    for (const Case c :
         {Case{"spawned with the gun", Uzi}, Case{"handed the gun by a weapon change", IronHammer}}) {
        SCOPED_TRACE(c.name);
        NewRoom();
        // The target stands 6 m ahead, looking away; the shooter looks away from it until it is hurt.
        const std::int32_t target =
            room->Spawn(1, {0, 0, 6}, HeroData(Team::TeamTwo, TargetId, IronHammer, Predator, TargetLevel));
        const std::int32_t shooter =
            room->Spawn(0, {0, 0, 0}, HeroData(Team::TeamOne, ShooterId, c.spawnWeapon, Fatcop), 180);
        room->Seconds(1.5);  // the spawn hops land
        ASSERT_NE(target, 0);
        ASSERT_NE(shooter, 0);
        if (c.spawnWeapon != Uzi) ChangeWeaponEverywhere(shooter, Uzi);
        room->Step(2);
        for (int i = 0; i < 2; ++i) {
            ASSERT_EQ(Get<WeaponSystem>(i, shooter)->WeaponData().WeaponID(), Uzi) << i;
            EXPECT_FLOAT_EQ(Health(i, target), TargetHealth) << i;
        }
        std::vector<HeroGlobalData> kills;
        room->rig.On(0, [&] {
            Get<WeaponSystem>(0, shooter)->Killed.Add([&kills](HeroGlobalData killed, int) {
                kills.push_back(killed);
            });
        });

        // The target's client hurts the shooter, then the shooter turns to the target and fires at will.
        const HeroGlobalData targetIdentity = Get<HeroGlobalDataComponent>(1, target)->Data();
        room->rig.On(1,
                     [&] { Get<PlayerDamageHandler>(1, shooter)->Damage(30, IronHammer, targetIdentity); });
        room->Step(5);
        ASSERT_FLOAT_EQ(Health(0, shooter), 70);
        room->rig.On(0, [&] {
            auto* root = Get<PlayerLogicRoot>(0, shooter);
            const Engine::Vector3 to =
                Get<PlayerLogicRoot>(0, target)->transform()->Position() - root->transform()->Position();
            root->SetPlayerRotation(Engine::Quat::LookRotation({to.x, 0, to.z}));
        });

        // Each client's copy of the target goes through the same healths, hit by hit.
        std::vector<std::vector<float>> seen(2, std::vector<float>{TargetHealth});
        int frames = 0, firstHit = -1;
        bool healed = false;
        while (frames < 60 * 20 && !Get<PlayerDamageHandler>(1, target)->IsDead()) {
            room->Step(1);
            ++frames;
            for (int i = 0; i < 2; ++i)
                if (Health(i, target) != seen[static_cast<std::size_t>(i)].back())
                    seen[static_cast<std::size_t>(i)].push_back(Health(i, target));
            if (firstHit < 0 && seen[1].size() > 1) firstHit = frames;
            healed = healed || Health(0, shooter) != 70 || Health(1, shooter) != 70 ||
                     Get<HealthRegeneration>(0, shooter)->IsRegenerating();
        }
        room->Step(10);
        ASSERT_GE(firstHit, 0) << "the shooter never hit";
        const double fight = (frames - firstHit) / 60.0;
        EXPECT_GT(fight, HealthRegeneration::TimeAfterLastBreak + 0.5) << "too short to show the quiet";
        EXPECT_FALSE(healed) << "a hero that keeps hitting does not heal";
        EXPECT_EQ(seen[0], seen[1]) << "every hit lands on both copies";
        EXPECT_GT(seen[0].size(), 10u);
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(Get<PlayerDamageHandler>(i, target)->IsDead());
            EXPECT_FLOAT_EQ(Health(i, target), 0);
            EXPECT_TRUE(room->scenes[static_cast<std::size_t>(i)].mode->GetPlayer(TargetId).IsEmpty());
            EXPECT_FALSE(room->scenes[static_cast<std::size_t>(i)].mode->GetPlayer(ShooterId).IsEmpty());
            EXPECT_FALSE(Get<PlayerDamageHandler>(i, shooter)->IsDead());
            EXPECT_FALSE(Get<WeaponSystem>(i, target)->IsWeaponActive()) << "a dead hero's weapon is gone";
        }
        ASSERT_EQ(kills.size(), 1u) << "the shooter's own client hears of its kill";
        EXPECT_EQ(kills[0].OwnerViewID, target);

        // Nothing left to hit: four quiet seconds later the shooter heals 8 points, on both clients.
        room->Seconds(HealthRegeneration::TimeAfterLastBreak + 0.5);
        for (int i = 0; i < 2; ++i) {
            EXPECT_FLOAT_EQ(Health(i, shooter), 78) << i;
            EXPECT_EQ(Errors(i), std::vector<std::string>{}) << "the hero's parts meet without a fault";
        }
    }
}

// A weapon change made on every client (as an ulta makes it) reaches the run speed on the owner, the
// skin's animation parameters, the model in the hand and the weapon glow's anchor, on both clients.
TEST_F(BattleHero, AWeaponChangeReachesSpeedAnimationAndAnchorsEverywhere) {
    const std::int32_t hero = room->Spawn(0, {0, 0, 0}, HeroData(Team::TeamOne, ShooterId, Uzi, Fatcop));
    room->Spawn(1, {8, 0, 0}, HeroData(Team::TeamTwo, TargetId, Uzi, Predator));
    room->Seconds(1.5);
    struct Look {
        int weapon;
        float ownerSpeed, weaponType, attackSpeed;
        bool melee;
    };
    const Look uzi{Uzi, 1, 1, 0.5f / 0.12f, false};          // one-hand firearm, fast clip
    const Look hammer{IronHammer, HammerSpeed, 5, 1, true};  // melee, 0.8 s a blow
    auto expect = [&](const Look& look) {
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            auto* weapons = Get<WeaponSystem>(i, hero);
            EXPECT_EQ(weapons->WeaponData().WeaponID(), look.weapon);
            // Only the owner stores the factor; another client's copy leaves it to the owner.
            EXPECT_FLOAT_EQ(Get<PlayerLogicRoot>(i, hero)->SpeedFactor(), i == 0 ? look.ownerSpeed : 1);
            Engine::Animator* animator = SkinAnimator(i, hero);
            EXPECT_FLOAT_EQ(animator->GetFloat("weaponType"), look.weaponType);
            EXPECT_FLOAT_EQ(animator->GetFloat("attackSpeed"), look.attackSpeed);
            // Only melee logic writes the combo (the first blow's is -1) when an attack starts.
            animator->SetFloat("meleeAttackType", 42);
            room->rig.On(i, [&] { Get<SkinController>(i, hero)->AnimationController()->StartAttack(true); });
            EXPECT_FLOAT_EQ(animator->GetFloat("meleeAttackType"), look.melee ? -1 : 42);
            // The model sits in the skin's right hand; the weapon glows start at its point.
            auto* skin = Get<SkinController>(i, hero);
            EXPECT_EQ(weapons->VisualData()->transform()->Parent(),
                      skin->FixedBodyPoints()->rightHandBone.Get());
            EXPECT_EQ(weapons->TemporaryStartPoint(), weapons->VisualData()->AttackStartPoint());
        }
    };
    expect(uzi);
    ChangeWeaponEverywhere(hero, IronHammer);
    room->Step(10);
    expect(hammer);

    using P = PlayerParticleHandler::Position;
    room->rig.On(0, [&] {
        Get<PlayerParticleHandler>(0, hero)->CreateParticle(
            P::StartAttackPoint, static_cast<int>(PlayerParticleHandler::WeaponParticle::GreenFire));
    });
    room->Step(5);
    for (int i = 0; i < 2; ++i) {
        const auto& created = Get<PlayerParticleHandler>(i, hero)->Created();
        ASSERT_EQ(created.size(), 1u) << i;
        EXPECT_EQ(created[0]->transform()->Parent(), Get<WeaponSystem>(i, hero)->TemporaryStartPoint()) << i;
    }

    for (int i = 0; i < 2; ++i) room->rig.On(i, [&] { Get<WeaponSystem>(i, hero)->ReturnDefaultWeapon(); });
    room->Step(10);
    expect(uzi);
}

// The own hero shows the sight of its weapon kind; nobody else's copy shows one.
TEST_F(BattleHero, OnlyTheOwnHeroShowsItsSight) {
    const std::int32_t hero = room->Spawn(0, {0, 0, 0}, HeroData(Team::TeamOne, ShooterId, Uzi, Fatcop));
    room->Seconds(1.5);
    auto shown = [&](int client) {
        return room->rig.On(client, [&] {
            std::pair<bool, bool> out;
            auto* root = Get<PlayerLogicRoot>(client, hero)->gameObject();
            out.first = root->GetComponentInChildren<GunSightVisual>(true)->gameObject()->ActiveSelf();
            out.second = root->GetComponentInChildren<GrenadeSightVisual>(true)->gameObject()->ActiveSelf();
            return out;
        });
    };
    EXPECT_EQ(shown(0), std::make_pair(true, false));
    EXPECT_EQ(shown(1), std::make_pair(false, false));
    ChangeWeaponEverywhere(hero, 1);  // the grenade
    room->Step(5);
    EXPECT_EQ(shown(0), std::make_pair(false, true));
    EXPECT_EQ(shown(1), std::make_pair(false, false));
}

// The escort mode with both bot teams known, and a commander that holds one record per bot.
class TestEscortMode : public Battle::LevelModeControllerAbstract {
public:
    bool IsEscortMode() const override { return true; }
    bool BotTeamFilled() const override { return true; }
};
class TestCommanders : public AI::BotCommandorController {
public:
    std::shared_ptr<AI::EscortBot> record = std::make_shared<AI::EscortBot>();
    std::shared_ptr<AI::EscortBot> GetBotData(std::int16_t playerId, std::uint8_t, Team) override {
        record->ID = playerId;
        return record;
    }
};

TEST_F(BattleHero, ABotsBrainHearsItsDeathOnEveryClient) {
    std::vector<TestCommanders*> commanders;
    std::vector<int> deaths(2, 0);
    for (int i = 0; i < 2; ++i)
        room->rig.On(i, [&] {
            Heroes::BotBrain::SetFactory(&AI::EscortBotBehaviourModelSetter::Make);
            Engine::GameObject::Create("EscortMode")->AddComponent<TestEscortMode>();
            commanders.push_back(Engine::GameObject::Create("Commanders")->AddComponent<TestCommanders>());
            commanders.back()->record->OnDeath.Add([&deaths, i] { ++deaths[static_cast<std::size_t>(i)]; });
        });
    const std::int32_t bot = room->Spawn(0, {0, 0, 0}, HeroData(Team::TeamTwo, 100, Uzi, Predator, 0, 0));
    room->Seconds(1.5);
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(Get<PlayerLogicRoot>(i, bot)->Brain(), nullptr) << i;
        EXPECT_TRUE(commanders[static_cast<std::size_t>(i)]->record->CanRespawn());
    }
    // Hits no stronger than a hero of the room deals, until the bot falls.
    for (int hit = 0; hit < 40 && !Get<PlayerDamageHandler>(1, bot)->IsDead(); ++hit) {
        room->rig.On(1, [&] {
            Get<PlayerDamageHandler>(1, bot)->Damage(100, Uzi, HeroGlobalData{Team::TeamOne, 0, 2, 1});
        });
        room->Step(10);
    }
    EXPECT_EQ(deaths, (std::vector<int>{1, 1}));
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(commanders[static_cast<std::size_t>(i)]->record->CanRespawn()) << i;
        EXPECT_EQ(commanders[static_cast<std::size_t>(i)]->record->GetRespawnTime(),
                  AI::EscortBot::RESPAWN_TIME);
    }
}

}  // namespace
}  // namespace Quornix::Testing
