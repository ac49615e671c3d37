#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/game/BattleSceneSetup.h"
#include "app/game/SceneSetup.h"
#include "battle/InteractiveObjectRuler.h"
#include "battle/LevelController.h"
#include "battle/LevelModeControllerAbstract.h"
#include "battle/PlayerSpawner.h"
#include "battle/UIRootGame.h"
#include "battle/net/BattleNetworkTypes.h"
#include "battle/props/BittableExplosionModule.h"
#include "battle/props/GraveController.h"
#include "battle/props/TrachContainerController.h"
#include "battle/escort/KrabController.h"
#include "effects/core/TemporaryEffectHandler.h"
#include "foundation/pools/LocalObjectPool.h"
#include "heroes/DamageHandler.h"
#include "heroes/HeroDataSource.h"
#include "heroes/weapons/Interim.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/LayerMask.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/rendering/RenderingTypes.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkView.h"
#include "tests/fixtures/room/RoomRig.h"

namespace Quornix::Testing {
namespace {

using Battle::GraveController;
using Engine::GameObject;
using Engine::Vector3;

constexpr double kFrame = 0.02;
constexpr std::int32_t kSeed = 5151;

RoomRigOptions PropsRoomOptions() {
    RoomRigOptions options;
    options.frame = kFrame;
    options.seedClients = true;
    options.logSink = [](Engine::LogLevel, std::string_view) {};
    return options;
}

// A creature of the arena's kind, as the level's props see it: its health, side and deaths.
class TestCreature final : public Heroes::AbstractMob {
public:
    float hp = 200;
    Heroes::Team team = Heroes::Team::Mob;
    std::vector<float> damages;
    int drowned = 0;

    void Damage(float damage, int, const Vector3&, const Heroes::HeroGlobalData&) override {
        damages.push_back(damage);
        hp -= damage;
    }
    Heroes::Team GetTeam() const override { return team; }
    float GetCurrentHp() const override { return hp; }
    void WaterDeath(const Heroes::HeroGlobalData& source) override {
        if (source.IsEmpty()) ++drowned;
    }
};

TestCreature* MakeCreature(const char* name, Vector3 at, Heroes::Team team) {
    GameObject* body = GameObject::Create(name);
    body->SetTag("Mob");
    body->SetLayer(Engine::LayerMask::NameToLayer("Bittable"));
    body->transform()->SetPosition(at);
    body->AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
    body->AddComponent<Engine::BoxCollider>();
    body->AddComponent<Effects::Core::TemporaryEffectHandler>();
    auto* creature = body->AddComponent<TestCreature>();
    creature->team = team;
    return creature;
}

// Two clients of the game's own composition in one room with its seed, each in the escort map's battle
// scene as the scene set-up builds it.
struct EscortMapRoom {
    RoomRig rig{2, PropsRoomOptions()};

