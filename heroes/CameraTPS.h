#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Routine.h"

namespace Quornix::Heroes {

// One placement of the camera rig: pivot (slider) and shoulder (weapon) points, the reach and the tilt.
struct CameraSpecialPoints {
    Engine::Vector3 SliderLocalPosition{0};
    Engine::Quaternion SliderLocalRotation{1, 0, 0, 0};
    Engine::Vector3 WeaponLocalPosition{0};
    Engine::Quaternion WeaponLocalRotation{1, 0, 0, 0};
    float MaxDistanceFromSlider = 3;
    float RightAngle = 0;
    void InitData(const Engine::Vector3& sliderPosition, const Engine::Quaternion& sliderRotation,
                  const Engine::Vector3& weaponPosition, const Engine::Quaternion& weaponRotation,
                  float maxDistance, float rightAngle) {
        SliderLocalPosition = sliderPosition;
        SliderLocalRotation = sliderRotation;
        WeaponLocalPosition = weaponPosition;
        WeaponLocalRotation = weaponRotation;
        MaxDistanceFromSlider = maxDistance;
        RightAngle = rightAngle;
    }
};

enum class CameraPointsType : std::uint8_t { Default = 0, Ulta = 1, Resurrection = 2 };

// The battle scene's point sets of the camera rig.
class CameraSpecialPointsLibrary : public Engine::Component {
public:
    static CameraSpecialPointsLibrary* Instance();
    CameraSpecialPoints DefaultCameraPoints;
    std::vector<std::pair<int, CameraSpecialPoints>> UltaCameraPoints;
    std::vector<CameraSpecialPoints> ResurrectionCameraPoints;

    std::optional<CameraSpecialPoints> GetCameraPointByType(CameraPointsType type) const;
    void InitByUlta(int ultaType) { selectedUlta = ultaType; }

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return false; }

private:
    int selectedUlta = 0;
};

enum class CameraStates { Normal = 0, Death = 1 };
enum class CameraTPSStateEnum { None = 0, Slider = 1, Weapon = 2, Reset = 3 };

// The local hero's camera rig: places the battle camera behind the hero and pulls it in front of walls.
class CameraTPS : public Engine::Component {
public:
    static constexpr float MinDistance = 0.3f;
    static constexpr float ShoulderThreshold = 0.5f;
    static constexpr float MaxMovementDistance = 3;
    static constexpr float ForcedSmoothSpeedFactor = 2;

    float MoveSpeed = 10;
    CameraStates cameraState = CameraStates::Normal;
    // The rig's transforms (children of the hero); made at start when the template has none.
    Engine::Ref<Engine::Transform> slider, weapon, farPosition, nextPosition;

    void StartFromPLR();
    void ResetSpecialPoints() { SetSpecialPoints(defaultSpecialPoints); }
    void SetSpecialPoints(const CameraSpecialPoints& points);
    void DisableCamera();
    void SetNextPosition(const Engine::Vector3& target, CameraTPSStateEnum stateAfter, float speedFactor);

    CameraTPSStateEnum StateAfterSmooth() const { return stateAfter; }
    bool IsSmoothing() const { return smoothMove; }
    float CurrentDistance() const { return currentDistance; }
    float MaxDistance() const { return maxDistance; }
    Engine::GameObject* BattleCamera() const { return battleCamera.Get(); }
    // One frame of the rig (the frame call runs it).
    void Tick(float deltaTime);

protected:
    void Update() override;
    bool WantsFrameCalls() const override { return true; }

private:
    void EnsureTransforms();
    Engine::Ref<Engine::GameObject> battleCamera;
    CameraSpecialPoints defaultSpecialPoints;
    CameraTPSStateEnum stateAfter = CameraTPSStateEnum::Slider;
    float maxDistance = 3;
    float currentDistance = 3;
    bool smoothMove = false;
    bool afterSmooth = false;
    bool forcedSmooth = false;
    Engine::Vector3 target{0};
    float currentSpeed = 0;
    bool started = false;
};

// Shakes the battle camera when explosions go off nearby.
class CameraShaker : public Engine::Component {
public:
    static constexpr float MAX_SHAKE_POWER = 3;
    static constexpr float CenterOffset = 5;
    // The shake curve over [0, 1]; a linear fall when none is set.
    std::function<float(float)> shakeCurve;

    void ShakeCameraByDistance(const Engine::Vector3& position, float radius);
    // The power for an explosion `distance` from the camera; none when it does not shake.
    static std::optional<float> ShakePower(float distance, float radius);
    void CameraShaking(float power);
    float LastPower() const { return lastPower; }

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    static Engine::Routine Shake(Engine::Ref<CameraShaker> self, float power);
    Engine::RoutineHandle running;
    float lastPower = 0;
};

}  // namespace Quornix::Heroes
