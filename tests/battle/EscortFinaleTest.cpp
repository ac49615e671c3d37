#include <gtest/gtest.h>

#include <cmath>

#include "battle/escort/GameOverExplosion.h"
#include "battle/escort/GlowSphereController.h"
#include "battle/escort/KrabAudioListener.h"
#include "battle/escort/KrabCameraMover.h"
#include "battle/escort/KrabController.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/rendering/Camera.h"

namespace Quornix::Testing {
namespace {

using namespace Battle;

struct World {
    Engine::Application app;
    Engine::Application::Scope scope{app};
    void Seconds(double s, double dt = 0.02) {
        for (int f = 0; f < static_cast<int>(s / dt + 0.5); ++f) app.Step(dt);
    }
};

// The castle's fall with the defaults: fifty explosions 0.2 s apart, all 6 to 9 units from the centre
// across and -2 to 4 units up or down.
TEST(EscortFinale, TheCastleFallsInFiftyExplosionsAroundItsCentre) {
    World w;
    Engine::GameObject* castle = Engine::GameObject::Create("Castle");
    castle->transform()->SetPosition({0, 4, 60});
    auto* fall = castle->AddComponent<GameOverExplosion>();
    fall->CenterExplosions = castle->transform();
    fall->StartExplosion();
    w.Seconds(5);
    EXPECT_GT(fall->Explosions().size(), 20u);
    EXPECT_LT(fall->Explosions().size(), 30u);
    w.Seconds(6);
    ASSERT_EQ(fall->Explosions().size(), 50u);
    for (const Engine::Vector3& p : fall->Explosions()) {
        const float across = std::hypot(p.x - 0, p.z - 60);
        EXPECT_GE(across, 6 - 1e-3f);
        EXPECT_LE(across, 9 + 1e-3f);
        EXPECT_GE(p.y - 4, -2 - 1e-3f);
        EXPECT_LE(p.y - 4, 4 + 1e-3f);
    }
}

// The crab's sphere pulses from nothing to 16 again and again while the crab stands, and grows to 16 and
// stays there while it walks; it goes when switched off.
TEST(EscortFinale, TheGlowSpherePulsesWhileTheCrabStandsAndHoldsItsSizeWhileItWalks) {
    World w;
    Engine::GameObject* crabObject = Engine::GameObject::Create("Krab");
    auto* crab = crabObject->AddComponent<KrabController>();
    Engine::GameObject* sphere = Engine::GameObject::Create("Sphere");
    sphere->SetActive(false);
    auto* glow = crabObject->AddComponent<GlowSphereController>();
    glow->glowSphere = sphere;
    glow->sphereSpeed = 8;
    w.Seconds(0.1);
    glow->InitSphereColor(true);
    EXPECT_TRUE(glow->IsShown());
    float highest = 0;
    bool wrapped = false;
    float last = glow->CurrentSize();
    for (int f = 0; f < 200; ++f) {
        w.app.Step(0.02);
        if (glow->CurrentSize() < last) wrapped = true;
        last = glow->CurrentSize();
        highest = std::max(highest, last);
    }
    EXPECT_TRUE(wrapped) << "a standing crab's sphere starts again from nothing";
    EXPECT_LT(highest, 16.0f);
    crab->OnCrabMove.Invoke(true);
    w.Seconds(2);
    EXPECT_FLOAT_EQ(glow->CurrentSize(), 16.0f);
    w.Seconds(1);
    EXPECT_FLOAT_EQ(glow->CurrentSize(), 16.0f);
    EXPECT_FLOAT_EQ(sphere->transform()->LocalScale().y, glow->glowHeight);
    glow->DisableSphere();
    EXPECT_FALSE(glow->IsShown());
}

// The defenders' final shot travels to the rig's place and zooms in until the field of view is 25.
TEST(EscortFinale, TheShotOntoTheCrabZoomsInToAFieldOfViewOf25AndStops) {
    World w;
    Engine::GameObject* rig = Engine::GameObject::Create("Rig");
    rig->transform()->SetPosition({0, 14, 30});
    Engine::GameObject* cameraObject = Engine::GameObject::Create("FinalCamera");
    cameraObject->transform()->SetParent(rig->transform(), false);
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->fieldOfView = 60;
    cameraObject->SetActive(false);
    auto* mover = rig->AddComponent<KrabCameraMover>();
    mover->finalCamera = camera;
    mover->moveDuration = 1;
    mover->MoveToKrab({0, 2, -40});
    EXPECT_TRUE(cameraObject->ActiveSelf());
    w.Seconds(0.5);
    EXPECT_TRUE(mover->IsMoving());
    w.Seconds(1);
    EXPECT_FALSE(mover->IsMoving());
    EXPECT_TRUE(mover->IsSlidingBack());
    EXPECT_NEAR(rig->transform()->Position().z, 30, 1e-3);
    w.Seconds(3);
    EXPECT_LE(camera->fieldOfView, 25.0f);
    EXPECT_GT(camera->fieldOfView, 24.0f);
}

// The step sound starts again every 0.2 s before the first walk cue and every 0.4 s after it; the roll
// sound starts once in the crab's life.
TEST(EscortFinale, TheCrabsStepSoundRepeatsFasterWhileItTurnsThanWhileItWalks) {
    World w;
    Engine::GameObject* crab = Engine::GameObject::Create("Krab");
    crab->AddComponent<Engine::AudioSource>();
    auto* sounds = crab->AddComponent<KrabAudioListener>();
    w.Seconds(0.1);
    sounds->PlayAudioKrabRoll(0);
    EXPECT_EQ(sounds->CurrentClip(), AudioSystem::AudioClipTypeEnum::KrabRoll);
    sounds->PlayAudioKrabMove();
    const int before = sounds->Restarts();
    w.Seconds(2, 0.01);
    const int turning = sounds->Restarts() - before;
    EXPECT_NEAR(turning, 10, 1);
    sounds->PlayAudioKrabRoll(1);
    EXPECT_EQ(sounds->CurrentClip(), AudioSystem::AudioClipTypeEnum::KrabMove);
    const int walkStart = sounds->Restarts();
    w.Seconds(2, 0.01);
    EXPECT_NEAR(sounds->Restarts() - walkStart, 5, 1);
    sounds->PlayAudioKrabRoll(0);
    EXPECT_EQ(sounds->CurrentClip(), AudioSystem::AudioClipTypeEnum::KrabMove) << "the roll starts once";
    sounds->PlayAudioKrabStop();
    EXPECT_FALSE(sounds->IsMoving());
}

}  // namespace
}  // namespace Quornix::Testing
