/*
 * Puts a hero of client 1 under fear and checks on both clients what follows: wandering, the
 * resolver's current action, the locked ulta button and the icons overhead. The Fright fixture
 * hands a built chain to the victim's effect handler on its owner's client, steps the room and
 * then reads either client's copy. The icon tests go straight to the icon holder, and the grenade
 * test lets a thrown projectile cause the fear. The camera test needs none of this and runs in an
 * application of its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "effects/ZarnTemporaryEffectHandler.h"
#include "effects/actions/BlackBox.h"
#include "effects/actions/FearAction.h"
#include "effects/core/TemporaryBuilder.h"
#include "effects/properties/ZarnPropertiesCreator.h"
#include "effects/visuals/HudEffectIconHolder.h"
#include "effects/visuals/LookAtCamera.h"
#include "heroes/RandomMovement.h"
#include "heroes/explosions/Explosion.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/rendering/Camera.h"
#include "platform/ui/Sprite.h"
#include "tests/fixtures/battle/HeroRig.h"

using namespace Quornix;
using namespace Quornix::Effects;
using Heroes::HeroGlobalData;
using Heroes::PlayerLogicRoot;
using Heroes::Team;

namespace Quornix::Testing {

namespace {

// The registration and the network instantiation meet at this key, so both must use the same
// constant.
constexpr const char* StickyTemplate = "Test/StickyGrenade";

// The fear of a hero as a sticky grenade gives it: `seconds` of fear and the fear icon.
std::shared_ptr<Core::ITemporary> Fear(float seconds) {
    // The two properties set on activation add up, neither replaces the other. Both get the same
    // time as the chain, so wandering and icon end together.
    Core::TemporaryBuilder<> b;
    b.InitByLifetime("fear", seconds)
        .SetPropertyOnActivate(ZarnPropertiesCreator::Fear(seconds))
        .SetPropertyOnActivate(ZarnPropertiesCreator::Icon(TemporaryEffectIcon::Fear, seconds));
    return b.Build();
}

// Two clients; client 1 owns the victim, client 0 the thrower.
class Fright : public ::testing::Test {
protected:
    // The heroes stand 20 m apart along z. Nothing may be measured before the hops land, since a
    // hero still moving would spoil the distances below.
    void SetUp() override {
        thrower = room.Spawn(0, {0, 0, -20}, Team::TeamOne);
        victim = room.Spawn(1, {0, 0, 0}, Team::TeamTwo);
        room.Seconds(1.5);  // the spawn hops land
    }
    // The component on the given client's copy of the victim. Both clients know the hero by the
    // same view id.
    template <class T>
    T* Victim(int client) {
        return room.Find<T>(client, victim);
    }
    // Runs f as the given client and hands its result back, which lets Icons return a whole list.
    template <class F>
    auto On(int client, F&& f) {
        return room.rig.On(client, std::forward<F>(f));
    }
    // The chain goes to the owner's copy. Client 0 gets no call here and learns of the icons over
    // the network.
    void Frighten(float seconds) {
        On(1, [&] { Victim<ZarnTemporaryEffectHandler>(1)->Handle(Fear(seconds)); });
    }
    // The icons shown over the victim on a client, with their sprite names.
    std::vector<std::string> Icons(int client) {
        // The whole list is gathered inside the client's context and returned by value, so the
        // caller can compare it afterwards.
        return On(client, [&] {
            std::vector<std::string> names;
            UI::Grid* grid = Victim<HudEffectIconHolder>(client)->IconGrid();
            // A missing grid gives a list with one odd name, not an empty list. Otherwise the
            // checks for "no icons" would pass on a hero that has no grid at all.
            if (!grid) return std::vector<std::string>{"no grid"};
            for (Engine::Transform* icon : grid->GetChildList())
                names.push_back(icon->gameObject()->GetComponent<UI::Sprite>()->spriteName);
            return names;
        });
    }
    // Asks the owner's copy, since the other client's copy does not report fear, as the grenade
    // test shows.
    bool Afraid() { return Victim<PlayerLogicRoot>(1)->IsFear(); }

    HeroRoom room{2};
    // View ids, filled in by SetUp and good on either client.
    std::int32_t thrower = 0;
    std::int32_t victim = 0;
};

}  // namespace

TEST_F(Fright, FearMakesTheHeroWanderForItsTimeThenStops) {
    // Taken before the fear starts, as the point from which the wandering is measured.
    const Engine::Vector3 start = Victim<PlayerLogicRoot>(1)->transform()->Position();
    Frighten(2);
    room.Step(3);  // the fear starts at the resolver's next step; the icon reaches the other client
    EXPECT_TRUE(Afraid());
    EXPECT_TRUE(Victim<Heroes::RandomMovement>(1)->IsRunning());
    // Fear has to be the resolver's running action, not merely a flag on the hero.
    EXPECT_EQ(Victim<BlackBox>(1)->Currently()->Priority(), ActionResolver::FearAction::PRIORITY);
    EXPECT_FALSE(room.scenes[1].ui->ultaButtonController->IsEnable()) << "no ulta while afraid";
    for (int client : {0, 1}) EXPECT_EQ(Icons(client), (std::vector<std::string>{"Fear"})) << client;

    // Three frames and 1.8 s make about 1.85 s, just short of the 2 s of fear. The 0.3 s further
    // down lead to about 2.15 s, just past it, so the end is pinned from both sides.
    room.Seconds(1.8);
    EXPECT_TRUE(Afraid());
    const Engine::Vector3 there = Victim<PlayerLogicRoot>(1)->transform()->Position();
    // This is the straight line between two places, not the length of the path, so wandering in a
    // tight circle would fail.
    EXPECT_GT(Engine::Vec::Distance(start, there), 1.5f) << "it ran about";
    room.Seconds(0.3);
    EXPECT_FALSE(Afraid());
    EXPECT_FALSE(Victim<Heroes::RandomMovement>(1)->IsRunning());
    // NULL_ACTION is the resolver's idle state, so the fear was taken off and nothing took its
    // place.
    EXPECT_EQ(Victim<BlackBox>(1)->Currently(), ActionResolver::ConflictableAction::NULL_ACTION());
    EXPECT_TRUE(room.scenes[1].ui->ultaButtonController->IsEnable());
    for (int client : {0, 1}) EXPECT_TRUE(Icons(client).empty()) << client;
    // Half a second lets the last motion die out before the resting place is noted. The next half
    // second may then move the hero by less than 5 cm.
    room.Seconds(0.5);
    const Engine::Vector3 rest = Victim<PlayerLogicRoot>(1)->transform()->Position();
    room.Seconds(0.5);
    EXPECT_LT(Engine::Vec::Distance(rest, Victim<PlayerLogicRoot>(1)->transform()->Position()), 0.05f)
        << "it stands still without input";
}

TEST_F(Fright, AResistingOrDeadHeroRefusesFear) {
    // Set on the owner's client, where the chain is handed over.
    On(1, [&] { Victim<ZarnTemporaryEffectHandler>(1)->SetResisteAllEffects(true); });
    Frighten(2);
    // Five steps are more than the three after which the first test already sees fear and icons,
    // so their absence is a refusal and not a delay.
    room.Step(5);
    EXPECT_FALSE(Afraid());
    for (int client : {0, 1}) EXPECT_TRUE(Icons(client).empty()) << client;
    // Resistance is lifted before the kill, so the second refusal can come from death alone.
    On(1, [&] { Victim<ZarnTemporaryEffectHandler>(1)->SetResisteAllEffects(false); });

    On(1, [&] {
        Victim<Heroes::PlayerDamageHandler>(1)->Damage(500, 5, HeroGlobalData{Team::TeamOne, 0, 1, 1});
    });
    room.Step(5);
    // Stops here if the damage did not kill, as the checks below would then say nothing about a
    // dead hero.
    ASSERT_TRUE(Victim<Heroes::PlayerDamageHandler>(1)->IsDead());
    Frighten(2);
    room.Step(5);
    EXPECT_FALSE(Afraid());
    for (int client : {0, 1}) EXPECT_TRUE(Icons(client).empty()) << client;
}

// Both icons are timed from the same frame: after about 3.05 s the 3 s stun is gone and poison
// remains, after about 5.15 s the 5 s poison is gone too.
TEST_F(Fright, IconsRunTheirOwnTimesAndAllGoAtTheHerosDeath) {
    On(1, [&] {
        auto* icons = Victim<HudEffectIconHolder>(1);
        icons->AddIcon(TemporaryEffectIcon::Stun, 3);
        icons->AddIcon(TemporaryEffectIcon::Poison, 5);
    });
    room.Step(3);
    for (int client : {0, 1})
        EXPECT_EQ(Icons(client), (std::vector<std::string>{"Stun", "Poison"})) << client;
    room.Seconds(3);
    for (int client : {0, 1}) {
        EXPECT_EQ(Icons(client), (std::vector<std::string>{"Poison"})) << client;
        // Poison began as the second icon. An x of 0 means that it moved up to the first cell when
        // the stun icon left.
        const float x = On(client, [&] {
            return Victim<HudEffectIconHolder>(client)->IconGrid()->GetChildList().front()->LocalPosition().x;
        });
        EXPECT_EQ(x, 0) << "the grid closed up on " << client;
    }
    room.Seconds(2.1);
    for (int client : {0, 1}) EXPECT_TRUE(Icons(client).empty()) << client;

    On(1, [&] {
        auto* icons = Victim<HudEffectIconHolder>(1);
        // Thirty seconds outlast the rest of the test, so an empty grid at the end can only come
        // from the death.
        for (auto kind :
             {TemporaryEffectIcon::Fire, TemporaryEffectIcon::Bleeding, TemporaryEffectIcon::None})
            icons->AddIcon(kind, 30);
    });
    room.Step(3);
    EXPECT_EQ(Icons(0), (std::vector<std::string>{"Fire", "Bleeding", ""})) << "a kind without a sprite";
    On(1, [&] {
        Victim<Heroes::PlayerDamageHandler>(1)->Damage(500, 5, HeroGlobalData{Team::TeamOne, 0, 1, 1});
    });
    room.Step(5);
    for (int client : {0, 1}) EXPECT_TRUE(Icons(client).empty()) << "all at once on " << client;
}

TEST(LookAtCamera, FacesTheMainCameraUntilTheRoundIsDecided) {
    Engine::Application app;
    // Makes this application the current one, so the objects created below belong to it.
    Engine::Application::Scope scope(app);
    auto* mode = Engine::GameObject::Create("Mode")->AddComponent<Battle::LevelModeControllerAbstract>();
    auto* camera = Engine::GameObject::Create("Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Engine::Camera>();
    auto* element = Engine::GameObject::Create("Overhead");
    element->AddComponent<LookAtCamera>();
    // The camera's place is passed in and not read from the camera, so the last check can ask
    // about a place the camera has already left. An angle of 0 means that the element looks
    // straight at that place.
    auto facing = [&](Engine::Vector3 cameraAt) {
        return Engine::Vec::Angle(element->transform()->Forward(),
                                  cameraAt - element->transform()->Position());
    };
    camera->transform()->SetPosition({0, 10, -10});
    app.Step(1.0 / 60);
    EXPECT_NEAR(facing({0, 10, -10}), 0, 0.5f);
    camera->transform()->SetPosition({10, 0, 0});
    app.Step(1.0 / 60);
    EXPECT_NEAR(facing({10, 0, 0}), 0, 0.5f) << "it follows the camera";
    // The round ends before the camera moves. The next step would turn the element to the new
    // place if it still followed, but the angle is measured to the old one.
    mode->EndRound(1);
    camera->transform()->SetPosition({0, 10, 10});
    app.Step(1.0 / 60);
    EXPECT_NEAR(facing({10, 0, 0}), 0, 0.5f) << "it stops once the round is decided";
}

namespace {

// Both clients need the template, because a network instantiation builds a copy on each of them.
void RegisterStickyGrenade(Engine::Resources& resources) {
    resources.RegisterTemplate(StickyTemplate, [](Engine::GameObject& g) {
        g.SetLayer(Engine::LayerMask::NameToLayer("Weapon"));
        g.AddComponent<Net::NetworkView>();
        g.AddComponent<Engine::Rigidbody>()->SetMass(1);
        auto* ball = g.AddComponent<Engine::SphereCollider>();
        ball->SetRadius(0.1f);
        ball->SetEnabled(false);
        g.AddComponent<Heroes::AutoAimExplosion>();
    });
}

// A sticky grenade on a `delay` s timer, thrown along +z at 3 m/s.
Net::ValueArray StickyPayload(const HeroGlobalData& thrower, float delay) {
    using Net::Value;
    // The slots have no names, so the order and the stored type both count. The casts and braces
    // fix that type, for instance a byte for the activation kind and a 32-bit integer for the view
    // id.
    Net::ValueArray d(Heroes::ExplosionInstantinationData::Size);
    d[0] = Value(static_cast<std::uint8_t>(Heroes::GrenadeActivateTypes::Timer));
    d[1] = Value(0.0f);
    d[2] = Value(1.0f);
    d[3] = Value(1.0f);
    d[4] = Value(delay);
    d[5] = thrower.ToValue();
    d[6] = Value(std::int32_t{1});
    d[7] = Value(glm::vec3(0, 0, 1));
    d[8] = Value(static_cast<std::int32_t>(thrower.OwnerViewID));
    d[9] = Value(true);
    d[10] = Value(std::int32_t{0});
    d[11] = Value(3.0f);
    d[12] = Value(0.0f);
    d[13] = Value(std::string(BoomEffect));
    return d;
}

}  // namespace

TEST_F(Fright, AStickyGrenadeFrightensTheHeroItSticksToOnceForTheRestOfItsFuse) {
    // Registered before the throw, so that client 1 can build its copy when the instantiation
    // arrives.
    for (int client : {0, 1})
        On(client, [&] { RegisterStickyGrenade(Engine::Application::Require().GetResources()); });
    const Engine::Vector3 at = Victim<PlayerLogicRoot>(0)->transform()->Position();
    On(0, [&] {
        // The thrower's real identity travels in the payload, taken from its own client.
        const HeroGlobalData identity = room.Find<Heroes::HeroGlobalDataComponent>(0, thrower)->Data();
        // The grenade starts 1.2 m short of the hero in z. At 3 m/s it covers that in about 0.4 s,
        // which leaves about 2.6 s of the 3 s fuse as fear.
        return Net::Network::Get().Instantiate(StickyTemplate, at + Engine::Vector3{0, 1.2f, -1.2f},
                                               Engine::Quat::Identity(), 0, StickyPayload(identity, 3));
    });
    // The times start at -1, which no frame can give, so a fear that never came or never ended
    // fails the checks below.
    int frightened = 0, mostIcons = 0;
    double feared = -1, calm = -1;
    bool was = false;
    // Four seconds, one more than the fuse, looked at frame by frame to catch the moments of
    // change.
    for (int frame = 1; frame <= 4 * 60; ++frame) {
        room.Step(1);
        const bool now = Afraid();
        // Counts changes from calm to afraid. A second fear laid over a running one makes no such
        // change, so the highest number of icons is watched as well.
        if (now && !was) {
            ++frightened;
            feared = frame / 60.0;
        }
        if (!now && was) calm = frame / 60.0;
        was = now;
        for (int client : {0, 1}) mostIcons = std::max(mostIcons, static_cast<int>(Icons(client).size()));
    }
    EXPECT_EQ(frightened, 1);
    EXPECT_EQ(mostIcons, 1);
    ASSERT_GT(feared, 0);
    EXPECT_LT(feared, 1.0) << "it stuck soon after the throw";
    // The throw happens just before frame 1, so the end of the fear is measured from the start of
    // the fuse and not from the moment of sticking.
    EXPECT_NEAR(calm, 3.0, 0.1) << "afraid until the fuse burns down";
    EXPECT_FALSE(On(0, [&] { return Victim<PlayerLogicRoot>(0)->IsFear(); }))
        << "the thrower's copy of the hero is not the one that runs";
    EXPECT_TRUE(On(0, [] {
        return Engine::GameObject::FindObjectsOfType<Heroes::AutoAimExplosion>().empty();
    })) << "and then it went off";
}

}  // namespace Quornix::Testing
