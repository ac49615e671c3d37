#pragma once
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Routine.h"

namespace Quornix::Heroes {

// An egg burst on a pooled effect: every use after the pool's first throws five eggs, one a frame.
class EggsExplosion : public Engine::Component {
public:
    static constexpr const char* EGG_TEMPLATE = "Weapons/chiken_egg";
    static constexpr int EGGS_THROWN = 5;

    int eggCount = 5;
    float force = 4;
    float _fractionAngle = 360;  // degrees as set; radians once created
    float _radius = 0.8f;
    float _height = 4;

    int Bursts() const { return bursts; }

protected:
    void Awake() override;
    void OnEnable() override;
    bool WantsFrameCalls() const override { return false; }

private:
    Engine::Routine ThrowEggs();

    bool created = false;
    int bursts = 0;
};

}  // namespace Quornix::Heroes
