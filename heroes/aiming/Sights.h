#pragma once
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/rendering/Renderer.h"

namespace Quornix::Heroes {

// A sight of the own hero: its tint tells whether an enemy is in aim.
class BaseSight : public Engine::Component {
public:
    static constexpr const char* TINT_COLOR = "_TintColor";
    bool _isEnemy = false;
    Engine::Ref<Engine::Renderer> _visualSight;
    Engine::Color _colorNormal = Engine::Color::White();
    Engine::Color _colorEnemy = Engine::Color::Red();

    void SetEnemyInTarget(bool isEnemy);

protected:
    bool WantsFrameCalls() const override { return false; }
};

// A stretched sprite in front of the hero (guns and electric weapons).
class GunSightVisual : public BaseSight {
public:
    float _maxDistance = 0;
    float _width = 1;
    float _scaleFactor = 1.8f;
    void SetDistance(float distance);
    // Shortens the sight to the first wall or ground in front of `start` along `direction`.
    void ClampDistance(const Engine::Vector3& start, const Engine::Vector3& direction);
};

// A disc on the ground at the landing point (thrown weapons).
class GrenadeSightVisual : public BaseSight {
public:
    float Y_OFFSET = 2;
    void SetSightParametres(float radius);
    void Move(const Engine::Vector3& position);
};

}  // namespace Quornix::Heroes
