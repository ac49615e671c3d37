// A creature's strike through its kept scratch: the same colliders in the same order as a sphere query
// that makes its list, each victim once, and nothing allocated once the buffers have their room.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ai/mobs/StrikeScratch.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "tests/fixtures/engine/CountingAllocator.h"

namespace Quornix::Testing {
namespace {

using Engine::Physics;

// `count` small balls on a line from the origin, one unit apart, two of them on one object.
void Balls(int count) {
    for (int i = 0; i < count; ++i) {
        Engine::GameObject* ball = Engine::GameObject::Create("Ball");
        ball->transform()->SetPosition({0.5f + static_cast<float>(i), 0, 0});
        ball->AddComponent<Engine::SphereCollider>()->SetRadius(0.25f);
        if (i == 1) ball->AddComponent<Engine::BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
    }
}

TEST(StrikeScratch, ListsWhatTheSphereQueryListsAndAllocatesNothingOnceGrown) {
    // Fewer than the first room, exactly it, and more than twice it.
    for (const int count : {3, 15, 40}) {
        SCOPED_TRACE(count);
        Engine::Application app;
        Balls(count);
        app.Step(1.0 / 60);
        AI::StrikeScratch scratch;
        const std::vector<Engine::Collider*> expected =
            Physics::OverlapSphere({0, 0, 0}, 100, Physics::AllLayers);
        ASSERT_EQ(expected.size(), static_cast<std::size_t>(count + 1));
        auto found = scratch.Sphere({0, 0, 0}, 100, Physics::AllLayers);
        EXPECT_EQ(std::vector<Engine::Collider*>(found.begin(), found.end()), expected);
        for (Engine::Collider* c : found) scratch.First(c->gameObject());

        int victims = 0;
        const std::uint64_t before = ThreadAllocations();
        for (int strike = 0; strike < 3; ++strike) {
            victims = 0;
            for (Engine::Collider* c : scratch.Sphere({0, 0, 0}, 100, Physics::AllLayers))
                if (scratch.First(c->gameObject())) ++victims;
        }
        EXPECT_EQ(ThreadAllocations() - before, 0u);
        EXPECT_EQ(victims, count) << "the ball with two colliders is struck once";
        EXPECT_EQ(scratch.Struck(), count);
    }
}

}  // namespace
}  // namespace Quornix::Testing
