#pragma once
#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"

namespace Quornix::Foundation {

// Destroys its object `deathtimer` seconds after its first frame.
class destroyMe : public Engine::Component {
public:
    float deathtimer = 10;

protected:
    void Start() override { Engine::Object::Destroy(gameObject(), deathtimer); }
};

}  // namespace Quornix::Foundation
