/*
 * Holds a light's settings as plain public fields; a new one is a white point light without
 * shadows.
 */
#pragma once
#include "platform/engine/core/Component.h"
#include "platform/engine/core/LayerMask.h"
#include "platform/engine/core/Math.h"

namespace Quornix::Engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

// A light's settings; its enabled flag is the component's.
class Light final : public Component {
public:
    LightType type = LightType::Point;
    Color color = Color::White();
    float intensity = 1;
    float range = 10;
    float spotAngle = 30;
    LightShadows shadows = LightShadows::None;
    LayerMask cullingMask = LayerMask::Everything();

protected:
    // The settings change just when someone writes them, so there is nothing to do per frame.
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Engine
