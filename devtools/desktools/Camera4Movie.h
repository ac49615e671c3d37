#pragma once
#include "platform/engine/core/Component.h"

namespace Quornix::DevTools {

// A free-flying camera for filming: the movement axes steer it, Q and E sink and climb with a growing
// factor, the mouse turns it. Moves per frame, not per second.
class Camera4Movie : public Engine::Component {
public:
    static constexpr float ClimbRate = 0.5f;

    float speed = 5;
    float sens = 10;
    float x = 0;
    float y = 0;
    float up = 0;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace Quornix::DevTools
