#pragma once
#include "platform/engine/core/Component.h"

namespace Quornix::Foundation {

// Grows its pooled object over its life time, fades it towards the end and hands it back to the pool.
class ScaleByTimeAndReturnToPool : public Engine::Component {
public:
    float maxLifeTime = 1;
    float scaleMaxMulty = 1;
    float scaleStartFade = 0.8f;
    float alpha = 1;

    // Restarts the life cycle, as each activation does.
    void Init();
    float CurrentScale() const { return _scale; }

protected:
    void OnEnable() override { Init(); }
    void Update() override;

private:
    float _maxLifeTime = 1, _scaleMaxMulty = 1, _scaleStartFade = 0.8f, _alpha = 1;
    float _scale = 0;
    double _currentlifeTime = 0;
};

}  // namespace Quornix::Foundation