    bool Open() {
        // The multiplayer manager registers the battle's network types when it starts; here it does not.
        for (int i = 0; i < rig.Count(); ++i) Battle::RegisterBattleNetworkTypes(rig.Client(i));
        Net::RoomOptions room;
        room.customRoomProperties = {{"RM", Net::Value(kSeed)}};
        if (!rig.Room(2, room)) return false;
        for (int i = 0; i < rig.Count(); ++i)
            rig.On(i, [&] {
                Engine::Application& app = rig.App(i);
                app.GetLog().StartCapture();
                // The rig's clients are made without the rendering module the client's own settings list.
                Engine::AddRenderingTypes(app);
                Game::SceneSetup::Register(app);
                app.Scenes().LoadScene(std::string(Game::BattleSceneSetup::kEscortMap));
            });
        rig.Settle();
        for (int i = 0; i < rig.Count(); ++i)
            if (!rig.On(i, [] { return Battle::LevelController::Instance() != nullptr; })) return false;
        return true;
    }
    template <class F>
    auto On(int i, F&& fn) {
        return rig.On(i, std::forward<F>(fn));
    }
    // Every weapon explodes, on every client (the props read the damage type of a hit's weapon).
    void ExplosiveWeapons() {
        for (int i = 0; i < rig.Count(); ++i)
            On(i, [] {
                Heroes::HeroDataSource::Get().weapon = [](int) {
                    Heroes::HeroDataSource::WeaponRow row;
                    row.damageType = Heroes::HeroDataSource::DamageKind::Explode;
                    return std::optional<Heroes::HeroDataSource::WeaponRow>(row);
                };
            });
    }
    void Seconds(double s) { rig.Step(static_cast<int>(s / kFrame + 0.5)); }
    // Client i's own hero of team `team` at `at`.
    std::int32_t Hero(int i, int team, Vector3 at) {
        const std::int32_t id = On(i, [&] {
            Battle::LevelModeControllerAbstract::AddPlayerToTeam(rig.Client(i).LocalPlayer()->actorNumber,
                                                                 team);
            GameObject* hero = Battle::PlayerSpawner::Instance()->CreatePlayer(7, 3, 5, 2);
            if (!hero) return 0;
            hero->transform()->SetPosition(at);
            return hero->GetComponent<Net::NetworkView>()->ViewId();
        });
        rig.Settle();
        return id;
    }
    GameObject* ViewObject(int i, std::int32_t id) {
        return On(i, [&]() -> GameObject* {
            for (auto* view : GameObject::FindObjectsOfType<Net::NetworkView>())
                if (view->ViewId() == id) return view->gameObject();
            return nullptr;
        });
    }
    // Client i's copies of the random props: template, position and rotation, in view order.
    struct Placed {
        std::string prefab;
        Vector3 at;
        Engine::Quaternion turn;
        Engine::Ref<GameObject> object;
    };
    std::vector<Placed> RandomProps(int i) {
        return On(i, [] {
            std::vector<Placed> placed;
            for (auto* view : GameObject::FindObjectsOfType<Net::NetworkView>())
                if (view->IsRoomObject() && view->PrefabName().rfind("Props/", 0) == 0)
                    placed.push_back({view->PrefabName(), view->transform()->Position(),
                                      view->transform()->Rotation(),
                                      Engine::Ref<GameObject>(view->gameObject())});
            std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
                return a.object->GetComponent<Net::NetworkView>()->ViewId() <
                       b.object->GetComponent<Net::NetworkView>()->ViewId();
            });
            return placed;
        });
    }
    // The graves standing on client i's map.
    std::vector<GraveController*> Graves(int i) {
        return On(i, [] { return GameObject::FindObjectsOfType<GraveController>(); });
    }
};

}  // namespace

