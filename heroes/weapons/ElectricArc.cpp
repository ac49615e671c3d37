/*
 * Draws jagged electric lines through a LineRenderer, in two ways. The arc is computed anew each
 * frame between two points set from outside, then cut to the length it has grown to; losing or
 * changing its end point clears it and starts the growth over. The rail gun line gets its points
 * once in StartUse, shakes around them while its width shrinks, and goes back to the pool when the
 * width falls below zero.
 */
#include "heroes/weapons/ElectricArc.h"

#include "foundation/pools/LocalObjectPool.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/rendering/Material.h"

namespace Quornix::Heroes {

using Engine::Vector3;

namespace {
float Jitter(float power) {
    return Engine::Random::RangeFloat(-power, power);
}
Vector3 Jitter3(float power) {
    return Vector3(Jitter(power), Jitter(power), Jitter(power));
}
}  // namespace

void ElectricArc::Awake() {
    if (!_lineRenderer) _lineRenderer.Reset(GetComponent<Engine::LineRenderer>());
}

void ElectricArc::SetColor(const Engine::Color& colour) {
    currentColor = colour;
    if (!_lineRenderer) return;
    if (auto material = _lineRenderer->GetMaterial()) material->SetMainColor(colour);
}

// A quadratic Bezier whose control point lies straight ahead of the start point, so the arc leaves
// along the muzzle's forward and then bends to the target. With the ends 10 units apart and
// _P1Distance 0.5, the control point is 5 units ahead.
void ElectricArc::GeneratePoints(std::vector<Vector3>& out) {
    out.clear();
    if (!_startPoint || !_endPoint) return;
    const Vector3 p0 = _startPoint->Position();
    const Vector3 p2 = _endPoint->Position() + _offset;
    const float length = Engine::Vec::Distance(p0, p2);
    const Vector3 p1 = p0 + _startPoint->Forward() * length * _P1Distance;
    out.reserve(POINTS);
    for (int i = 0; i < POINTS; ++i) {
        const float t = static_cast<float>(i) / (POINTS - 1);
        Vector3 b = (1 - t) * (1 - t) * p0 + 2 * t * (1 - t) * p1 + t * t * p2;
        // The first and last points are left unshaken, so the arc stays attached at both ends.
        if (i > 0 && i < POINTS - 1) b += Jitter3(_trembling);
        out.push_back(b);
    }
}

Engine::GameObject* ElectricArc::MakeEffect(const std::string& path) {
    if (path.empty()) return nullptr;
    return Engine::Application::Require().GetResources().Instantiate(path, transform());
}

// Update calls this every frame while there is no end point, so it must bear repeating: the
// emptied references keep an effect from being destroyed twice.
void ElectricArc::ResetArc() {
    if (_lineRenderer) _lineRenderer->SetPositions({});
    _appearing = 0;
    lineFullApper = false;
    if (auto* s = _startVFX.Get()) Engine::Object::Destroy(s);
    if (auto* e = _endVFX.Get()) Engine::Object::Destroy(e);
    _startVFX.Reset();
    _endVFX.Reset();
}

void ElectricArc::Appear(std::vector<Vector3>& points) {
    float total = 0;
    for (std::size_t i = 1; i < points.size(); ++i) total += Engine::Vec::Distance(points[i - 1], points[i]);
    const float dt = static_cast<float>(Engine::Time::DeltaTime());
    // The jitter changes the total length each frame, so growth counts as done within five frame
    // steps of it: at 5 units per second and a 0.02 s frame, that is 0.5 units.
    if (std::fabs(_appearing - total) > _apperaUnitPerSec * dt * 5) {
        _appearing += _apperaUnitPerSec * dt;
        float walked = 0;
        for (std::size_t k = 0; k + 1 < points.size(); ++k) {
            const float segment = Engine::Vec::Distance(points[k], points[k + 1]);
            // Cuts the path inside the segment that holds the grown length. With segments of 1
            // unit and 2.3 grown, points 0 to 2 stay and a new last point is put 0.3 into the
            // third segment.
            if (walked + segment >= _appearing) {
                const float share = segment > 0 ? (_appearing - walked) / segment : 0;
                const Vector3 cut = Engine::Vec::Lerp(points[k], points[k + 1], share);
                points.resize(k + 1);
                points.push_back(cut);
                break;
            }
            walked += segment;
        }
        lineFullApper = false;
        if (!_startVFX)
            _startVFX.Reset(MakeEffect(_startVFX_Template));
        else
            _startVFX->transform()->SetPosition(points.front());
    } else {
        _appearing = total;
        lineFullApper = true;
        if (!_endVFX) _endVFX.Reset(MakeEffect(_endVFX_Template));
        if (auto* end = _endVFX.Get(); end && points.size() >= 2) {
            end->transform()->SetPosition(points.back());
            end->transform()->LookAt(points[points.size() - 2]);
        }
    }
    // Replaces the full line that Update set earlier in the same frame, so a growing arc shows
    // only its cut part.
    if (_lineRenderer) _lineRenderer->SetPositions(points);
}

void ElectricArc::Update() {
    if (_endPoint && _endPoint == _prevFrameEndPoint) {
        std::vector<Vector3>& points = arcPoints;
        GeneratePoints(points);
        if (!points.empty()) {
            if (_lineRenderer) _lineRenderer->SetPositions(points);
            if (_time > offsetTime) {
                _time = 0;
                if (_lineRenderer)
                    if (auto material = _lineRenderer->GetMaterial())
                        material->SetMainTextureOffset(Engine::Vector2(Jitter(1), 0));
            } else {
                _time += static_cast<float>(Engine::Time::DeltaTime());
            }
            Appear(points);
        }
    } else {
        ResetArc();
    }
    // Stored after the comparison, so a new end point differs for one Update: that one clears the
    // old arc, and the next starts growing from zero.
    _prevFrameEndPoint = _endPoint;
}

void ElectricRailGunLine::Awake() {
    // The pool makes its copies before the battle: their lines take their room then.
    _lineRenderer.Reset(GetComponent<Engine::LineRenderer>());
    if (_lineRenderer) _lineRenderer->ReservePositions(static_cast<int>(points.size()));
}

void ElectricRailGunLine::StartUse(const Vector3& start, const Vector3& end) {
    if (!_lineRenderer) _lineRenderer.Reset(GetComponent<Engine::LineRenderer>());
    for (int i = 0; i < 10; ++i) {
        Vector3 p = Engine::Vec::Lerp(start, end, static_cast<float>(i) / 9);
        if (i > 0 && i < 9) p += Jitter3(tremblePower);
        points[static_cast<std::size_t>(i)] = p;
    }
    // Width lost per second: a width of 5 with a fade time of 2 loses 2.5 each second. A fade time
    // of zero or less fades over one second instead of dividing by it.
    fadeoffRatio = fadeoffTime > 0 ? widthMultiplier / fadeoffTime : widthMultiplier;
    if (_lineRenderer) {
        _lineRenderer->SetPositions(points);
        // A pooled line ended its last use with a width below zero, so the full width has to be
        // put back.
        _lineRenderer->widthMultiplier = widthMultiplier;
    }
    _startUsing = true;
}

void ElectricRailGunLine::Update() {
    if (!_startUsing) return;
    const float dt = static_cast<float>(Engine::Time::DeltaTime());
    if (trembleTime < trembleTimeStep) {
        trembleTime += dt;
    } else {
        trembleTime = 0;
        // Each shake starts from the stored points, not from the last shaken ones, so the line
        // doesn't drift off its path.
        if (_lineRenderer && _lineRenderer->PositionCount() == 10)
            for (int i = 1; i < 9; ++i)
                _lineRenderer->SetPosition(i, points[static_cast<std::size_t>(i)] + Jitter3(tremblePower));
    }
    if (!_lineRenderer) return;
    _lineRenderer->widthMultiplier -= dt * fadeoffRatio;
    if (_lineRenderer->widthMultiplier < 0) {
        // Cleared before the push, so a line waiting in the pool neither fades nor pushes itself
        // again.
        _startUsing = false;
        Foundation::LocalObjectPool::PushBackObject(gameObject());
    }
}

}  // namespace Quornix::Heroes
