#pragma once
#include <memory>

#include "platform/engine/core/Component.h"

namespace Quornix::Engine {
class Material;
}

namespace Quornix::Effects {

// A white outline on a scene object whose width pulses up to 0.08.
class OutlinePulsator : public Engine::Component {
public:
    static constexpr const char* RangeProperty = "_Range";
    static constexpr const char* OutlineProperty = "_Outline";
    static constexpr float MaxRange = 0.08f;

    // Scene data.
    float spead = 0.16f;

protected:
    void OnEnable() override;
    void FixedUpdate() override;

private:
    std::shared_ptr<Engine::Material> _mat;
    float _startValue = 0;
    float _maxValue = 0;
    float _startTime = 0;
};

}  // namespace Quornix::Effects