// A hero killed on the escort map leaves a grave from the pool on every client, on the ground at the
// place of death. It breaks only once its fall has ended: a hero standing on it since before then breaks
// it at the landing. Two seconds later it is back in the pool.
TEST(LevelPropsScene, AKilledHerosGraveFallsBreaksUnderAHeroAndGoesBackToThePool) {
    EscortMapRoom room;
    ASSERT_TRUE(room.Open());
    const Vector3 place{-6, 0, -40};
    const std::int32_t victim = room.Hero(1, 2, place);
    ASSERT_NE(victim, 0);
    room.Seconds(1);
    room.On(1, [&] {
        room.ViewObject(1, victim)->GetComponent<Heroes::DamageHandler>()->SafeDeath(
            1, Heroes::HeroGlobalData{});
    });
    std::vector<GraveController*> graves;
    for (int f = 0; f < 400 && (room.Graves(0).empty() || room.Graves(1).empty()); ++f) room.rig.Step();
    room.rig.Step(2);
    Vector3 first{0};
    for (int i : {0, 1}) {
        graves = room.Graves(i);
        ASSERT_EQ(graves.size(), 1u) << "one grave on client " << i;
        const Vector3 at = room.On(i, [&] { return graves[0]->transform()->Position(); });
        // Where the body came to rest after the death's push.
        EXPECT_LT(glm::distance(at, place), 8.0f) << i;
        if (i == 0) first = at;
        EXPECT_LT(glm::distance(Engine::Vector2(at.x, at.z), Engine::Vector2(first.x, first.z)), 1.5f)
            << "both clients put it at the same place";
        EXPECT_NEAR(at.y, 0, 1e-3) << "snapped to the ground on " << i;
    }
    // The master's hero stands on client 0's grave while it falls; the grave breaks once it lands.
    GraveController* grave = room.Graves(0)[0];
    const Vector3 gravePlace = room.On(0, [&] { return grave->transform()->Position(); });
    const std::int32_t walker = room.Hero(0, 1, gravePlace);
    ASSERT_NE(walker, 0);
    ASSERT_FALSE(grave->CanBeDestroyed()) << "the hero came while the grave falls";
    EXPECT_FALSE(grave->Destroyed());
    const Engine::Ref<GameObject> graveObject(grave->gameObject());
    for (int f = 0; f < 200 && !grave->Destroyed(); ++f) {
        room.On(0, [&] { room.ViewObject(0, walker)->transform()->SetPosition(gravePlace); });
        room.rig.Step();
    }
    ASSERT_TRUE(grave->Destroyed()) << "a hero on a landed grave breaks it";
    EXPECT_TRUE(grave->CanBeDestroyed());
    EXPECT_FALSE(grave->grave->ActiveSelf()) << "the model is hidden";
    EXPECT_TRUE(grave->brokenEffect->ActiveSelf()) << "the pieces are shown";
    room.Seconds(1.9);
    EXPECT_TRUE(graveObject->ActiveSelf()) << "still standing before 2 s";
    room.Seconds(0.2);
    EXPECT_FALSE(graveObject->ActiveSelf()) << "back in the pool";
    EXPECT_FALSE(grave->Destroyed());
    EXPECT_FALSE(grave->brokenEffect->ActiveSelf());
}

// A grave that is still falling ignores a hero; once landed, the round's end breaks the standing graves,
// and leaves alone the broken ones and those asleep in the pool.
TEST(LevelPropsScene, TheRoundsEndBreaksTheStandingGravesOnly) {
    EscortMapRoom room;
    ASSERT_TRUE(room.Open());
    room.Seconds(0.1);
    auto take = [&](Vector3 at) {
        return room.On(0, [&] {
            return Foundation::LocalObjectPool::GetObjectFromPool("Gravestones/Cross_Stone", at,
                                                                  Engine::Quat::Identity(), 0)
                ->GetComponent<GraveController>();
        });
    };
    GraveController* standing = take({-8, 0, -44});
    GraveController* broken = take({8, 0, -44});
    GraveController* again = take({8, 0, -40});
    GraveController* asleep = take({0, 0, -50});
    room.rig.Step(2);
    EXPECT_FALSE(standing->CanBeDestroyed()) << "falling";
    room.Seconds(0.5);
    ASSERT_TRUE(standing->CanBeDestroyed()) << "landed";
    room.On(0, [&] {
        broken->DestroyGrave();
        Foundation::LocalObjectPool::PushBackObject(asleep->gameObject());
    });
    room.Seconds(2.1);
    ASSERT_FALSE(broken->gameObject()->ActiveSelf()) << "the broken one went back";
    room.On(0, [&] { again->DestroyGrave(); });
    room.Seconds(1);
    room.On(0, [&] { Battle::LevelModeControllerAbstract::Instance()->EndRound(1); });
    EXPECT_TRUE(standing->Destroyed()) << "the standing grave breaks at the round's end";
    EXPECT_FALSE(asleep->gameObject()->ActiveSelf());
    EXPECT_FALSE(asleep->Destroyed()) << "a grave in the pool is left alone";
    room.Seconds(1.1);
    EXPECT_FALSE(again->gameObject()->ActiveSelf())
        << "a broken grave does not break again: it goes back 2 s after its own break";
    EXPECT_TRUE(standing->gameObject()->ActiveSelf());
    room.Seconds(1);
    EXPECT_FALSE(standing->gameObject()->ActiveSelf());
}

