/*
 * Flies an object by keyboard and mouse. Each update moves the object along its own axes first and
 * turns it afterwards, so a step follows the heading left by the frame before. The climb input is
 * the one value that builds up from frame to frame.
 */
#include "devtools/desktools/Camera4Movie.h"

#include "platform/engine/core/Math.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/input/Input.h"

namespace Quornix::DevTools {

using Engine::KeyCode;

void Camera4Movie::Start() {
    Engine::Input::Current().SetCursorVisible(false);
}

void Camera4Movie::Update() {
    const Engine::Input& input = Engine::Input::Current();
    const float dt = static_cast<float>(Engine::Time::DeltaTime());
    if (input.GetKey(KeyCode::Q))
        up -= dt * ClimbRate;
    else if (input.GetKey(KeyCode::E))
        up += dt * ClimbRate;
    else
        up = 0;
    // Holding E adds 0.5 per second, so `up` reaches its limit of 1 after two seconds.
    up = Engine::Mathf::Clamp(up, -1, 1);
    Engine::Transform* t = transform();
    const Engine::Vector3 local{input.GetAxis("Horizontal"), up, input.GetAxis("Vertical")};
    t->SetPosition(t->Position() + t->TransformDirection(local) * speed);
    x = sens * input.GetAxis("Mouse X");
    y = sens * input.GetAxis("Mouse Y");
    t->SetLocalEulerAngles(t->EulerAngles() + Engine::Vector3(-y, x, 0));
}

}  // namespace Quornix::DevTools
