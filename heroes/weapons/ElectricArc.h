#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/rendering/LineRenderer.h"

namespace Quornix::Heroes {

// The arc of the charge and chain weapons: a trembling Bezier line that grows from the muzzle.
class ElectricArc : public Engine::Component {
public:
    static constexpr int POINTS = 12;
    Engine::Ref<Engine::LineRenderer> _lineRenderer;
    float _time = 0;
    float _appearing = 0;
    Engine::Ref<Engine::Transform> _prevFrameEndPoint;
    std::string _startVFX_Template, _endVFX_Template;
    Engine::Ref<Engine::GameObject> _startVFX, _endVFX;
    bool lineFullApper = false;
    float offsetTime = 0.05f;
    float _trembling = 0.05f;
    float _apperaUnitPerSec = 5;
    Engine::Ref<Engine::Transform> _startPoint, _endPoint;
    Engine::Vector3 _offset{0, 0.6f, 0};
    float _P1Distance = 0.5f;
    Engine::Color lowPowerColor = Engine::Color::White();
    Engine::Color highPowerColor = Engine::Color::Red();
    Engine::Color currentColor = Engine::Color::White();

    void SetColor(const Engine::Color& colour);

protected:
    void Awake() override;
    void Update() override;

private:
    // Fills `out` with this frame's arc, none without both ends.
    void GeneratePoints(std::vector<Engine::Vector3>& out);
    void Appear(std::vector<Engine::Vector3>& points);
    void ResetArc();
    Engine::GameObject* MakeEffect(const std::string& path);

    // This frame's arc, kept for its room.
    std::vector<Engine::Vector3> arcPoints;
};

// A short-lived electric line that fades and returns itself to the pool.
class ElectricRailGunLine : public Engine::Component {
public:
    Engine::Ref<Engine::LineRenderer> _lineRenderer;
    std::array<Engine::Vector3, 10> points{};
    float fadeoffTime = 1;
    float fadeoffRatio = 0;
    float tremblePower = 1;
    float trembleTimeStep = 1;
    float trembleTime = 0;
    float widthMultiplier = 5;
    bool _startUsing = false;

    void StartUse(const Engine::Vector3& start, const Engine::Vector3& end);

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace Quornix::Heroes
