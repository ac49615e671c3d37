#include "ai/HeroPilot.h"

#include <cmath>

#include "ai/EscortBotBehaviourModelSetter.h"
#include "foundation/settings/RuntimeValues.h"
#include "heroes/InputController.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/input/Input.h"
#include "platform/ui/Joystick.h"

namespace Quornix::AI {
namespace {

void Finger(int id, Engine::TouchPhase phase, const Engine::Vector2& at,
            const Engine::Vector2& delta = {0, 0}) {
    Engine::Touch touch;
    touch.fingerId = id;
    touch.position = at;
    touch.deltaPosition = delta;
    touch.phase = phase;
    Engine::Input::Current().InjectTouch(touch);
}

}  // namespace

void HeroPilot::SetUp(int team, int weaponId) {
    record = std::make_shared<EscortBot>();
    record->team = team;
    record->generalData.SetWeapon(weaponId, 0);
    auto* ghost = Engine::GameObject::Create("PilotStandIn");
    ghost->transform()->SetPositionAndRotation(transform()->Position(), transform()->Rotation());
    auto* agent = ghost->AddComponent<Engine::NavMeshAgent>();
    agent->updatePosition = false;
    agent->updateRotation = false;
    standIn.Reset(ghost);
    auto* attack = ghost->AddComponent<BotBehaviourAttackModel>();
    attack->SetData(record, agent, nullptr);
    brain.Reset(attack);
    attack->StartBehaviour();
}

void HeroPilot::Update() {
    auto* ghost = standIn.Get();
    auto* agent = ghost ? ghost->GetComponent<Engine::NavMeshAgent>() : nullptr;
    if (!agent) return;
    const Engine::Vector3 at = transform()->Position();
    ghost->transform()->SetPosition(at);
    agent->SetNextPosition(at);
    const Engine::Vector3 desired = agent->DesiredVelocity();
    Stick({desired.x, 0, desired.z});
    Turn(Engine::Vec::SignedAngle(transform()->Forward(), ghost->transform()->Forward(), Engine::Vec::Up()));
}

// The knob sits at the wanted direction in the hero's own frame: forward is up on the stick.
void HeroPilot::Stick(const Engine::Vector3& wanted) {
    if (Engine::Vec::SqrMagnitude(wanted) < 0.01f) {
        if (stickDown) Finger(JoystickFinger, Engine::TouchPhase::Ended, stickBase);
        stickDown = false;
        lastStick = {0, 0};
        return;
    }
    const Engine::Vector3 local = transform()->InverseTransformDirection(Engine::Vec::Normalized(wanted));
    const Engine::Vector2 flat =
        Engine::Vec::SqrMagnitude({local.x, 0, local.z}) > 1e-6f
            ? Engine::Vector2{local.x, local.z} / std::sqrt(local.x * local.x + local.z * local.z)
            : Engine::Vector2{0, 1};
    // A finger's touches of one frame are one touch: it goes down this frame and moves from the next.
    if (!stickDown) {
        Finger(JoystickFinger, Engine::TouchPhase::Began, stickBase);
        stickDown = true;
        return;
    }
    const float reach = Heroes::JoystickController::WIDTH;
    Finger(JoystickFinger, Engine::TouchPhase::Moved, stickBase + flat * reach, flat * reach);
    lastStick = flat;
}

// The hero turns by the pad's drag times the sensitivity, in degrees, each frame it sees a drag.
void HeroPilot::Turn(float degrees) {
    const Engine::Vector2 screen = Screen();
    const Engine::Vector2 home{screen.x * 0.75f, screen.y * 0.5f};
    if (std::fabs(degrees) < TurnDeadZone) {
        if (padDown) Finger(TouchpadFinger, Engine::TouchPhase::Ended, padAt);
        padDown = false;
        return;
    }
    const float sensitivity = std::max(Foundation::RuntimeValues::Settings().ControlSensitivity,
                                       Foundation::GameSettings::MinControlSensitivity);
    float dx = std::clamp(degrees / sensitivity, -200.0f, 200.0f);
    // A drag shorter than the pad's threshold is not seen.
    if (std::fabs(dx) < 4) dx = dx < 0 ? -4 : 4;
    if (padDown && std::fabs(padAt.x + dx - home.x) > screen.x * 0.2f) {
        Finger(TouchpadFinger, Engine::TouchPhase::Ended, padAt);
        padDown = false;
        return;
    }
    if (!padDown) {
        padAt = home;
        Finger(TouchpadFinger, Engine::TouchPhase::Began, padAt);
        padDown = true;
        return;
    }
    padAt.x += dx;
    Finger(TouchpadFinger, Engine::TouchPhase::Moved, padAt, {dx, 0});
}

// The screen the controls' router measures; the router is kept once found, and looked for again only
// while there is none in play.
Engine::Vector2 HeroPilot::Screen() {
    UI::Joystick* found = router.Get();
    if (!found || !found->gameObject()->ActiveInHierarchy()) {
        found = Engine::GameObject::FindObjectOfType<UI::Joystick>();
        router.Reset(found);
    }
    if (found) return {static_cast<float>(found->screenWidth), static_cast<float>(found->screenHeight)};
    return {1920, 1080};
}

void HeroPilot::OnDestroy() {
    if (auto* b = brain.Get()) b->StopBehaviour();
    if (auto* ghost = standIn.Get()) Engine::Object::Destroy(ghost);
}

}  // namespace Quornix::AI