// The crab breaks a landed grave it walks over, as a hero does; a falling one it leaves alone.
TEST(LevelPropsScene, TheCrabBreaksTheLandedGravesItWalksOver) {
    EscortMapRoom room;
    ASSERT_TRUE(room.Open());
    room.Seconds(0.1);
    auto* crab = room.On(0, [] { return Battle::KrabController::Instance(); });
    ASSERT_NE(crab, nullptr);
    room.On(0, [&] { crab->ShowKrab(); });
    auto take = [&](Vector3 at) {
        return room.On(0, [&] {
            return Foundation::LocalObjectPool::GetObjectFromPool("Gravestones/Coffin", at, Engine::Quat::Identity(), 0)
                ->GetComponent<GraveController>();
        });
    };
    const Vector3 landed{-8, 0, -44}, falling{8, 0, -44};
    GraveController* first = take(landed);
    room.Seconds(0.6);
    ASSERT_TRUE(first->CanBeDestroyed());
    GraveController* second = take(falling);
    room.On(0, [&] { crab->transform()->SetPosition(falling); });
    room.rig.Step(3);
    EXPECT_FALSE(second->CanBeDestroyed());
    EXPECT_FALSE(second->Destroyed()) << "still falling";
    room.On(0, [&] { crab->transform()->SetPosition(landed); });
    room.rig.Step(3);
    EXPECT_TRUE(first->Destroyed()) << "the crab on a landed grave breaks it";
}

// The escort map's random places each get one prop, made by the master from the room's seed; the other
// client receives the same props at the same places, turned alike, and makes none of its own.
TEST(LevelPropsScene, TheMastersRandomPropsStandAlikeOnEveryClient) {
    EscortMapRoom room;
    ASSERT_TRUE(room.Open());
    room.Seconds(0.2);
    auto* places = room.On(0, [] { return GameObject::Find("RandomObjects"); });
    ASSERT_NE(places, nullptr);
    const int placeCount = room.On(0, [&] { return places->transform()->ChildCount(); });
    ASSERT_EQ(placeCount, 4);
    const auto master = room.RandomProps(0), other = room.RandomProps(1);
    ASSERT_EQ(master.size(), 4u) << "one prop a place";
    ASSERT_EQ(other.size(), master.size());
    for (std::size_t k = 0; k < master.size(); ++k) {
        EXPECT_EQ(other[k].prefab, master[k].prefab) << k;
        EXPECT_LT(glm::distance(other[k].at, master[k].at), 1e-4f) << k;
        EXPECT_NEAR(std::abs(glm::dot(other[k].turn, master[k].turn)), 1, 1e-5) << k;
        EXPECT_EQ(room.On(0, [&] { return master[k].object->transform()->Parent()->Name(); }),
                  "Place_" + std::to_string(k))
            << "the master puts each prop under its place";
    }
    // The third place has rotate off: its prop keeps the place's turn everywhere.
    EXPECT_NEAR(std::abs(glm::dot(other[2].turn, Engine::Quat::Euler(0, 30, 0))), 1, 1e-5);
    EXPECT_EQ(room.On(1, [] { return GameObject::Find("Place_1")->transform()->ChildCount(); }), 0)
        << "the other client makes none";
    // Both clients drew the seed of the room.
    for (int i : {0, 1}) EXPECT_FALSE(room.rig.App(i).GetLog().Contains("The room has no seed")) << i;
}

