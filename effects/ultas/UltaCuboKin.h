#pragma once
// The Kin hero's ulta: a scream ahead of the hero strikes what is in a long box and throws the enemies up
// and forwards over the next physics steps.
#include <memory>
#include <vector>

#include "effects/ultas/UltaMethodsAbstract.h"
#include "heroes/HeroSeams.h"
#include "platform/engine/core/Component.h"

namespace Quornix::Engine {
class Resources;
}
namespace Quornix::Heroes {
class AbstractMob;
}

namespace Quornix::Effects::Ulta {

// Moves one ground piece up and back down, then sinks it out of sight.
class GroundObjectAnimation {
public:
    Engine::Ref<Engine::Transform> GroundObject;
    Engine::Vector3 UpPoint{0}, DownPoint{0};
    float TimeAnimation = 2;

    void StartAnimation(Engine::Transform& groundObject, const Engine::Vector3& downPoint, const Engine::Vector3& upPoint,
                        float timeAnimation);
    void UpdateAnimation(float deltaTime);
    bool IsAnimationEnd() const { return _isAnimationEnd; }

private:
    float _timerAnimation = 0;
    bool _isAnimationEnd = true;
    bool _toggleUpDown = true;
    int _countCycle = 0;
};

// The scream effect: a dome that races ahead and widens, and ground pieces popping up along its way.
class DovakinWhiteScreaMover : public Engine::Component {
public:
    static constexpr const char* GroundPiece = "Ulta/ground_object_prefab";
    static constexpr int GroundLayerMask = 1 << 15;

    Engine::Ref<Engine::Transform> DomeGO;
    Engine::Color TintColor{1, 1, 1, 0.1f};
    float AdwanceSpeed = 30;
    int CountSteps = 5;
    Engine::Vector2 LengthBetweenSteps{2, 4};
    float StepTime = 0.2f;
    Engine::Vector2 RayInterval{1, 3};
    float RightOffset = 0;
    float StartOffset = 1.5f;
    float TimeStepAnimation = 0.1f;
    Engine::Vector2 DownUpCoof{0.1f, 0.1f};

    static void RegisterComponentTypes(Engine::Resources& resources);
    bool IsInit() const { return _isInit; }
    // The pieces placed so far (empty entries for steps that found no ground).
    const std::vector<std::unique_ptr<GroundObjectAnimation>>& Pieces() const { return _goAnimations; }

protected:
    void OnEnable() override;
    void OnDisable() override { _isInit = false; }
    void Update() override;

private:
    Engine::Routine Init();
    void StartGroundObject();
    Engine::Routine RaiseGroundObjects();
    void InstantiateGroundObject(int i, float y);
    void UpdateGroundObjects();

    float _x = 0, _y = 10, _z = 0;
    bool _isInit = false;
    Engine::Vector3 _curStepPos{0};
    Engine::Quaternion _stepRotation{1, 0, 0, 0};
    std::vector<std::unique_ptr<GroundObjectAnimation>> _goAnimations;
};

class UltaCuboKin : public UltaMethodsAbstract {
public:
    static constexpr const char* ScreamEffect = "Ulta/Dovakin_white_scream";

    UltaCuboKin(UltaController& controller, UltaParameters parameters);
    void InstantUltaEnd() override;
    void FixedUpdateUltaState() override;
    // The box ahead of the hero the scream strikes.
    BoxAttackingParams ScreamBox() const;
    int CaughtHeroes() const { return _count; }

protected:
    void InternalStartUltaTransition() override;

private:
    void StartEnemyAttack();

    int _count = 0;
    std::vector<Heroes::SeamRef<Heroes::BodyPush>> _pushEnemy;
    std::vector<Engine::Ref<Heroes::AbstractMob>> _pushMob;
    int _curPushTimes = 0;
    Engine::Quaternion _screamRot{1, 0, 0, 0};
    int _pushTimesForward = 2;
    int _pushTimesUp = 1;
    float _throwForward = 70;
    float _throwUp = 70;
    float _lifeTime = 2;
};

}  // namespace Quornix::Effects::Ulta
