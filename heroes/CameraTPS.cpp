/*
 * Places the battle camera behind the hero, draws it in when something blocks the view, and shakes
 * it for explosions. StartFromPLR must run first: it loads the default point set, takes the camera
 * from the battle HUD and lets Update through to Tick. Tick then either finishes a running glide
 * or casts a ray from the pivot and picks the next spot through SetNextPosition. The shaker reads
 * the same HUD entries to measure its distance and to see whether the hero is dead.
 */
#include "heroes/CameraTPS.h"

#include <cmath>

#include "foundation/settings/RuntimeValues.h"
#include "foundation/util/SceneInstance.h"
#include "heroes/BattleHud.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/physics/Physics.h"

namespace Quornix::Heroes {

// Yields what Awake registered and OnDestroy has not yet cleared, so callers test for null, as
// StartFromPLR does.
CameraSpecialPointsLibrary* CameraSpecialPointsLibrary::Instance() {
    return Foundation::GetInstance<CameraSpecialPointsLibrary>();
}
void CameraSpecialPointsLibrary::Awake() {
    Foundation::SetInstance<CameraSpecialPointsLibrary>(this);
}
void CameraSpecialPointsLibrary::OnDestroy() {
    Foundation::ClearInstance<CameraSpecialPointsLibrary>(this);
}

std::optional<CameraSpecialPoints> CameraSpecialPointsLibrary::GetCameraPointByType(
    CameraPointsType type) const {
    switch (type) {
        case CameraPointsType::Default:
            return DefaultCameraPoints;
        case CameraPointsType::Ulta:
            // The first pair whose key equals the number given to InitByUlta wins, so a duplicate
            // key further down is not reached. Until InitByUlta is called the key searched for is
            // 0.
            for (const auto& [ulta, points] : UltaCameraPoints)
                if (ulta == selectedUlta) return points;
            return std::nullopt;
        case CameraPointsType::Resurrection:
            // An empty list has to leave here, as there would be no valid index to draw. The draw
            // relies on RangeInt leaving out its upper bound: three sets give 0, 1 or 2.
            if (ResurrectionCameraPoints.empty()) return std::nullopt;
            return ResurrectionCameraPoints[static_cast<std::size_t>(
                Engine::Random::RangeInt(0, static_cast<int>(ResurrectionCameraPoints.size())))];
    }
    return std::nullopt;
}

// Slots that are already filled stay as they are, so template transforms are kept and repeated
// calls create nothing new.
void CameraTPS::EnsureTransforms() {
    auto make = [this](Engine::Ref<Engine::Transform>& slot, const char* name, Engine::Transform* parent) {
        if (slot) return;
        auto* go = Engine::GameObject::Create(name);
        go->transform()->SetParent(parent, false);
        slot.Reset(go->transform());
    };
    make(slider, "CameraSlider", transform());
    make(weapon, "CameraWeapon", transform());
    make(farPosition, "CameraFar", transform());
    make(nextPosition, "CameraNext", transform());
}

void CameraTPS::StartFromPLR() {
    if (auto* library = CameraSpecialPointsLibrary::Instance()) {
        // Without a library neither the points nor the missing transforms are set up; Tick then
        // stops at its slider check once no glide is running.
        EnsureTransforms();
        defaultSpecialPoints = library->DefaultCameraPoints;
        SetSpecialPoints(defaultSpecialPoints);
    }
    auto* root = Heroes::BattleHud::Current();
    if (root) {
        battleCamera = root->MapCameraTPS;
        root->CurrentCameraTPS.Reset(this);
    }
    if (auto* cam = battleCamera.Get())
        cam->transform()->SetPositionAndRotation(transform()->Position(), transform()->Rotation());
    cameraState = CameraStates::Normal;
    started = true;
}

void CameraTPS::SetSpecialPoints(const CameraSpecialPoints& points) {
    EnsureTransforms();
    slider->SetLocalPosition(points.SliderLocalPosition);
    slider->SetLocalRotation(points.SliderLocalRotation);
    weapon->SetLocalPosition(points.WeaponLocalPosition);
    weapon->SetLocalRotation(points.WeaponLocalRotation);
    // The floor of 0.3 keeps the far spot off the pivot, so the look vector below has a direction,
    // and keeps the bounds of the clamp in Tick in order.
    maxDistance = std::max(points.MaxDistanceFromSlider, MinDistance);
    currentDistance = maxDistance;
    transform();
    // The rig's own spot is the far point: behind the pivot along its forward, looking at it.
    const Engine::Vector3 spot = slider->Position() + slider->Forward() * maxDistance;
    farPosition->SetPosition(spot);
    const Engine::Vector3 look = slider->Position() - spot;
    // The tilt turns about the right axis of the look rotation. That axis is in world space, so
    // the tilt is multiplied on the left.
    farPosition->SetRotation(
        Engine::Quat::AngleAxis(points.RightAngle, Engine::Quat::LookRotation(look) * Engine::Vec::Right()) *
        Engine::Quat::LookRotation(look));
    nextPosition->SetPosition(spot);
    nextPosition->SetRotation(farPosition->Rotation());
}

void CameraTPS::DisableCamera() {
    if (auto* cam = battleCamera.Get()) cam->SetActive(false);
}

// Starts a glide to a fixed world point; the point does not follow the hero while the camera is
// under way. A camera more than 3 units off jumps there at once, but smoothMove stays set, so the
// next Tick sees it arrive and handles the after state as usual.
void CameraTPS::SetNextPosition(const Engine::Vector3& newTarget, CameraTPSStateEnum after,
                                float speedFactor) {
    target = newTarget;
    stateAfter = after;
    smoothMove = true;
    currentSpeed = MoveSpeed * speedFactor;
    auto* cam = battleCamera.Get();
    if (cam && Engine::Vec::Distance(cam->transform()->Position(), newTarget) > MaxMovementDistance)
        cam->transform()->SetPositionAndRotation(
            newTarget, farPosition ? farPosition->Rotation() : cam->transform()->Rotation());
}

void CameraTPS::Update() {
    if (started) Tick(static_cast<float>(Engine::Time::DeltaTime()));
}

// The ray runs from the pivot towards the far point, over the current reach. A hit pulls the
// camera in, a clear ray after a pull-in glides it back out, and otherwise it is pinned to the far
// point. The wall is not probed during a glide, only on arrival.
void CameraTPS::Tick(float dt) {
    auto* cam = battleCamera.Get();
    if (!cam) return;
    const auto mask = Foundation::RuntimeValues::Layers().TerrainBittableVertical;
    const Engine::Quaternion rigRotation = farPosition ? farPosition->Rotation() : transform()->Rotation();
    if (smoothMove) {
        cam->transform()->SetRotation(rigRotation);
        // MoveTowards does not overshoot: at speed 10 and a frame of 0.02 s the step is 0.2, and
        // the last step ends on the target itself.
        const Engine::Vector3 p =
            Engine::Vec::MoveTowards(cam->transform()->Position(), target, currentSpeed * dt);
        cam->transform()->SetPosition(p);
        if (Engine::Vec::Distance(p, target) < 1e-4f) {
            smoothMove = false;
            switch (stateAfter) {
                case CameraTPSStateEnum::Slider:
                    afterSmooth = true;
                    break;
                // At the shoulder the ray is cast again. A wall within 0.5 keeps the camera there,
                // one farther off sends it by way of the pivot, and a clear ray sends it to the
                // far point.
                case CameraTPSStateEnum::Weapon: {
                    Engine::RaycastHit hit;
                    if (slider && Engine::Physics::Raycast(slider->Position(), slider->Forward(), hit,
                                                           maxDistance, mask)) {
                        if (hit.distance > ShoulderThreshold) {
                            currentDistance = MinDistance;
                            SetNextPosition(slider->Position(), CameraTPSStateEnum::Slider, 1);
                        } else {
                            SetNextPosition(weapon->Position(), CameraTPSStateEnum::Weapon, 1);
                        }
                    } else if (farPosition) {
                        currentDistance = maxDistance;
                        SetNextPosition(farPosition->Position(), CameraTPSStateEnum::Reset, 1);
                    }
                    break;
                }
                default:
                    break;
            }
        }
        // SetNextPosition may have started another glide just above, which then owns the camera.
        // If not, the probe below runs in the same frame.
        if (smoothMove) return;
    }
    if (!slider) return;
    Engine::RaycastHit hit;
    if (Engine::Physics::Raycast(slider->Position(), slider->Forward(), hit, maxDistance, mask)) {
        // A hit at 0.1 becomes 0.3, which is under 0.5 and means the shoulder; a hit at 1.2 puts
        // the camera 1.2 along the ray.
        currentDistance = std::clamp(hit.distance, MinDistance, maxDistance);
        if (currentDistance < ShoulderThreshold) {
            SetNextPosition(weapon->Position(), CameraTPSStateEnum::Weapon, 1);
        } else {
            nextPosition->SetPosition(slider->Position() + slider->Forward() * currentDistance);
            SetNextPosition(nextPosition->Position(), CameraTPSStateEnum::Slider, 1);
        }
    } else if (afterSmooth) {
        // The way back out runs at twice the normal speed, 20 with the default MoveSpeed. The flag
        // is dropped so that the next clear frame after arrival pins the camera.
        SetNextPosition(farPosition->Position(), CameraTPSStateEnum::Reset, ForcedSmoothSpeedFactor);
        afterSmooth = false;
    } else {
        cam->transform()->SetPositionAndRotation(farPosition->Position(), rigRotation);
    }
}

// Full power lies at distance 5, not at 0. With radius 10, distances 0 and 10 both give 1.5, and
// 16 gives none; with radius 4 even an explosion at distance 0 gives none.
std::optional<float> CameraShaker::ShakePower(float distance, float radius) {
    // A zero radius would divide by zero; such an explosion shakes nothing.
    if (!(radius > 0)) return std::nullopt;
    const float d = distance - CenterOffset;
    if (d > radius || d < -radius) return std::nullopt;
    return (1 - std::fabs(d / radius)) * MAX_SHAKE_POWER;
}

void CameraShaker::ShakeCameraByDistance(const Engine::Vector3& position, float radius) {
    auto* root = Heroes::BattleHud::Current();
    if (!root || !root->CurrentCameraTPS || !root->MapCameraTPS) return;
    if (root->CurrentCameraTPS->cameraState == CameraStates::Death) return;
    const float distance = Engine::Vec::Distance(root->MapCameraTPS->transform()->Position(), position);
    if (auto power = ShakePower(distance, radius)) CameraShaking(*power);
}

void CameraShaker::CameraShaking(float power) {
    // Leaves before Stop, so a powerless explosion, such as one right at the edge of its radius,
    // does not cut off a shake in progress.
    if (std::fabs(power) < 1e-6f) return;
    // Only one shake runs at a time, so powers do not add up.
    running.Stop();
    if (Engine::Random::Value01() < 0.5f) power = -power;
    lastPower = power;
    if (gameObject()->ActiveInHierarchy())
        running = StartCoroutine(Shake(Engine::Ref<CameraShaker>(this), power));
}

// Lasts about one second. It holds a Ref and tests it every frame, so the routine ends when the
// component goes away between frames.
Engine::Routine CameraShaker::Shake(Engine::Ref<CameraShaker> self, float power) {
    float timer = 1;
    while (timer >= 0 && self) {
        const float x = 1 - timer;
        const float c = self->shakeCurve ? self->shakeCurve(x) : std::max(0.0f, 1 - x);
        Engine::Transform* t = self->transform();
        // The nudge is added to the pose of that frame. With power 3 and the linear fall it is 0.3
        // up at the start and 0.15 half-way.
        t->SetPosition(t->Position() + Engine::Vec::Up() * (c * power / 10));
        t->SetRotation(t->Rotation() * Engine::Quat::Euler(0, 0, t->Rotation().z + c * power * 2));
        timer -= static_cast<float>(Engine::Time::DeltaTime());
        co_await Engine::NextFrame{};
    }
}

}  // namespace Quornix::Heroes