// A random prop hears the hits on its room view on every client: an explosion breaks it everywhere.
TEST(LevelPropsScene, ARandomPropBreaksOnEveryClientUnderAnExplosion) {
    EscortMapRoom room;
    ASSERT_TRUE(room.Open());
    room.ExplosiveWeapons();
    room.Seconds(0.2);
    const auto props = room.RandomProps(1);
    ASSERT_FALSE(props.empty());
    const std::int32_t view =
        room.On(1, [&] { return props[0].object->GetComponent<Net::NetworkView>()->ViewId(); });
    room.On(1, [&] {
        // The hit names its sender's own player, as that client's weapons do.
        Heroes::HeroGlobalData shooter;
        shooter.ActorID = room.rig.Client(1).LocalPlayer()->actorNumber;
        props[0].object->GetComponent<Heroes::ObjectDamageHandler>()->Damage(5, 2, shooter);
    });
    room.Seconds(1);
    for (int i : {0, 1}) {
        room.On(i, [&] {
            auto* ruler = room.ViewObject(i, view)->GetComponent<Battle::InteractiveObjectRuler>();
            ASSERT_NE(ruler, nullptr);
            const bool broken = ruler->TimedItemsStarted() || !ruler->firstState->ActiveSelf();
            EXPECT_TRUE(broken) << "broken on client " << i;
        });
    }
}

// The creature branches: a creature in the river drowns on the master only, and a barrel's blast, sent by
// the master, burns the creatures near it (a poison barrel too) and takes 70 % of their current health
// scaled by distance, sparing those of the breaking hit's own side.
TEST(LevelPropsScene, CreaturesDrownOnTheMasterAndBurnInABarrelsBlastUnlessOfTheBreakersSide) {
    EscortMapRoom room;
    ASSERT_TRUE(room.Open());
    room.ExplosiveWeapons();
    room.Seconds(0.2);
    TestCreature* swimmers[2];
    TestCreature *enemy[2], *wild[2], *ally[2];
    for (int i : {0, 1})
        room.On(i, [&] {
            swimmers[i] = MakeCreature("Swimmer", {12, 0.5f, -38}, Heroes::Team::Mob);
            enemy[i] = MakeCreature("Enemy", {12, 0.5f, 23}, Heroes::Team::Mob);
            wild[i] = MakeCreature("Wild", {9, 0.5f, 20}, Heroes::Team::Standalone);
            ally[i] = MakeCreature("Ally", {15, 0.5f, 20}, Heroes::Team::TeamTwo);
        });
    room.Seconds(0.2);
    EXPECT_EQ(swimmers[0]->drowned, 1) << "the master drowns the creature";
    EXPECT_EQ(swimmers[1]->drowned, 0) << "another client leaves it to the master";

    room.On(1, [&] {
        Heroes::HeroGlobalData shooter;
        shooter.PlayerID = 2;
        shooter.ActorID = room.rig.Client(1).LocalPlayer()->actorNumber;
        shooter.team = Heroes::Team::TeamTwo;
        GameObject::Find("BarrelPoison")->GetComponent<Heroes::ObjectDamageHandler>()->Damage(5, 2, shooter);
    });
    room.Seconds(0.3);
    const float k = (6 - 3) / 6.0f;
    ASSERT_EQ(enemy[0]->damages.size(), 1u);
    EXPECT_NEAR(enemy[0]->damages[0], k * 200 * 0.7f, 1e-3);
    ASSERT_EQ(wild[0]->damages.size(), 1u) << "a creature of no side is always hit";
    EXPECT_NEAR(wild[0]->damages[0], k * 200 * 0.7f, 1e-3);
    EXPECT_TRUE(ally[0]->damages.empty()) << "the breaker's own side is spared";
    room.On(0, [&] {
        auto* module = GameObject::FindObjectOfType<Battle::BittableExplosionModule>(true);
        auto burns = [&](TestCreature* c) {
            return c->GetComponent<Effects::Core::TemporaryEffectHandler>()->ContainsInEffects(
                *module->FireEffect());
        };
        EXPECT_TRUE(burns(enemy[0])) << "burning, though the barrel is a poison one";
        EXPECT_TRUE(burns(wild[0]));
        EXPECT_FALSE(burns(ally[0]));
    });
    for (TestCreature* c : {enemy[1], wild[1], ally[1]})
        EXPECT_TRUE(c->damages.empty()) << "sent by the master only";
}

