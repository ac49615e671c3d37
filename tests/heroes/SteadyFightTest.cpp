// Six heroes fighting, once their first seconds are past: the local pool makes no more copies (every hit
// effect, slash and blast comes back to sleep and is taken again), and the heroes' own steps of a hit
// (the claim check of a received hit, the weapon rows, the kept overlap slots) allocate nothing.
// The allocations are counted on this thread only.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/pools/PoolableTemplate.h"
#include "heroes/DamageSource.h"
#include "heroes/HeroDataSource.h"
#include "platform/engine/physics/OverlapBuffer.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "tests/fixtures/battle/Firefight.h"
#include "tests/fixtures/engine/CountingAllocator.h"

namespace Quornix::Testing {

using namespace Heroes;

namespace {

constexpr int WarmUp = 2 * 60;
constexpr int Fight = 4 * 60;

std::array<std::size_t, Firefight::Clients> PooledCopies(Firefight& room) {
    std::array<std::size_t, Firefight::Clients> copies{};
    for (int i = 0; i < Firefight::Clients; ++i)
        copies[static_cast<std::size_t>(i)] = room.clients.On(
            i, [] { return Engine::GameObject::FindObjectsOfType<Foundation::PooledObject>(true).size(); });
    return copies;
}

TEST(SteadyFight, ThePoolStopsGrowing) {
    Firefight room(1e6f);
    room.StepAll(WarmUp);
    const auto before = PooledCopies(room);
    const float lostBefore = room.HealthLost();
    room.StepAll(Fight);
    EXPECT_EQ(PooledCopies(room), before);
    // The heroes really fought meanwhile.
    EXPECT_GT(room.HealthLost(), lostBefore + 100);
}

// The battle's pool has made what the fight takes before the first blow: the hit effects, the slashes
// and the chain's jump lines.
TEST(SteadyFight, ThePoolHasItsCopiesBeforeTheFight) {
    Firefight room(1e6f);
    const auto before = PooledCopies(room);
    room.StepAll(WarmUp);
    EXPECT_EQ(PooledCopies(room), before);
    EXPECT_GT(room.HealthLost(), 100);
}

TEST(SteadyFight, AHitsOwnStepsAllocateNothing) {
    Firefight room(1e6f);
    room.StepAll(WarmUp);
    // Client 1 is not the master: a hit claimed by client 2 on client 3's hero, with no source known,
    // is held to the strongest hero here.
    const std::int32_t sender = room.clients.Client(2).LocalPlayer()->actorNumber;
    const std::int32_t victim = room.clients.On(3, [] {
        for (auto* view : Engine::GameObject::FindObjectsOfType<Net::NetworkView>())
            if (view->IsMine() && view->GetComponent<DamageHandler>()) return view->ViewId();
        return 0;
    });
    ASSERT_NE(victim, 0);
    room.clients.On(1, [&] {
        Engine::OverlapBuffer overlaps;
        auto hitSteps = [&] {
            int work = 0;
            work += DamageSource::AmountRefusal(10, HeroGlobalData::Empty(), sender, victim) ? 1 : 0;
            for (const auto& f : Firefight::Fighters) {
                work += WeaponsStaticLib::GetWeapon(f.weapon, 0).WeaponDamage() > 0 ? 1 : 0;
                work += HeroDataSource::Get().Weapon(f.weapon).electric ? 1 : 0;
                work += static_cast<int>(overlaps.Sphere(f.at, 8).size());
                work += static_cast<int>(overlaps.Box(f.at, {4, 2, 4}, Engine::Quat::Identity()).size());
            }
            return work;
        };
        const int first = hitSteps();
        const std::uint64_t before = ThreadAllocations();
        const int again = hitSteps();
        EXPECT_EQ(ThreadAllocations() - before, 0u);
        // The same answers, and the heroes were found.
        EXPECT_EQ(again, first);
        EXPECT_GT(first, 2 * Firefight::Clients);
    });
}

std::vector<Engine::Collider*> Listed(std::span<Engine::Collider* const> found) {
    return {found.begin(), found.end()};
}

// The kept overlap slots answer exactly as the listing queries do: the same colliders in the same order,
// also when a crowd fills the slots and they grow, and nothing is allocated once they have grown.
TEST(SteadyFight, OverlapSlotsAnswerAsTheListingQueries) {
    Engine::Application app;
    // Seventy boxes on a grid, many at one distance from a centre (ties go by collider id).
    for (int i = 0; i < 70; ++i) {
        Engine::GameObject* go = Engine::GameObject::Create("Box");
        const float x = static_cast<float>(i % 10) - 4.5f, z = static_cast<float>(i / 10) - 3;
        go->transform()->SetPosition({x, 0, z});
        go->AddComponent<Engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        if (i % 7 == 0) go->SetLayer(3);
    }
    app.Step(1.0 / 60);
    Engine::OverlapBuffer buffer;
    const Engine::Quaternion turned = Engine::Quat::Euler(0, 30, 0);
    struct Case {
        Engine::Vector3 at;
        float radius;
        Engine::LayerMask mask;
    };
    for (const Case& c :
         {Case{{0, 0, 0}, 2, Engine::Physics::AllLayers}, Case{{0, 0, 0}, 20, Engine::Physics::AllLayers},
          Case{{1, 0, 1}, 20, Engine::LayerMask::OfLayer(3)},
          Case{{50, 0, 0}, 1, Engine::Physics::AllLayers}}) {
        EXPECT_EQ(Listed(buffer.Sphere(c.at, c.radius, c.mask)),
                  Engine::Physics::OverlapSphere(c.at, c.radius, c.mask));
        const Engine::Vector3 half(c.radius, 1, c.radius / 2);
        EXPECT_EQ(Listed(buffer.Box(c.at, half, turned, c.mask)),
                  Engine::Physics::OverlapBox(c.at, half, turned, c.mask));
    }
    EXPECT_EQ(buffer.Sphere({0, 0, 0}, 20).size(), 70u);
    // Grown to the crowd: asking again allocates nothing.
    const std::uint64_t before = ThreadAllocations();
    EXPECT_EQ(buffer.Sphere({0, 0, 0}, 20).size(), 70u);
    EXPECT_EQ(ThreadAllocations() - before, 0u);
}

}  // namespace

}  // namespace Quornix::Testing
