#pragma once
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace Quornix::UIScripts {

// Makes a highlighted control pulse between two scales; back at the smaller one when disabled.
class TutorialElementPulsation : public Engine::Component {
public:
    Engine::Vector3 maxScale{1, 1, 1};
    Engine::Vector3 minScale{1, 1, 1};
    float speed = 1;

    TutorialElementPulsation* SetParametres(float speed, Engine::Vector3 minScale, Engine::Vector3 maxScale);
    float StartupTime() const { return _startupTime; }

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    float _startupTime = 0;
};

}  // namespace Quornix::UIScripts