// On the escort map the river drowns a player's hero on its owner's client, which tells its own interface;
// a barrel broken by the other client's hit takes its share of the heroes' health once, the same on both.
TEST(LevelPropsScene, TheRiverAndABarrelTakeHeroesOnceWhereverTheHitCameFrom) {
    EscortMapRoom room;
    ASSERT_TRUE(room.Open());
    room.ExplosiveWeapons();
    const Vector3 at{-14, 0, -20};
    const std::int32_t near = room.Hero(0, 1, at);
    const std::int32_t swimmer = room.Hero(1, 2, {8, 0, -30});
    ASSERT_TRUE(near && swimmer);
    // The owner keeps its hero by the barrel.
    auto stay = [&](double seconds) {
        for (int f = 0; f < static_cast<int>(seconds / kFrame); ++f) {
            room.On(0, [&] { room.ViewObject(0, near)->transform()->SetPosition(at); });
            room.rig.Step();
        }
    };
    stay(1);
    auto health = [&](int i) {
        return room.On(i, [&] {
            return room.ViewObject(i, near)->GetComponent<Heroes::DamageHandler>()->HealthCurrent();
        });
    };
    const float before = health(0);
    // The hits the owner's copy takes (its armour scales them; the blast must come once).
    int hits = 0;
    Engine::Connection counting = room.On(0, [&] {
        return room.ViewObject(0, near)->GetComponent<Heroes::DamageHandler>()->OnDamage.Connect(
            [&] { ++hits; });
    });
    room.On(1, [&] {
        Heroes::HeroGlobalData shooter;
        shooter.PlayerID = 2;
        shooter.ActorID = room.rig.Client(1).LocalPlayer()->actorNumber;
        shooter.team = Heroes::Team::TeamTwo;
        GameObject::Find("BarrelFire")->GetComponent<Heroes::ObjectDamageHandler>()->Damage(5, 2, shooter);
    });
    stay(0.3);
    EXPECT_EQ(hits, 1) << "one client sends the blast's hit";
    EXPECT_GT(before - health(0), 0);
    EXPECT_FLOAT_EQ(health(1), health(0)) << "seen alike";

    room.On(1, [&] { room.ViewObject(1, swimmer)->transform()->SetPosition({12, 0.5f, -38}); });
    room.Seconds(1);
    for (int i : {0, 1})
        EXPECT_TRUE(room.On(i,
                            [&] {
                                GameObject* hero = room.ViewObject(i, swimmer);
                                return !hero || hero->GetComponent<Heroes::DamageHandler>()->IsDead();
                            }))
            << "drowned on client " << i;
    EXPECT_TRUE(room.On(1, [] { return Battle::UIRootGame::Instance()->isDeadFromWater; }));
    EXPECT_FALSE(room.On(0, [] { return Battle::UIRootGame::Instance()->isDeadFromWater; }))
        << "only the drowned player's own interface";
}

// The container on the crab goes where the crab goes.
TEST(LevelPropsScene, TheTrashContainerFollowsTheCrab) {
    EscortMapRoom room;
    ASSERT_TRUE(room.Open());
    room.Seconds(0.1);
    room.On(0, [&] {
        GameObject* crab = GameObject::Find("Krab");
        auto* follower = GameObject::Find("KrabTrash")->GetComponent<Battle::TrachContainerController>();
        ASSERT_TRUE(crab && follower && follower->_t1 && follower->_container);
        EXPECT_LT(glm::distance(follower->_container->Position(), crab->transform()->Position()), 1e-4f);
        crab->transform()->SetPosition({3, 0, -20});
    });
    room.rig.Step();
    room.On(0, [&] {
        auto* follower = GameObject::Find("KrabTrash")->GetComponent<Battle::TrachContainerController>();
        EXPECT_LT(glm::distance(follower->_container->Position(), Vector3(3, 0, -20)), 1e-4f);
    });
}

}  // namespace Quornix::Testing
